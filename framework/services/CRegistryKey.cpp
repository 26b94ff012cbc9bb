/*
 * Wraps one key of the shared CRegistryStore by its full path. The public constructor opens or
 * creates that path, and reads and writes go to the store under it. Sub-keys are made by joining
 * paths with a backslash. A key that did not open keeps an empty handle, reads empty and fails
 * every write.
 */
#include "framework/services/CRegistryKey.h"

#include "framework/services/CRegistryStore.h"

CRegistryKey::CRegistryKey(const std::string& path) : m_handle(path), m_path(path)
{
    bool createdNew = false;
    m_open = CRegistryStore::Instance().CreateKey(path, createdNew);
    // CreateKey sets createdNew before it tries the write, so a failed create could still report
    // true. The mask with m_open keeps IsNew false in that case.
    m_createdNew = m_open && createdNew;
    if (!m_open)
        m_handle.clear();
}

CRegistryKey::CRegistryKey(const std::string& handle, const std::string& path, bool open)
    : m_handle(handle), m_path(path), m_open(open), m_createdNew(true)
{
}

std::string CRegistryKey::GetString(const std::string& name) const
{
    std::string value;
    if (!m_open || !CRegistryStore::Instance().GetValue(m_handle, name, value))
        return std::string();
    // A stored "abc\0def" reads as "abc". With no zero byte, find gives npos and the whole value
    // is kept.
    return value.substr(0, value.find('\0'));
}

bool CRegistryKey::SetString(const std::string& name, const std::string& value)
{
    return m_open && CRegistryStore::Instance().SetValue(m_handle, name, value);
}

CRegistryKey CRegistryKey::CreateSubKey(const std::string& name) const
{
    // Parent "Software\Game" and name "Audio" give "Software\Game\Audio".
    const std::string handle = m_handle + "\\" + name;
    bool createdNew = false;
    if (m_open && CRegistryStore::Instance().CreateKey(handle, createdNew))
        return CRegistryKey(handle, name, true);
    return CRegistryKey(std::string(), name, false);
}
