#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class oakStringTable;

//! The localized text table: every text the player reads is looked up here by key. The game's start-up loads the
//! string-table file once; a few system messages are built in and always present after loading.
class CLocalization
{
public:
    //! The instance, created empty on first call; never null. Deleted at exit.
    static CLocalization* Instance();

    CLocalization(const CLocalization&) = delete;
    CLocalization& operator=(const CLocalization&) = delete;

    //! Replaces the table with the string-table file's entries (as many as could be read) and adds the built-in
    //! system messages. "NO_SOUND_CARD", "FORCING_FULLSCREEN" and "CANNOT_SWITCH_WINDOWED" always carry the
    //! built-in English texts; "WARNING" gets its built-in text only when the file lacks it.
    void Load(const std::string& file);

    //! The text for key; "$ NO STRING $" before loading, "$ NO STRING $" followed by the key when it is missing.
    std::string GetString(const std::string& key) const;
    //! False before loading.
    bool HasString(const std::string& key) const;

private:
    CLocalization() = default;
    ~CLocalization() = default;

    static void DeleteInstance();

    boost::shared_ptr<oakStringTable> m_table; //!< empty until Load
};
