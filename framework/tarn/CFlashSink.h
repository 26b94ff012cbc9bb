#pragma once

#include "platform/flash/ShockwaveFlash.h"

namespace TarnFramework
{

class CFlashPlayer;

//! Receives the Flash control's events and passes FSCommands on to the player's listener. Counts its own
//! references and deletes itself at 0.
class CFlashSink : public platform::com::_IShockwaveFlashEvents
{
public:
    //! Starts with one reference, held by the creator.
    explicit CFlashSink(CFlashPlayer* owner);
    CFlashSink(const CFlashSink&) = delete;
    CFlashSink& operator=(const CFlashSink&) = delete;

    //! Advises this sink to the control's event connection point; false when the control offers none.
    bool Connect(platform::com::IUnknown* control);
    //! Unadvises and releases the connection point; the player is going away and later events reach nothing.
    void Disconnect();

    // IUnknown
    platform::com::HRESULT QueryInterface(const platform::com::GUID& iid, void** object) override;
    platform::com::ULONG AddRef() override;
    platform::com::ULONG Release() override;

    // IDispatch
    platform::com::HRESULT GetTypeInfoCount(platform::com::UINT* count) override;
    platform::com::HRESULT GetTypeInfo(platform::com::UINT index, platform::com::LCID locale, void** typeInfo) override;
    platform::com::HRESULT GetIDsOfNames(const platform::com::GUID& iid, const std::string* names,
                                         platform::com::UINT count, platform::com::LCID locale,
                                         platform::com::DISPID* ids) override;
    platform::com::HRESULT Invoke(platform::com::DISPID member, const platform::com::GUID& iid,
                                  platform::com::LCID locale, std::uint16_t flags, platform::com::DISPPARAMS* params,
                                  platform::com::VARIANT* result, void* exception,
                                  platform::com::UINT* argumentError) override;

private:
    ~CFlashSink() override;

    platform::com::IConnectionPoint* m_connectionPoint; //!< one reference held while connected
    platform::com::DWORD m_cookie;
    platform::com::ULONG m_refCount;
    CFlashPlayer* m_owner; //!< not owned; null once the player has gone
};

} // namespace TarnFramework
