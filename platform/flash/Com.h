#pragma once

#include <cstdint>
#include <string>

// A small COM-like layer in place of the Windows component model, just large enough to host a windowless ActiveX
// control: result codes, interface identifiers, reference-counted interfaces and a table of class factories that
// creates components by class identifier. Linux has no registry of components; the table starts empty, and only
// code that registers a factory (the tests, with a fake control) makes CoCreateInstance find anything.

namespace platform
{
namespace com
{

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t; //!< 0x00BBGGRR
using DISPID = std::int32_t;
using LCID = DWORD;
using HWND = void*; //!< a window of the component model; the hosts here have none and pass null

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);

constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}
constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}

struct GUID
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};
bool operator==(const GUID& a, const GUID& b);
inline bool operator!=(const GUID& a, const GUID& b)
{
    return !(a == b);
}

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Window messages and their key flags, as the control expects them.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr WPARAM MK_LBUTTON = 0x0001;

//! The lParam of a mouse message: x in the low and y in the high 16 bits.
constexpr LPARAM MAKELPARAM(int x, int y)
{
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}

extern const GUID IID_IUnknown;
extern const GUID IID_IClassFactory;

class IUnknown
{
public:
    //! On success *object holds the interface with a reference added; on failure null.
    virtual HRESULT QueryInterface(const GUID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    //! Frees the object when the count reaches 0.
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IClassFactory : public IUnknown
{
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

//! Registers the factory that creates the components of class clsid (a reference is added) and gives back a cookie
//! for CoRevokeClassObject.
HRESULT CoRegisterClassObject(const GUID& clsid, IClassFactory* factory, DWORD* cookie);
//! Takes a registration out of the table and releases its factory.
HRESULT CoRevokeClassObject(DWORD cookie);
//! Creates a component of class clsid through its registered factory and asks it for iid. REGDB_E_CLASSNOTREG
//! when no factory is registered for the class.
HRESULT CoCreateInstance(const GUID& clsid, IUnknown* outer, DWORD context, const GUID& iid, void** object);

//! Releases *pointer when it is set and clears it.
template <class T> void SafeRelease(T*& pointer)
{
    if (pointer)
        pointer->Release();
    pointer = nullptr;
}

} // namespace com
} // namespace platform
