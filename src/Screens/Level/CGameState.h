#pragma once

#include "engine/CLifeToken.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class XMLDocument;

// A player's saved progress: named records, each an ordered list of string values. Names and values are compared
// byte for byte. The store belongs to a file; its document has the root "GameState" holding "Data", which holds one
// "State" element (attributes "Name", "Value") per value of every record, records in name order.

class CGameState
{
public:
    class CGameStateRecord
    {
    public:
        void AddValue(const std::string& value);
        //! Whether some value equals value exactly.
        bool HasValue(const std::string& value) const;
        unsigned int GetSize() const { return static_cast<unsigned int>(m_values.size()); }
        //! A copy of the value at the 0-based index; logs an error and gives "" when there is none.
        std::string Get(unsigned int index) const;
        //! True until the record is removed or its store destroyed; a script's reference to the record learns of
        //! that by it.
        std::shared_ptr<const bool> LifeToken() const { return m_life.Get(); }

        std::vector<std::string> m_values; //!< in the order added; duplicates allowed

    private:
        Bellwright::CLifeToken m_life;
    };

    //! An empty store belonging to path, then filled from that file; a missing or unreadable file leaves it empty.
    explicit CGameState(const std::string& path);

    //! Appends value to the record name, creating the record when there is none.
    void AddState(const std::string& name, const std::string& value);
    //! Makes value the record's only value. A record holding other than one value is left as it is (error logged).
    void SetState(const std::string& name, const std::string& value);
    //! Replaces the last value equal to oldValue by newValue; nothing when there is none.
    void SetState(const std::string& name, const std::string& newValue, const std::string& oldValue);
    bool HasState(const std::string& name) const;
    //! The record itself; a missing one is created empty so that what the caller adds lands in the store.
    CGameStateRecord& GetState(const std::string& name);
    void RemoveState(const std::string& name);
    //! Removes the first value equal to value, and the record once it holds none.
    void RemoveState(const std::string& name, const std::string& value);
    void Clear();
    const std::string& GetPath() const { return m_path; }

    //! Writes the records (no preferences, no checksum) to path, which need not be the store's own; false when
    //! the file cannot be written (logged; the old file stays whole).
    bool Save(const std::string& path) const;
    //! Replaces the records by the file's; false, records unchanged, when the file cannot be read.
    bool Load(const std::string& path);
    //! A new document holding the records.
    std::unique_ptr<XMLDocument> MakeDocument() const;

    //! Removes every record whose name starts with prefix (all of them for the empty prefix).
    void RemoveAllWithPrefix(const std::string& prefix);
    //! Removes every record whose name does not start with prefix (none for the empty prefix).
    void RemoveAllWithoutPrefix(const std::string& prefix);

    //! Takes over other's records; the store keeps its own path.
    void CopyRecordsFrom(const CGameState& other);

private:
    //! Replaces the records by those in the "State" elements of the document's first "Data"; path names the file
    //! in log lines.
    void Read(const XMLDocument& document, const std::string& path);

    std::map<std::string, CGameStateRecord> m_states; //!< ordered by name as unsigned bytes
    std::string m_path;
};
