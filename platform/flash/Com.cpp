/*
 * Keeps a process-wide table of registered class factories. Registration adds a reference to the
 * factory and hands out a cookie; revoking by cookie removes the entry and releases that
 * reference. CoCreateInstance passes the request to the factory of the first entry whose class
 * identifier matches.
 */
#include "platform/flash/Com.h"

#include <cstring>
#include <vector>

namespace platform
{
namespace com
{

const GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

bool operator==(const GUID& a, const GUID& b)
{
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

namespace
{

struct SClassObject
{
    GUID clsid;
    IClassFactory* factory; //!< one reference held
    DWORD cookie;
};

std::vector<SClassObject>& ClassObjects()
{
    static std::vector<SClassObject> table;
    return table;
}

} // namespace

HRESULT CoRegisterClassObject(const GUID& clsid, IClassFactory* factory, DWORD* cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    // The first cookie is 1 and each registration takes the next.
    static DWORD s_lastCookie = 0;
    factory->AddRef();
    *cookie = ++s_lastCookie;
    ClassObjects().push_back({clsid, factory, *cookie});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    std::vector<SClassObject>& table = ClassObjects();
    for (auto it = table.begin(); it != table.end(); ++it)
    {
        if (it->cookie == cookie)
        {
            // Copied out before the erase, which invalidates the iterator.
            IClassFactory* factory = it->factory;
            table.erase(it);
            factory->Release();
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, DWORD, const GUID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // With one class registered twice, the earlier registration wins.
    for (const SClassObject& entry : ClassObjects())
    {
        if (entry.clsid == clsid)
            return entry.factory->CreateInstance(outer, iid, object);
    }
    return REGDB_E_CLASSNOTREG;
}

} // namespace com
} // namespace platform
