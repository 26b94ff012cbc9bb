/*
 * Keeps each attribute as a variant in a map keyed by name. Setters overwrite the entry whatever
 * type it held, and getters copy the value out only when the stored type is exactly the requested
 * one.
 */
#include "framework/bellwright/CAttributeStore.h"

void CAttributeStore::SetAttribute(int value, const std::string& name)
{
    // operator[] creates the entry on first use and otherwise assigns over it, which can also
    // change the held type.
    m_values[name] = value;
}

void CAttributeStore::SetAttribute(bool value, const std::string& name)
{
    m_values[name] = value;
}

void CAttributeStore::SetAttribute(float value, const std::string& name)
{
    m_values[name] = value;
}

void CAttributeStore::SetAttribute(const std::string& value, const std::string& name)
{
    m_values[name] = value;
}

// There is no conversion between types. For example, after SetAttribute(3, "w"), a
// GetAttribute("w", float&) finds an int and leaves out as it was.
template <class T> void CAttributeStore::Read(const std::string& name, T& out) const
{
    const auto entry = m_values.find(name);
    if (entry == m_values.end())
        return;
    if (const T* value = std::get_if<T>(&entry->second))
        out = *value;
}

void CAttributeStore::GetAttribute(const std::string& name, int& out) const
{
    Read(name, out);
}

void CAttributeStore::GetAttribute(const std::string& name, bool& out) const
{
    Read(name, out);
}

void CAttributeStore::GetAttribute(const std::string& name, float& out) const
{
    Read(name, out);
}

void CAttributeStore::GetAttribute(const std::string& name, std::string& out) const
{
    Read(name, out);
}

bool CAttributeStore::HasAttribute(const std::string& name) const
{
    return m_values.count(name) != 0;
}

void CAttributeStore::RemoveAttribute(const std::string& name)
{
    m_values.erase(name);
}
