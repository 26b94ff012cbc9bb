#pragma once

#include "engine/OAK.h"

#include <cstddef>
#include <forward_list>
#include <string>

//! Names mapped to texts read from a string-table file ("[OAKSTRINGTABLE]" followed by name = "value" entries).
//! Holds one engine reference.
class oakStringTable
{
public:
    //! Reads the file through the engine's resource loader; a file that cannot be read or parsed leaves the
    //! table empty (or with the entries read before the fault).
    explicit oakStringTable(const char* filename);
    oakStringTable(const oakStringTable&) = delete;
    oakStringTable& operator=(const oakStringTable&) = delete;
    ~oakStringTable();

    //! The newest text stored under name (case-sensitive), or null. Valid while the table lives.
    const char* GetString(const char* name) const;
    //! Adds an entry that hides older ones of the same name; names keep their first 64 characters.
    void AddString(const char* name, const char* text);

private:
    struct Entry
    {
        std::string name;
        std::string text;
    };

    void Parse(const char* filename, const char* data, std::size_t size);

    std::forward_list<Entry> m_entries; //!< newest first
    static OAK* oak;
};
