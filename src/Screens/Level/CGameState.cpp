/*
 * Stores the records as a map from name to record and moves them to and from an XML document. Load
 * reads a file into a document and Read replaces the records from it; MakeDocument builds a fresh
 * document and Save writes that. The constructor loads the store's own path at once. Every other
 * call changes only memory, so nothing reaches the disk until Save is called.
 */
#include "src/Screens/Level/CGameState.h"

#include "framework/services/CGameLog.h"
#include "framework/services/XMLDocument.h"

#include <algorithm>

namespace
{

const char* const kRootName = "GameState";
const char* const kDataName = "Data";
const char* const kStateName = "State";
const char* const kNameAttribute = "Name";
const char* const kValueAttribute = "Value";

bool StartsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix compares unequal. The empty prefix matches every text.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Searches only the direct children; the first match wins.
std::shared_ptr<XMLDocument::XMLElement> FirstChildNamed(const XMLDocument::XMLElement& parent, const std::string& name)
{
    for (const auto& child : parent.GetChildren())
    {
        if (child->GetName() == name)
            return child;
    }
    return nullptr;
}

} // namespace

void CGameState::CGameStateRecord::AddValue(const std::string& value)
{
    m_values.push_back(value);
}

bool CGameState::CGameStateRecord::HasValue(const std::string& value) const
{
    return std::find(m_values.begin(), m_values.end(), value) != m_values.end();
}

std::string CGameState::CGameStateRecord::Get(unsigned int index) const
{
    // Out of range, the call logs and hands back an empty string, so a script that reads past the
    // end gets "" and carries on.
    if (index < m_values.size())
        return m_values[index];
    CGameLog::Instance()->Error("Failed to get a game state value: index out of range (" + ToString(index) + " of " +
                                ToString(m_values.size()) + ")");
    return std::string();
}

CGameState::CGameState(const std::string& path) : m_path(path)
{
    // m_path is set before loading, so the store keeps its path even when the load fails.
    Load(path);
}

void CGameState::AddState(const std::string& name, const std::string& value)
{
    // operator[] creates an empty record for a new name before the value is appended.
    m_states[name].AddValue(value);
}

void CGameState::SetState(const std::string& name, const std::string& value)
{
    const auto found = m_states.find(name);
    if (found == m_states.end())
    {
        AddState(name, value);
        return;
    }
    CGameStateRecord& rec = found->second;
    // Both a record with no values (one created empty by GetState) and a record with several
    // values stop here after the log line, left unchanged.
    if (rec.GetSize() != 1)
    {
        CGameLog::Instance()->Error("Assertion failed: (rec.GetSize() == 1)<br>.\\src\\Screens\\Level\\GameState(" +
                                    ToString(__LINE__) +
                                    ") void CGameState::SetState(const std::string&, const std::string&): ");
        return;
    }
    rec.m_values.front() = value;
}

void CGameState::SetState(const std::string& name, const std::string& newValue, const std::string& oldValue)
{
    const auto found = m_states.find(name);
    if (found == m_states.end())
        return;
    std::vector<std::string>& values = found->second.m_values;
    // Searched from the back. With the values a, b, a, an oldValue of a and a newValue of c give
    // a, b, c.
    const auto last = std::find(values.rbegin(), values.rend(), oldValue);
    if (last != values.rend())
        *last = newValue;
}

bool CGameState::HasState(const std::string& name) const
{
    return m_states.count(name) != 0;
}

CGameState::CGameStateRecord& CGameState::GetState(const std::string& name)
{
    return m_states[name];
}

void CGameState::RemoveState(const std::string& name)
{
    m_states.erase(name);
}

void CGameState::RemoveState(const std::string& name, const std::string& value)
{
    const auto found = m_states.find(name);
    if (found == m_states.end())
        return;
    std::vector<std::string>& values = found->second.m_values;
    const auto first = std::find(values.begin(), values.end(), value);
    if (first != values.end())
        values.erase(first);
    // This runs even when value was not found, so an empty record made by GetState goes as well:
    // GetState("x") followed by RemoveState("x", "y") leaves no record x.
    if (values.empty())
        m_states.erase(found);
}

void CGameState::Clear()
{
    m_states.clear();
}

bool CGameState::Save(const std::string& path) const
{
    return MakeDocument()->Save(path);
}

bool CGameState::Load(const std::string& path)
{
    XMLDocument document("");
    // Read runs only after the file has loaded, so a failed load keeps the old records.
    if (!document.Load(path))
        return false;
    Read(document, path);
    return true;
}

void CGameState::Read(const XMLDocument& document, const std::string& path)
{
    // Cleared before the Data lookup, so a document without Data leaves the store empty rather
    // than unchanged.
    Clear();
    const auto data = FirstChildNamed(*document.GetRoot(), kDataName);
    if (!data)
        return;
    for (const auto& child : data->GetChildren())
    {
        if (child->GetName() != kStateName)
            continue;
        const auto name = child->FindAttribute(kNameAttribute);
        const auto value = child->FindAttribute(kValueAttribute);
        // Both attributes must be present. An entry missing either is skipped with a warning, and
        // the rest are still read.
        if (name && value)
            AddState(name->GetValue(), value->GetValue());
        else
            CGameLog::Instance()->Warning("Skipped a game state entry without a name or a value (" + path + ")");
    }
}

std::unique_ptr<XMLDocument> CGameState::MakeDocument() const
{
    auto document = std::make_unique<XMLDocument>(kRootName);
    auto data = std::make_shared<XMLDocument::XMLElement>(kDataName);
    // Map order, so records come out sorted by name, with each record's values in their stored
    // order. A record with no values writes no element and so is gone after a reload.
    for (const auto& [name, record] : m_states)
    {
        for (const std::string& value : record.m_values)
        {
            auto state = std::make_shared<XMLDocument::XMLElement>(kStateName);
            state->AddAttribute(kNameAttribute, name);
            state->AddAttribute(kValueAttribute, value);
            data->AddElement(state);
        }
    }
    document->GetRoot()->AddElement(data);
    return document;
}

void CGameState::RemoveAllWithPrefix(const std::string& prefix)
{
    // erase returns the following iterator, so the walk goes on without touching the removed node.
    for (auto it = m_states.begin(); it != m_states.end();)
        it = StartsWith(it->first, prefix) ? m_states.erase(it) : std::next(it);
}

void CGameState::RemoveAllWithoutPrefix(const std::string& prefix)
{
    for (auto it = m_states.begin(); it != m_states.end();)
        it = StartsWith(it->first, prefix) ? std::next(it) : m_states.erase(it);
}

void CGameState::CopyRecordsFrom(const CGameState& other)
{
    // Copies whole records with all their values; m_path is left as it was.
    m_states = other.m_states;
}
