#pragma once

#include "platform/flash/Ole.h"

namespace TarnFramework
{

class CFlashPlayer;

//! The container site through which a windowless Flash control talks to its player: it has no window, answers
//! the activation questions so that the control activates windowless, and turns every invalidation into the
//! player's dirty flag. Counts its own references and deletes itself at 0.
class CControlSite : public platform::com::IOleInPlaceSiteWindowless, public platform::com::IOleClientSite
{
public:
    //! Starts with one reference, held by the creator.
    explicit CControlSite(CFlashPlayer* owner);
    CControlSite(const CControlSite&) = delete;
    CControlSite& operator=(const CControlSite&) = delete;

    //! The player is going away: later calls from the control reach no player.
    void Detach() { m_owner = nullptr; }
    platform::com::IOleClientSite* ClientSite() { return this; }

    // IUnknown
    platform::com::HRESULT QueryInterface(const platform::com::GUID& iid, void** object) override;
    platform::com::ULONG AddRef() override;
    platform::com::ULONG Release() override;

    // IOleWindow
    platform::com::HRESULT GetWindow(platform::com::HWND* window) override;
    platform::com::HRESULT ContextSensitiveHelp(bool enterMode) override;

    // IOleInPlaceSite
    platform::com::HRESULT CanInPlaceActivate() override;
    platform::com::HRESULT OnInPlaceActivate() override;
    platform::com::HRESULT OnUIActivate() override;
    platform::com::HRESULT GetWindowContext(platform::com::IUnknown** frame, platform::com::IUnknown** document,
                                            platform::com::RECT* position, platform::com::RECT* clip,
                                            platform::com::OLEINPLACEFRAMEINFO* frameInfo) override;
    platform::com::HRESULT Scroll(platform::com::SIZE extent) override;
    platform::com::HRESULT OnUIDeactivate(bool undoable) override;
    platform::com::HRESULT OnInPlaceDeactivate() override;
    platform::com::HRESULT DiscardUndoState() override;
    platform::com::HRESULT DeactivateAndUndo() override;
    platform::com::HRESULT OnPosRectChange(const platform::com::RECT* position) override;

    // IOleInPlaceSiteEx
    platform::com::HRESULT OnInPlaceActivateEx(bool* noRedraw, platform::com::DWORD flags) override;
    platform::com::HRESULT OnInPlaceDeactivateEx(bool noRedraw) override;
    platform::com::HRESULT RequestUIActivate() override;

    // IOleInPlaceSiteWindowless
    platform::com::HRESULT CanWindowlessActivate() override;
    platform::com::HRESULT GetCapture() override;
    platform::com::HRESULT SetCapture(bool capture) override;
    platform::com::HRESULT GetFocus() override;
    platform::com::HRESULT SetFocus(bool focus) override;
    platform::com::HRESULT GetDC(const platform::com::RECT* rect, platform::com::DWORD flags,
                                 platform::com::HDC* dc) override;
    platform::com::HRESULT ReleaseDC(platform::com::HDC dc) override;
    platform::com::HRESULT InvalidateRect(const platform::com::RECT* rect, bool erase) override;
    platform::com::HRESULT InvalidateRgn(void* region, bool erase) override;
    platform::com::HRESULT ScrollRect(int dx, int dy, const platform::com::RECT* scroll,
                                      const platform::com::RECT* clip) override;
    platform::com::HRESULT AdjustRect(platform::com::RECT* rect) override;
    platform::com::HRESULT OnDefWindowMessage(platform::com::UINT message, platform::com::WPARAM wParam,
                                              platform::com::LPARAM lParam, platform::com::LRESULT* result) override;

    // IOleClientSite
    platform::com::HRESULT SaveObject() override;
    platform::com::HRESULT GetMoniker(platform::com::DWORD assign, platform::com::DWORD which,
                                      platform::com::IUnknown** moniker) override;
    platform::com::HRESULT GetContainer(platform::com::IUnknown** container) override;
    platform::com::HRESULT ShowObject() override;
    platform::com::HRESULT OnShowWindow(bool show) override;
    platform::com::HRESULT RequestNewObjectLayout() override;

private:
    ~CControlSite() override = default;

    platform::com::ULONG m_refCount;
    CFlashPlayer* m_owner; //!< not owned; null once the player has gone
};

} // namespace TarnFramework
