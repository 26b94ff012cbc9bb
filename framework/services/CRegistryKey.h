#pragma once

#include <string>

// A key under the current user's registry hive with its string values. On this platform the hive is the
// registry stand-in, CRegistryStore.

class CRegistryKey
{
public:
    //! Opens the key at path, creating it when missing; IsOpen tells whether that worked.
    explicit CRegistryKey(const std::string& path);
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    bool IsOpen() const { return m_open; }
    //! The key did not exist before it was opened. Always set for a sub-key and for a key that failed.
    bool IsNew() const { return m_createdNew; }

    //! The value's text up to its first zero byte; empty when the key is not open or has no such value.
    std::string GetString(const std::string& name) const;
    //! False when the key is not open or the value could not be written.
    bool SetString(const std::string& name, const std::string& value);

    //! Opens or creates the sub-key name; a closed key when this key is not open or that fails.
    CRegistryKey CreateSubKey(const std::string& name) const;

private:
    //! Takes over a key that another one opened; handle is the key's full path, empty when none.
    CRegistryKey(const std::string& handle, const std::string& path, bool open);

    std::string m_handle; //!< full path of the open key in the store
    std::string m_path;   //!< the path given when opening; a sub-key's name alone
    bool m_open = false;
    bool m_createdNew = false;
};
