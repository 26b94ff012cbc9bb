/*
 * Implements the container side of a windowless Flash control for a CFlashPlayer. The site reports
 * no window, device context, capture or UI activation. It gives the control the player's rectangle
 * as both position and clip, and turns every invalidation into the player's dirty flag. Every call
 * that needs the player checks m_owner, so the site can outlive a detached player. Each reference
 * is counted, and Release deletes the site at zero.
 */
#include "framework/tarn/CControlSite.h"

#include "framework/tarn/CFlashPlayer.h"
#include "platform/flash/ShockwaveFlash.h"

namespace TarnFramework
{

using namespace platform::com;

CControlSite::CControlSite(CFlashPlayer* owner) : m_refCount(1), m_owner(owner) {}

HRESULT CControlSite::QueryInterface(const GUID& iid, void** object)
{
    // The in-place site interfaces and IUnknown share the windowless base, while IOleClientSite
    // gets its own base. With two bases the two pointers differ, so the static_cast chooses which
    // one the caller gets.
    if (!object)
        return E_POINTER;
    // The event interface is the sink's, not the site's: a control calling it here would reach site methods.
    if (iid == IID_IUnknown || iid == IID_IOleWindow || iid == IID_IOleInPlaceSite || iid == IID_IOleInPlaceSiteEx ||
        iid == IID_IOleInPlaceSiteWindowless)
        *object = static_cast<IOleInPlaceSiteWindowless*>(this);
    else if (iid == IID_IOleClientSite)
        *object = static_cast<IOleClientSite*>(this);
    else
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Each interface handed out carries a reference, which the caller must Release.
    AddRef();
    return S_OK;
}

ULONG CControlSite::AddRef()
{
    return ++m_refCount;
}

ULONG CControlSite::Release()
{
    const ULONG count = --m_refCount;
    // The destructor is private, so Release is the only way the site is deleted; the count is held
    // in a local because the members are gone after delete.
    if (count == 0)
        delete this;
    return count;
}

HRESULT CControlSite::GetWindow(HWND*)
{
    // Having no window makes the control take the windowless path.
    return E_FAIL;
}

HRESULT CControlSite::ContextSensitiveHelp(bool)
{
    return S_OK;
}

HRESULT CControlSite::CanInPlaceActivate()
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceActivate()
{
    return S_OK;
}

HRESULT CControlSite::OnUIActivate()
{
    return S_OK;
}

HRESULT CControlSite::GetWindowContext(IUnknown** frame, IUnknown** document, RECT* position, RECT* clip,
                                       OLEINPLACEFRAMEINFO* frameInfo)
{
    if (frame)
        *frame = nullptr;
    if (document)
        *document = nullptr;
    // After Detach the control gets an empty rectangle.
    const RECT rect = m_owner ? m_owner->GetControlRect() : RECT{0, 0, 0, 0};
    if (position)
        *position = rect;
    if (clip)
        *clip = rect;
    if (frameInfo)
    {
        frameInfo->fMDIApp = false;
        frameInfo->hwndFrame = nullptr;
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT CControlSite::Scroll(SIZE)
{
    return S_OK;
}

HRESULT CControlSite::OnUIDeactivate(bool)
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceDeactivate()
{
    return S_OK;
}

HRESULT CControlSite::DiscardUndoState()
{
    return S_OK;
}

HRESULT CControlSite::DeactivateAndUndo()
{
    return S_OK;
}

HRESULT CControlSite::OnPosRectChange(const RECT*)
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceActivateEx(bool*, DWORD)
{
    return S_OK;
}

HRESULT CControlSite::OnInPlaceDeactivateEx(bool)
{
    return S_OK;
}

HRESULT CControlSite::RequestUIActivate()
{
    // S_FALSE declines UI activation.
    return S_FALSE;
}

HRESULT CControlSite::CanWindowlessActivate()
{
    return S_OK;
}

HRESULT CControlSite::GetCapture()
{
    return S_FALSE;
}

HRESULT CControlSite::SetCapture(bool)
{
    return S_FALSE;
}

HRESULT CControlSite::GetFocus()
{
    return S_OK;
}

HRESULT CControlSite::SetFocus(bool)
{
    return S_OK;
}

HRESULT CControlSite::GetDC(const RECT*, DWORD, HDC*)
{
    // No device context is handed out.
    return E_INVALIDARG;
}

HRESULT CControlSite::ReleaseDC(HDC)
{
    return E_INVALIDARG;
}

HRESULT CControlSite::InvalidateRect(const RECT*, bool)
{
    // The rectangle is ignored, so any invalidation marks the player dirty.
    if (m_owner)
        m_owner->SetDirty();
    return S_OK;
}

HRESULT CControlSite::InvalidateRgn(void*, bool)
{
    if (m_owner)
        m_owner->SetDirty();
    return S_OK;
}

HRESULT CControlSite::ScrollRect(int, int, const RECT*, const RECT*)
{
    return S_OK;
}

HRESULT CControlSite::AdjustRect(RECT* rect)
{
    // The rectangle is accepted as it is.
    return rect ? S_OK : E_INVALIDARG;
}

HRESULT CControlSite::OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT*)
{
    // S_FALSE reports the message as not handled.
    return S_FALSE;
}

HRESULT CControlSite::SaveObject()
{
    return S_OK;
}

HRESULT CControlSite::GetMoniker(DWORD, DWORD, IUnknown** moniker)
{
    if (moniker)
        *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CControlSite::GetContainer(IUnknown** container)
{
    if (container)
        *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT CControlSite::ShowObject()
{
    return E_NOTIMPL;
}

HRESULT CControlSite::OnShowWindow(bool)
{
    return E_NOTIMPL;
}

HRESULT CControlSite::RequestNewObjectLayout()
{
    return E_NOTIMPL;
}

} // namespace TarnFramework
