/*
 * Hosts the Shockwave Flash control through the COM layer. The constructor creates the control
 * with a control site, sets it transparent, activates it in place and connects an event sink.
 * LoadMovie sizes the control and a DIB surface to the movie; DrawIfDirty has the control's view
 * draw into that surface over a white fill, and the entity copies the surface's pixels out. A
 * pause count and the three-state m_state decide when the listener hears that the movie finished.
 * Without a control, the methods that need it do nothing or return a neutral value.
 */
#include "framework/tarn/CFlashPlayer.h"

#include "framework/tarn/CControlSite.h"
#include "framework/tarn/CFlashListener.h"
#include "framework/tarn/CFlashSink.h"
#include "platform/Paths.h"
#include "platform/image/Image.h"

#include <vector>

namespace TarnFramework
{

using namespace platform::com;

namespace
{

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

} // namespace

// m_dirty starts set so the first DrawIfDirty after a load draws.
CFlashPlayer::CFlashPlayer(CFlashListener* listener)
    : m_state(NotPlaying), m_site(new CControlSite(this)), m_sink(nullptr), m_flash(nullptr), m_object(nullptr),
      m_windowless(nullptr), m_pauseCount(0), m_dirty(1), m_controlRect{0, 0, 0, 0}, m_width(0), m_height(0),
      m_listener(listener)
{
    CreateControl();
}

void CFlashPlayer::CreateControl()
{
    // Windows would load "flash.ocx" first and ask its class factory; Linux has no such module, so the class is
    // only looked up among the registered ones.
    if (FAILED(CoCreateInstance(CLSID_ShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&m_object))) ||
        !m_object)
    {
        // Cleared so that a failed creation leaves every later check seeing no control.
        m_object = nullptr;
        return;
    }
    // The client site is set before in-place activation below.
    m_object->SetClientSite(m_site->ClientSite());
    if (FAILED(m_object->QueryInterface(IID_IShockwaveFlash, reinterpret_cast<void**>(&m_flash))))
    {
        m_flash = nullptr;
        return;
    }
    m_flash->put_WMode("Transparent");
    m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site->ClientSite(), 0, nullptr, nullptr);
    if (FAILED(m_object->QueryInterface(IID_IOleInPlaceObjectWindowless, reinterpret_cast<void**>(&m_windowless))))
        m_windowless = nullptr;
    m_sink = new CFlashSink(this);
    m_sink->Connect(m_object);
}

CFlashPlayer::~CFlashPlayer()
{
    // The sink is disconnected before its release, and the object is closed before its release;
    // the site goes last, after the object that used it as client site.
    DeleteDIB();
    SafeRelease(m_windowless);
    SafeRelease(m_flash);
    if (m_sink)
        m_sink->Disconnect();
    SafeRelease(m_sink);
    if (m_object)
        m_object->Close(OLECLOSE_NOSAVE);
    SafeRelease(m_object);
    m_site->Detach();
    SafeRelease(m_site);
}

bool CFlashPlayer::LoadMovie(const std::string& path, int width, int height)
{
    if (!m_flash)
        return false;
    m_flash->put_Movie(path);
    // While paused, the movie is loaded without Play; a failing Play returns before the size,
    // surface or state change.
    if (m_pauseCount == 0 && FAILED(m_flash->Play()))
        return false;
    m_width = width;
    m_height = height;
    // The same rectangle serves as both position and clip.
    m_controlRect = RECT{0, 0, width, height};
    CreateDIB();
    if (m_windowless)
        m_windowless->SetObjectRects(&m_controlRect, &m_controlRect);
    m_state = Playing;
    return true;
}

void CFlashPlayer::SetQuality(int index)
{
    static const char* const kQualities[] = {"Low", "Medium", "High"};
    // An index outside 0..2 is ignored.
    if (m_flash && index >= 0 && index <= 2)
        m_flash->put_Quality2(kQualities[index]);
}

void CFlashPlayer::Pause()
{
    // Pauses nest: after Pause, Pause, Unpause the movie stays stopped, and only the second
    // Unpause plays it.
    ++m_pauseCount;
    // Finished is kept, so Unpause does not restart the movie and the listener is not told again.
    if (m_state == Finished)
        return;
    m_state = NotPlaying;
    if (m_pauseCount == 1 && m_flash)
        m_flash->StopPlay();
}

void CFlashPlayer::Unpause()
{
    --m_pauseCount;
    if (m_pauseCount != 0 || m_state == Finished)
        return;
    m_state = Playing;
    if (m_flash)
        m_flash->Play();
}

bool CFlashPlayer::IsPlaying() const
{
    bool playing = false;
    return m_flash && SUCCEEDED(m_flash->IsPlaying(&playing)) && playing;
}

void CFlashPlayer::MoveAndPlay(HRESULT (IShockwaveFlash::*move)())
{
    // Called through a member pointer; Play follows, so a paused movie plays, while m_state and
    // the pause count stay unchanged.
    if (!m_flash)
        return;
    (m_flash->*move)();
    m_flash->Play();
}

void CFlashPlayer::Back()
{
    MoveAndPlay(&IShockwaveFlash::Back);
}

void CFlashPlayer::Forward()
{
    MoveAndPlay(&IShockwaveFlash::Forward);
}

void CFlashPlayer::Rewind()
{
    MoveAndPlay(&IShockwaveFlash::Rewind);
}

void CFlashPlayer::GotoFrame(int frame)
{
    if (!m_flash)
        return;
    m_flash->GotoFrame(frame);
    m_flash->Play();
}

int CFlashPlayer::GetCurrentFrame() const
{
    LONG frame = -1;
    // -1 both without a control and when the query fails.
    return m_flash && SUCCEEDED(m_flash->CurrentFrame(&frame)) ? frame : -1;
}

int CFlashPlayer::GetTotalFrames() const
{
    LONG frames = -1;
    return m_flash && SUCCEEDED(m_flash->get_TotalFrames(&frames)) ? frames : -1;
}

bool CFlashPlayer::GetLoop() const
{
    bool loop = false;
    return m_flash && SUCCEEDED(m_flash->get_Loop(&loop)) && loop;
}

void CFlashPlayer::SetLoop(bool loop)
{
    if (m_flash)
        m_flash->put_Loop(loop);
}

long CFlashPlayer::GetBackgroundColor() const
{
    LONG colour = 0;
    return m_flash && SUCCEEDED(m_flash->get_BackgroundColor(&colour)) ? colour : 0;
}

void CFlashPlayer::SetBackgroundColor(long colour)
{
    if (m_flash)
        m_flash->put_BackgroundColor(static_cast<LONG>(colour));
}

std::string CFlashPlayer::GetFrameLabel(const std::string& target) const
{
    std::string label;
    // An empty label both without a control and on failure.
    if (m_flash && FAILED(m_flash->TCurrentLabel(target, &label)))
        label.clear();
    return label;
}

void CFlashPlayer::CallFrame(const std::string& target, int frame)
{
    if (m_flash)
        m_flash->TCallFrame(target, frame);
}

void CFlashPlayer::CallLabel(const std::string& target, const std::string& label)
{
    if (m_flash)
        m_flash->TCallLabel(target, label);
}

std::string CFlashPlayer::GetVariable(const std::string& name) const
{
    std::string value;
    if (m_flash && FAILED(m_flash->GetVariable(name, &value)))
        value.clear();
    return value;
}

void CFlashPlayer::SetVariable(const std::string& name, const std::string& value)
{
    if (m_flash)
        m_flash->SetVariable(name, value);
}

void CFlashPlayer::CheckFinished()
{
    // Only a Playing state that the control reports as no longer playing becomes Finished, so the
    // transition happens once per Playing.
    if (m_state != Playing || !m_flash || IsPlaying())
        return;
    m_state = Finished;
    // A finish noticed while paused still sets Finished, but the listener is not called.
    if (m_pauseCount == 0 && m_listener)
        m_listener->OnFlashFinished();
}

bool CFlashPlayer::Draw(HDC dc)
{
    if (!m_object || !dc)
        return false;
    IViewObject* view = nullptr;
    if (FAILED(m_object->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(&view))) || !view)
        return false;
    const RECT bounds{0, 0, m_width, m_height};
    // The white fill lies under the transparent control's picture.
    dc->FillRect(bounds, kWhite);
    // Only S_OK counts as drawn; any other success code returns false.
    const bool drawn = view->Draw(DVASPECT_CONTENT, dc, &bounds) == S_OK;
    view->Release();
    return drawn;
}

bool CFlashPlayer::DrawIfDirty()
{
    // With no surface (CreateDIB failed), Draw fails and m_dirty stays set, so every frame tries
    // again.
    if (!m_dirty || !Draw(m_surface.get()))
        return false;
    m_dirty = 0;
    return true;
}

void CFlashPlayer::SendMouse(UINT message, WPARAM keys, int x, int y)
{
    LRESULT result = 0;
    if (m_windowless)
        m_windowless->OnWindowMessage(message, keys, MAKELPARAM(x, y), &result);
}

void CFlashPlayer::MouseMove(int x, int y)
{
    SendMouse(WM_MOUSEMOVE, 0, x, y);
}

void CFlashPlayer::LButtonDown(int x, int y)
{
    SendMouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
}

void CFlashPlayer::LButtonUp(int x, int y)
{
    SendMouse(WM_LBUTTONUP, 0, x, y);
}

void CFlashPlayer::CreateDIB()
{
    DeleteDIB();
    auto surface = std::make_unique<DeviceContext>();
    // On failure m_surface stays null, since DeleteDIB already ran.
    if (!surface->CreateDIBSection(m_width, m_height))
        return;
    surface->backgroundColour = 0xFFFFFF;
    surface->transparentBackground = true;
    m_surface = std::move(surface);
}

void CFlashPlayer::DeleteDIB()
{
    m_surface.reset();
}

float CFlashPlayer::GetFlashVersion()
{
    IShockwaveFlash* flash = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShockwaveFlash, nullptr, CLSCTX_INPROC_SERVER, IID_IShockwaveFlash,
                                reinterpret_cast<void**>(&flash))) ||
        !flash)
        return 0.0f;
    LONG version = 0;
    const bool known = SUCCEEDED(flash->FlashVersion(&version));
    flash->Release();
    // The high word becomes the integer part: a version of 655360 gives 10.0.
    return known ? static_cast<float>(version) / 65536.0f : 0.0f;
}

bool CFlashPlayer::SaveBitmap(const std::string& fileName) const
{
    if (!m_surface)
        return false;
    platform::Image image;
    image.width = m_width;
    image.height = m_height;
    const std::uint32_t* pixels = m_surface->Pixels();
    image.pixels.assign(pixels, pixels + static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    const std::vector<unsigned char> file = platform::EncodeBmp(image);
    // The image is encoded as BMP in memory, then written through the resolved path in one atomic
    // step.
    return platform::WriteFileAtomically(platform::ResolvePath(fileName), std::string(file.begin(), file.end()));
}

} // namespace TarnFramework
