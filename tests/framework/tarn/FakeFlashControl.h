/*
 * Emulates the ShockwaveFlash control in-process for host tests: the test sets knobs such as frame
 * count, loop, failure switches and the picture, then reads back what the host called, sent and
 * set. SFakeFlashRegistration registers CFakeFlashFactory under CLSID_ShockwaveFlash, so every
 * creation request returns the same CFakeFlashControl through QueryInterface. The host advises an
 * event sink through the connection point, and the test drives playback with Step, repaints
 * through Invalidate and fires events through Raise. refCount starts at the test's own reference,
 * and the registration's destructor expects it back at 1 once the host has let go.
 */
#pragma once

#include "platform/flash/ShockwaveFlash.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A stand-in for the Flash Player control: a movie of a number of frames that steps when the test says, a loop
// flag, a picture drawn by a function of the test, and a record of everything the host asked of it. Registering
// its class makes the Flash host find it as the ShockwaveFlash control.

namespace flash_test
{

using namespace platform::com;

// One message the host forwarded through OnWindowMessage, kept with its key state and packed
// position as received.
struct SMessage
{
    UINT message;
    WPARAM keys;
    LPARAM position;
};

// Every interface is implemented on this one object, so QueryInterface only casts this pointer to
// the right base and counts the reference.
class CFakeFlashControl final : public IOleObject,
                                public IShockwaveFlash,
                                public IOleInPlaceObjectWindowless,
                                public IViewObject,
                                public IConnectionPointContainer,
                                public IConnectionPoint
{
public:
    // ---- Driving the movie ----
    //! One frame of the movie: a playing movie moves on, and at its end loops or stops.
    void Step()
    {
        // A stopped movie ignores Step; only Play, and not Step itself, sets playing again.
        if (!playing)
            return;
        // With totalFrames 10, frames 0 to 8 advance by one; at frame 9, 9 + 1 < 10 fails, so the
        // movie returns to frame 0 if looping or stops on frame 9.
        if (frame + 1 < totalFrames)
            ++frame;
        else if (loop)
            frame = 0;
        else
            playing = false;
    }
    //! Tells the host the picture changed; rect null means the whole control.
    void Invalidate(const RECT* rect)
    {
        // Needs a client site from SetClientSite; the ASSERTs end this void helper early if the
        // site is missing or not windowless.
        IOleInPlaceSiteWindowless* windowless = nullptr;
        ASSERT_TRUE(site);
        ASSERT_EQ(site->QueryInterface(IID_IOleInPlaceSiteWindowless, reinterpret_cast<void**>(&windowless)), S_OK);
        // false asks the host not to erase the background before the redraw.
        windowless->InvalidateRect(rect, false);
        // Gives back the reference QueryInterface added, keeping the site's count as before.
        windowless->Release();
    }
    //! Raises an event with the arguments as given (last argument first).
    HRESULT Raise(DISPID member, std::vector<VARIANT> arguments)
    {
        // An empty vector passes a null argument array with a count of 0.
        DISPPARAMS params{arguments.empty() ? nullptr : arguments.data(), static_cast<UINT>(arguments.size())};
        // Without an advised sink the event is not delivered and E_FAIL is returned; otherwise the
        // sink's own result is returned.
        return sink ? sink->Invoke(member, IID_IUnknown, 0, 0, &params, nullptr, nullptr, nullptr) : E_FAIL;
    }

    // ---- Knobs and records ----
    int totalFrames = 10;
    int frame = 0;
    bool playing = false;
    bool loop = false;
    bool playFails = false;
    bool drawFails = false;
    // Returned as is by FlashVersion.
    LONG version = 10 << 16;
    // Called once per pixel by Draw with its x and y; tests replace it to draw patterns they can
    // check.
    std::function<std::uint32_t(int, int)> picture = [](int, int) { return 0xFF204060u; };
    // Last values the host gave through put_WMode, put_Movie and put_Quality2.
    std::string wmode, movie, quality;
    // Each entry is the method's name; GotoFrame also records its target, as in "GotoFrame 5".
    std::vector<std::string> calls; //!< playback methods in call order
    std::vector<SMessage> messages;
    // All -1 until the host calls SetObjectRects.
    RECT objectRect{-1, -1, -1, -1};
    // Counts every Draw call, failed ones included.
    int draws = 0;
    bool activated = false;
    bool closed = false;
    IOleClientSite* site = nullptr; //!< one reference held
    IDispatch* sink = nullptr;      //!< one reference held while advised
    ULONG refCount = 1;             //!< the test's own reference

    // ---- IUnknown ----
    HRESULT QueryInterface(const GUID& iid, void** object) override
    {
        // IUnknown resolves through the IOleObject base, so every query for IUnknown yields the
        // same pointer.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IShockwaveFlash || iid == IID_IDispatch)
            *object = static_cast<IShockwaveFlash*>(this);
        else if (iid == IID_IOleInPlaceObjectWindowless || iid == IID_IOleInPlaceObject || iid == IID_IOleWindow)
            *object = static_cast<IOleInPlaceObjectWindowless*>(this);
        else if (iid == IID_IViewObject)
            *object = static_cast<IViewObject*>(this);
        else if (iid == IID_IConnectionPointContainer)
            *object = static_cast<IConnectionPointContainer*>(this);
        else
        {
            *object = nullptr;
            // Unknown interfaces add no reference, so refCount is unchanged on failure.
            return E_NOINTERFACE;
        }
        // Every successful query adds one reference, which the host must Release for the
        // registration's final check to pass.
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refCount; }
    // Only counts down and never deletes, since the object is a member of the test's registration.
    ULONG Release() override { return --refCount; } // the test owns the object

    // ---- IOleObject ----
    HRESULT SetClientSite(IOleClientSite* clientSite) override
    {
        // The new site gains its reference before the old one is released, so passing the current
        // site again never drops it to zero.
        if (clientSite)
            clientSite->AddRef();
        SafeRelease(site);
        site = clientSite;
        return S_OK;
    }
    HRESULT DoVerb(LONG verb, const void*, IOleClientSite* clientSite, LONG, platform::com::HWND, const RECT*) override
    {
        // True only for in-place activation with the site set earlier; any other verb or site
        // clears activated.
        activated = verb == OLEIVERB_INPLACEACTIVATE && clientSite == site;
        return S_OK;
    }
    HRESULT Close(DWORD saveOption) override
    {
        // Only OLECLOSE_NOSAVE marks the control closed; the site is released whichever option was
        // given.
        closed = saveOption == OLECLOSE_NOSAVE;
        SafeRelease(site);
        return S_OK;
    }

    // ---- IShockwaveFlash ----
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    // The dispatch entry points are not implemented; the host is expected to use the typed
    // methods, and events flow the other way through sink.
    HRESULT GetTypeInfo(UINT, LCID, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const GUID&, const std::string*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, const GUID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, void*, UINT*) override
    {
        return E_NOTIMPL;
    }
    // Stores the mode for the test to inspect.
    HRESULT put_WMode(const std::string& mode) override { return wmode = mode, S_OK; }
    HRESULT put_Movie(const std::string& path) override { return movie = path, S_OK; }
    HRESULT Play() override
    {
        // Recorded before the failure check, so a Play made to fail with playFails still appears
        // in calls.
        calls.push_back("Play");
        if (playFails)
            return E_FAIL;
        playing = true;
        return S_OK;
    }
    HRESULT StopPlay() override { return calls.push_back("StopPlay"), playing = false, S_OK; }
    // Back stops at frame 0.
    HRESULT Back() override { return calls.push_back("Back"), frame = frame > 0 ? frame - 1 : 0, S_OK; }
    HRESULT Forward() override
    {
        // Forward stops at the last frame, neither looping nor needing the movie to play: with
        // totalFrames 10, frame 9 stays 9.
        return calls.push_back("Forward"), frame = frame + 1 < totalFrames ? frame + 1 : frame, S_OK;
    }
    HRESULT Rewind() override { return calls.push_back("Rewind"), frame = 0, S_OK; }
    HRESULT GotoFrame(LONG target) override
    {
        // Sets the frame to the target as given, without checking it against totalFrames.
        return calls.push_back("GotoFrame " + std::to_string(target)), frame = target, S_OK;
    }
    HRESULT CurrentFrame(LONG* current) override { return *current = frame, S_OK; }
    HRESULT get_TotalFrames(LONG* frames) override { return *frames = totalFrames, S_OK; }
    HRESULT IsPlaying(bool* value) override { return *value = playing, S_OK; }
    HRESULT get_Loop(bool* value) override { return *value = loop, S_OK; }
    HRESULT put_Loop(bool value) override { return loop = value, S_OK; }
    HRESULT put_Quality2(const std::string& value) override { return quality = value, S_OK; }
    // Fixed value; put_BackgroundColor accepts a colour and keeps nothing.
    HRESULT get_BackgroundColor(LONG* colour) override { return *colour = 0x336699, S_OK; }
    HRESULT put_BackgroundColor(LONG) override { return S_OK; }
    HRESULT TCurrentLabel(const std::string& target, std::string* label) override
    {
        // Answers "label of " followed by the target, so tests can see which target was asked.
        return *label = "label of " + target, S_OK;
    }
    HRESULT TCallFrame(const std::string&, int) override { return S_OK; }
    HRESULT TCallLabel(const std::string&, const std::string&) override { return S_OK; }
    // Answers name followed by "=1" for any variable name.
    HRESULT GetVariable(const std::string& name, std::string* value) override { return *value = name + "=1", S_OK; }
    HRESULT SetVariable(const std::string&, const std::string&) override { return S_OK; }
    HRESULT FlashVersion(LONG* value) override { return *value = version, S_OK; }

    // ---- IOleInPlaceObjectWindowless ----
    HRESULT GetWindow(platform::com::HWND* window) override { return *window = nullptr, E_FAIL; }
    HRESULT ContextSensitiveHelp(bool) override { return S_OK; }
    // Records only the position rectangle; the clip rectangle is ignored.
    HRESULT SetObjectRects(const RECT* position, const RECT*) override { return objectRect = *position, S_OK; }
    HRESULT OnWindowMessage(UINT message, WPARAM keys, LPARAM position, LRESULT*) override
    {
        // The LRESULT output is left untouched.
        messages.push_back({message, keys, position});
        return S_OK;
    }

    // ---- IViewObject ----
    HRESULT Draw(DWORD aspect, HDC dc, const RECT* bounds) override
    {
        // Counted before the checks, so rejected calls show in draws too.
        ++draws;
        // Only content drawing into a device context with bounds is supported.
        if (drawFails || aspect != DVASPECT_CONTENT || !dc || !bounds)
            return E_FAIL;
        // Both loops are clipped to the bounds and the context's size, filling row by row: pixel
        // (3, 2) of an 800-wide context is index 2 * 800 + 3 = 1603.
        for (int y = bounds->top; y < bounds->bottom && y < dc->Height(); ++y)
            for (int x = bounds->left; x < bounds->right && x < dc->Width(); ++x)
                dc->Pixels()[y * dc->Width() + x] = picture(x, y);
        return S_OK;
    }

    // ---- IConnectionPointContainer and IConnectionPoint ----
    HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** point) override
    {
        // Only the Flash event interface has a connection point.
        if (iid != DIID__IShockwaveFlashEvents)
            return *point = nullptr, E_NOINTERFACE;
        // The object is its own connection point, so the returned pointer carries the added
        // reference the caller releases.
        AddRef();
        *point = this;
        return S_OK;
    }
    HRESULT Advise(IUnknown* events, DWORD* cookie) override
    {
        // The sink's QueryInterface supplies the one reference sink holds until Unadvise.
        if (FAILED(events->QueryInterface(DIID__IShockwaveFlashEvents, reinterpret_cast<void**>(&sink))))
            return E_FAIL;
        *cookie = 42;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override
    {
        if (cookie != 42)
            return CONNECT_E_NOCONNECTION;
        // Releasing the sink stops Raise from delivering events.
        SafeRelease(sink);
        return S_OK;
    }
};

//! Creates the one fake control whenever the host asks for the ShockwaveFlash class.
class CFakeFlashFactory final : public IClassFactory
{
public:
    // The control is not owned; it belongs to the same registration.
    explicit CFakeFlashFactory(CFakeFlashControl* control) : m_control(control) {}
    HRESULT QueryInterface(const GUID&, void** object) override { return *object = nullptr, E_NOINTERFACE; }
    // Constant counts: the factory is a member of the registration and is never deleted through
    // its count.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; } // lives on the test's stack
    HRESULT CreateInstance(IUnknown*, const GUID& iid, void** object) override
    {
        // Ignores the outer object and returns the one control for each request, each time with
        // one more reference.
        return m_control->QueryInterface(iid, object);
    }
    HRESULT LockServer(bool) override { return S_OK; }

private:
    CFakeFlashControl* m_control;
};

//! A fake control registered as the ShockwaveFlash class while this lives.
struct SFakeFlashRegistration
{
    // Registering during construction makes any creation of the ShockwaveFlash class in this
    // test's scope reach factory.
    SFakeFlashRegistration() { EXPECT_EQ(CoRegisterClassObject(CLSID_ShockwaveFlash, &factory, &cookie), S_OK); }
    ~SFakeFlashRegistration()
    {
        // Revoked before the check, so the registry's reference is gone and the count reflects
        // only the host.
        CoRevokeClassObject(cookie);
        EXPECT_EQ(control.refCount, 1u) << "the host kept a reference to the control";
    }
    // Copying is deleted: factory points at this object's control, and cookie names a single
    // registration that must be revoked once.
    SFakeFlashRegistration(const SFakeFlashRegistration&) = delete;
    SFakeFlashRegistration& operator=(const SFakeFlashRegistration&) = delete;

    // Declared before factory, which takes its address.
    CFakeFlashControl control;
    CFakeFlashFactory factory{&control};
    DWORD cookie = 0;
};

} // namespace flash_test
