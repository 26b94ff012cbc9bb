/*
 * Connects to the Flash control's event connection point, ignores ready-state and progress events
 * and hands each well-formed FSCommand to the owning player's listener. The player creates the
 * sink, calls Connect with its control, and calls Disconnect before it goes. Disconnect drops the
 * owner pointer, so events that arrive later reach nothing. The sink's lifetime follows its own
 * reference count, which the creator and, while advised, the connection point share.
 */
#include "framework/tarn/CFlashSink.h"

#include "framework/tarn/CFlashListener.h"
#include "framework/tarn/CFlashPlayer.h"

namespace TarnFramework
{

using namespace platform::com;

CFlashSink::CFlashSink(CFlashPlayer* owner) : m_connectionPoint(nullptr), m_cookie(0), m_refCount(1), m_owner(owner) {}

CFlashSink::~CFlashSink()
{
    SafeRelease(m_connectionPoint);
}

bool CFlashSink::Connect(IUnknown* control)
{
    IConnectionPointContainer* container = nullptr;
    if (!control ||
        FAILED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return false;
    // Both the result and the pointer are checked, since a null connection point cannot be
    // advised.
    const bool found =
        SUCCEEDED(container->FindConnectionPoint(DIID__IShockwaveFlashEvents, &m_connectionPoint)) && m_connectionPoint;
    container->Release();
    if (found && SUCCEEDED(m_connectionPoint->Advise(static_cast<IDispatch*>(this), &m_cookie)))
        return true;
    // On any failure the connection point is let go, leaving the sink unconnected.
    SafeRelease(m_connectionPoint);
    return false;
}

void CFlashSink::Disconnect()
{
    if (m_connectionPoint)
        m_connectionPoint->Unadvise(m_cookie);
    SafeRelease(m_connectionPoint);
    m_owner = nullptr;
}

HRESULT CFlashSink::QueryInterface(const GUID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != DIID__IShockwaveFlashEvents)
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<_IShockwaveFlashEvents*>(this);
    AddRef();
    return S_OK;
}

ULONG CFlashSink::AddRef()
{
    return ++m_refCount;
}

ULONG CFlashSink::Release()
{
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT CFlashSink::GetTypeInfoCount(UINT*)
{
    return E_NOTIMPL;
}

HRESULT CFlashSink::GetTypeInfo(UINT, LCID, void**)
{
    return E_NOTIMPL;
}

HRESULT CFlashSink::GetIDsOfNames(const GUID&, const std::string*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT CFlashSink::Invoke(DISPID member, const GUID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*, void*, UINT*)
{
    switch (member)
    {
    case DISPID_READYSTATECHANGE:
    // These are acknowledged so the control sees success, but they are otherwise ignored.
    case DISPID_ONPROGRESS:
        return S_OK;
    case DISPID_FSCOMMAND:
        // The arguments arrive last first: the command is the second entry.
        if (params && params->rgvarg && params->cArgs == 2 && params->rgvarg[0].vt == VT_BSTR &&
            params->rgvarg[1].vt == VT_BSTR && m_owner && m_owner->GetListener())
            m_owner->GetListener()->OnFSCommand(params->rgvarg[1].bstrVal, params->rgvarg[0].bstrVal);
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace TarnFramework
