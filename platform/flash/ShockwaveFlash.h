#pragma once

#include "platform/flash/Ole.h"

#include <string>

// The Flash Player control's class, its scripting interface and its event interface, cut down to what the Flash
// host uses. No Flash player exists on Linux: nothing registers the class unless a test does.

namespace platform
{
namespace com
{

extern const GUID CLSID_ShockwaveFlash;        //!< {D27CDB6E-AE6D-11CF-96B8-444553540000}
extern const GUID IID_IShockwaveFlash;         //!< {D27CDB6C-AE6D-11CF-96B8-444553540000}
extern const GUID DIID__IShockwaveFlashEvents; //!< {D27CDB6D-AE6D-11CF-96B8-444553540000}

// Members of the event interface.
constexpr DISPID DISPID_READYSTATECHANGE = -609;
constexpr DISPID DISPID_FSCOMMAND = 150;
constexpr DISPID DISPID_ONPROGRESS = 1958;

class IShockwaveFlash : public IDispatch
{
public:
    virtual HRESULT put_WMode(const std::string& mode) = 0;
    virtual HRESULT put_Movie(const std::string& path) = 0;
    virtual HRESULT Play() = 0;
    virtual HRESULT StopPlay() = 0;
    virtual HRESULT Back() = 0;
    virtual HRESULT Forward() = 0;
    virtual HRESULT Rewind() = 0;
    virtual HRESULT GotoFrame(LONG frame) = 0;
    virtual HRESULT CurrentFrame(LONG* frame) = 0;
    virtual HRESULT get_TotalFrames(LONG* frames) = 0;
    virtual HRESULT IsPlaying(bool* playing) = 0;
    virtual HRESULT get_Loop(bool* loop) = 0;
    virtual HRESULT put_Loop(bool loop) = 0;
    //! "Low", "Medium" or "High".
    virtual HRESULT put_Quality2(const std::string& quality) = 0;
    virtual HRESULT get_BackgroundColor(LONG* colour) = 0;
    virtual HRESULT put_BackgroundColor(LONG colour) = 0;
    virtual HRESULT TCurrentLabel(const std::string& target, std::string* label) = 0;
    virtual HRESULT TCallFrame(const std::string& target, int frame) = 0;
    virtual HRESULT TCallLabel(const std::string& target, const std::string& label) = 0;
    virtual HRESULT GetVariable(const std::string& name, std::string* value) = 0;
    virtual HRESULT SetVariable(const std::string& name, const std::string& value) = 0;
    //! Major version in the high 16 bits.
    virtual HRESULT FlashVersion(LONG* version) = 0;
};

//! Events arrive through IDispatch::Invoke with the DISPIDs above.
class _IShockwaveFlashEvents : public IDispatch
{
};

} // namespace com
} // namespace platform
