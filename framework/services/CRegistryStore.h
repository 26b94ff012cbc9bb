#pragma once

#include <map>
#include <string>

// Stand-in for the current user's registry hive: keys (paths such as "Control Panel\\Desktop") holding named
// string values, both compared without letter case as Windows does. The keys live in memory until UseFile
// names the file that keeps them (a small text file in the save folder); every change is then written to it at
// once, atomically.

class CRegistryStore
{
public:
    static CRegistryStore& Instance();

    //! Forgets every key and keeps the store in memory only (its state at start, and what tests use).
    void UseMemory();
    //! Loads the keys kept in path (none when it does not exist yet) and writes every later change there.
    //! Lines that cannot be read are skipped.
    void UseFile(const std::string& path);

    //! Opens the key, creating it when missing. False when a new key could not be written to the file (the key
    //! then does not exist); createdNew tells whether the key was missing.
    [[nodiscard]] bool CreateKey(const std::string& key, bool& createdNew);
    //! False when the key or the value does not exist.
    bool GetValue(const std::string& key, const std::string& name, std::string& value) const;
    //! False when the key does not exist or the change could not be written (the old value then stays).
    [[nodiscard]] bool SetValue(const std::string& key, const std::string& name, const std::string& value);

private:
    struct LessIgnoringCase
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Values = std::map<std::string, std::string, LessIgnoringCase>;

    CRegistryStore() = default;
    void Load(const std::string& text);
    std::string Serialize() const;
    bool Persist() const;

    std::map<std::string, Values, LessIgnoringCase> m_keys;
    std::string m_file; //!< empty: memory only
};
