/*
 * Declares the interfaces through which a windowless control and its container talk: the site
 * interfaces are the container's side and the object, view, connection point and dispatch
 * interfaces are the control's. The site interfaces form one chain from IOleWindow to
 * IOleInPlaceSiteWindowless, so a pointer to the deepest also serves as each shallower one. Each
 * interface is asked for through QueryInterface with one of the identifiers declared at the top,
 * and every interface inherits reference counting from IUnknown. Automation values and argument
 * lists carry the data passed to and from IDispatch.
 */
#pragma once

#include "platform/flash/Com.h"
#include "platform/flash/DeviceContext.h"

#include <string>

// The embedding, in-place activation, drawing, event and automation interfaces a windowless control and its
// container use, each cut down to the methods the Flash host calls or answers. Parameters the host never uses
// (monikers, frames, regions, type information) are untyped pointers that are always null.

namespace platform
{
namespace com
{

extern const GUID IID_IOleClientSite;
extern const GUID IID_IOleWindow;
extern const GUID IID_IOleInPlaceSite;
extern const GUID IID_IOleInPlaceSiteEx;
extern const GUID IID_IOleInPlaceSiteWindowless;
extern const GUID IID_IOleObject;
extern const GUID IID_IOleInPlaceObject;
extern const GUID IID_IOleInPlaceObjectWindowless;
extern const GUID IID_IViewObject;
extern const GUID IID_IConnectionPointContainer;
extern const GUID IID_IConnectionPoint;
extern const GUID IID_IDispatch;

// The verb passed to IOleObject::DoVerb to activate the control in place.
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
// The saveOption for IOleObject::Close that closes without saving.
constexpr DWORD OLECLOSE_NOSAVE = 1;
// The aspect IViewObject::Draw is asked for: the control's ordinary content.
constexpr DWORD DVASPECT_CONTENT = 1;

// A width and height pair, passed to IOleInPlaceSite::Scroll.
struct SIZE
{
    LONG cx;
    LONG cy;
};

// Filled in by the site in GetWindowContext; with no windows here hwndFrame has nothing to point
// at.
struct OLEINPLACEFRAMEINFO
{
    UINT cb; //!< size of the structure, set by the caller
    bool fMDIApp;
    HWND hwndFrame;
    void* haccel;
    UINT cAccelEntries;
};

// The container's side of embedding, which the control receives through IOleObject::SetClientSite.
class IOleClientSite : public IUnknown
{
public:
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD which, IUnknown** moniker) = 0;
    virtual HRESULT GetContainer(IUnknown** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(bool show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;
};

class IOleWindow : public IUnknown
{
public:
    virtual HRESULT GetWindow(HWND* window) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;
};

// The in-place site the control asks whether it may activate and tells of activation, deactivation
// and changes to its position.
class IOleInPlaceSite : public IOleWindow
{
public:
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    virtual HRESULT GetWindowContext(IUnknown** frame, IUnknown** document, RECT* position, RECT* clip,
                                     OLEINPLACEFRAMEINFO* frameInfo) = 0;
    virtual HRESULT Scroll(SIZE extent) = 0;
    virtual HRESULT OnUIDeactivate(bool undoable) = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    virtual HRESULT DiscardUndoState() = 0;
    virtual HRESULT DeactivateAndUndo() = 0;
    virtual HRESULT OnPosRectChange(const RECT* position) = 0;
};

// Adds activation and deactivation calls that carry a no-redraw flag, and a request for UI
// activation.
class IOleInPlaceSiteEx : public IOleInPlaceSite
{
public:
    virtual HRESULT OnInPlaceActivateEx(bool* noRedraw, DWORD flags) = 0;
    virtual HRESULT OnInPlaceDeactivateEx(bool noRedraw) = 0;
    virtual HRESULT RequestUIActivate() = 0;
};

// The site a windowless control draws and takes input through: mouse capture and focus, a device
// context from GetDC that must be given back with ReleaseDC, invalidation of areas to redraw, and
// OnDefWindowMessage for messages the control does not handle.
class IOleInPlaceSiteWindowless : public IOleInPlaceSiteEx
{
public:
    virtual HRESULT CanWindowlessActivate() = 0;
    virtual HRESULT GetCapture() = 0;
    virtual HRESULT SetCapture(bool capture) = 0;
    virtual HRESULT GetFocus() = 0;
    virtual HRESULT SetFocus(bool focus) = 0;
    virtual HRESULT GetDC(const RECT* rect, DWORD flags, HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    //! rect null: the whole control.
    virtual HRESULT InvalidateRect(const RECT* rect, bool erase) = 0;
    virtual HRESULT InvalidateRgn(void* region, bool erase) = 0;
    virtual HRESULT ScrollRect(int dx, int dy, const RECT* scroll, const RECT* clip) = 0;
    virtual HRESULT AdjustRect(RECT* rect) = 0;
    virtual HRESULT OnDefWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

// The control's embedding interface: SetClientSite gives it its site, DoVerb with
// OLEIVERB_INPLACEACTIVATE activates it, and Close with OLECLOSE_NOSAVE ends it.
class IOleObject : public IUnknown
{
public:
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT DoVerb(LONG verb, const void* message, IOleClientSite* site, LONG index, HWND parent,
                           const RECT* position) = 0;
    virtual HRESULT Close(DWORD saveOption) = 0;
};

class IOleInPlaceObject : public IOleWindow
{
public:
    // Tells the control where it sits and what part of it is visible.
    virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;
};

class IOleInPlaceObjectWindowless : public IOleInPlaceObject
{
public:
    // The container forwards window messages such as WM_MOUSEMOVE with a MAKELPARAM position to
    // the windowless control; result receives the message's result.
    virtual HRESULT OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};

class IViewObject : public IUnknown
{
public:
    //! Draws the aspect into dc within bounds.
    virtual HRESULT Draw(DWORD aspect, HDC dc, const RECT* bounds) = 0;
};

// Advise hands a sink to the control and returns a cookie that Unadvise takes back to end the
// connection.
class IConnectionPoint : public IUnknown
{
public:
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
};

class IConnectionPointContainer : public IUnknown
{
public:
    // The container looks up the connection point for an event interface, such as
    // DIID__IShockwaveFlashEvents, by its identifier.
    virtual HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** point) = 0;
};

// Value tags that say which field of a VARIANT holds the value.
enum VARTYPE : std::uint16_t
{
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
};

//! An automation value: an integer, a truth value or a string.
struct VARIANT
{
    // With VT_I4 the value is in lVal and with VT_BSTR in bstrVal; VT_EMPTY holds nothing.
    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;
    std::string bstrVal; //!< UTF-8
};

struct DISPPARAMS
{
    // With two arguments, rgvarg[0] is the second argument and rgvarg[1] the first; cArgs is 2.
    VARIANT* rgvarg; //!< the arguments in reverse order
    UINT cArgs;
};

class IDispatch : public IUnknown
{
public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, void** typeInfo) = 0;
    // Maps count names to member ids, which it writes to ids in the same order.
    virtual HRESULT GetIDsOfNames(const GUID& iid, const std::string* names, UINT count, LCID locale, DISPID* ids) = 0;
    // member is a DISPID such as DISPID_FSCOMMAND; params carries the arguments and result
    // receives a return value.
    virtual HRESULT Invoke(DISPID member, const GUID& iid, LCID locale, std::uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, void* exception, UINT* argumentError) = 0;
};

} // namespace com
} // namespace platform
