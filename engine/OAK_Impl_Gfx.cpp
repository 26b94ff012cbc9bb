/*
 * Creates, resets and releases the graphics device and runs scenes on it. GfxInit creates the
 * device, requires two texture stages, picks pixel formats from the display modes and calls
 * InitLost. InitLost reapplies every piece of device state the batcher caches and marks the blend
 * mode unknown. GfxRestore resets the device and repeats the same setup. Gfx_BeginScene sets the
 * render target and fetches the vertex pointer whose presence means a scene is open. Gfx_EndScene
 * flushes, waits for the device, and presents only for the screen target.
 */
#include "engine/OAK_Impl.h"

#include "platform/Paths.h"
#include "platform/Platform.h"
#include "platform/image/Image.h"

#include <cstddef>
#include <string>

// ---- Device creation, reset and release ----

namespace
{

// Vertex arrays are copied into the device buffer byte for byte, so the struct size and the
// offsets of col, tx and tx2 must equal the device layout.
static_assert(sizeof(oakVertex) == platform::kVertexStride, "oakVertex must match the device's vertex layout");
static_assert(offsetof(oakVertex, col) == 12 && offsetof(oakVertex, tx) == 16 && offsetof(oakVertex, tx2) == 24,
              "oakVertex must match the device's vertex layout");

} // namespace

// ChooseFormats treats a higher enum value as the better format. It treats anything above A1R5G5B5
// as needing more than 16 bits and X8R8G8B8 or above as 32 bits.
int OAK_Impl::FormatRank(PixelFormat format)
{
    return static_cast<int>(format);
}

const char* OAK_Impl::FormatName(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::R5G6B5:
        return "R5G6B5";
    case PixelFormat::X1R5G5B5:
        return "X1R5G5B5";
    case PixelFormat::A1R5G5B5:
        return "A1R5G5B5";
    case PixelFormat::X8R8G8B8:
        return "X8R8G8B8";
    case PixelFormat::A8R8G8B8:
        return "A8R8G8B8";
    case PixelFormat::Unknown:
        break;
    }
    return "UNKNOWN";
}

// Maps a display depth in bits to its pixel format. Unlisted depths give Unknown, which callers
// treat as unusable.
OAK_Impl::PixelFormat OAK_Impl::FormatOfDepth(int bitsPerPixel)
{
    switch (bitsPerPixel)
    {
    case 32:
    case 24:
        return PixelFormat::X8R8G8B8; // a 24-bit desktop counts as 32 bits
    case 16:
        return PixelFormat::R5G6B5;
    case 15:
        return PixelFormat::X1R5G5B5;
    default:
        return PixelFormat::Unknown;
    }
}

// Picks the windowed format from the desktop depth. It picks the full-screen format as the best
// one among modes of exactly the screen size, limited to 16-bit formats when m_screenBPP is 16.
// Each failure posts an error but aborts only when it hits the active mode: an unknown desktop
// depth in windowed mode, or no full-screen mode in full screen.
bool OAK_Impl::ChooseFormats()
{
    platform::Platform& system = platform::GetPlatform();
    const platform::DisplayMode desktop = system.DesktopMode();
    m_windowedFormat = FormatOfDepth(desktop.bitsPerPixel);
    if (m_windowedFormat == PixelFormat::Unknown)
    {
        PostError("Can't determine desktop video mode");
        if (m_windowed)
            return false;
    }

    // Full screen shows the back buffer scaled on the desktop, so the desktop mode itself qualifies when it is
    // at least the screen size, beside the modes of exactly that size.
    std::vector<platform::DisplayMode> modes = system.DisplayModes();
    if (desktop.width >= m_screenWidth && desktop.height >= m_screenHeight)
        modes.push_back({m_screenWidth, m_screenHeight, desktop.bitsPerPixel});
    m_fullscreenFormat = PixelFormat::Unknown;
    for (const platform::DisplayMode& mode : modes)
    {
        if (mode.width != m_screenWidth || mode.height != m_screenHeight)
            continue;
        const PixelFormat format = FormatOfDepth(mode.bitsPerPixel);
        if (m_screenBPP == 16 && FormatRank(format) > FormatRank(PixelFormat::A1R5G5B5))
            continue;
        if (FormatRank(format) > FormatRank(m_fullscreenFormat))
            m_fullscreenFormat = format;
    }
    if (m_fullscreenFormat == PixelFormat::Unknown)
    {
        PostError("Can't find appropriate full screen video mode");
        if (!m_windowed)
            return false;
    }
    const PixelFormat active = m_windowed ? m_windowedFormat : m_fullscreenFormat;
    m_screenBPP = FormatRank(active) >= FormatRank(PixelFormat::X8R8G8B8) ? 32 : 16;
    return true;
}

// Device info is logged and published before the checks. Two texture stages are required, and
// formats are chosen before any state is set. Every failure after creation calls GfxDone to tear
// down what was built.
bool OAK_Impl::GfxInit()
{
    m_device = platform::MakeGraphicsDevice();
    if (!m_device->Create(m_screenWidth, m_screenHeight, m_zBuffer, VERTEX_BUFFER_SIZE))
    {
        System_Log("Failed to create the graphics device: %s", m_device->LastError().c_str());
        m_device.reset();
        PostError("Can't create D3D device");
        return false;
    }
    const platform::DeviceInfo info = m_device->Info();
    int version[4];
    platform::DriverVersionNumbers(info.version, version);
    System_Log("D3D Driver: %s", info.vendor.c_str());
    System_Log("Description: %s", info.renderer.c_str());
    System_Log("Version: %d.%d.%d.%d", version[0], version[1], version[2], version[3]);
    System_Log("MaxSimultaneousTextures: %d", info.textureStages);
    platform::SetCurrentDeviceInfo(info);
    if (info.textureStages < 2)
    {
        PostError("Single pass multitexturing not supported");
        GfxDone();
        return false;
    }
    if (!ChooseFormats())
    {
        GfxDone();
        return false;
    }
    platform::GetPlatform().SetVSync(m_fpsSetting == OAKFPS_VSYNC);
    System_Log("Mode: %d x %d x %s\n", m_screenWidth, m_screenHeight, FormatName(m_fullscreenFormat));

    // No scene is open and no texture records exist yet. Projection and view are built here so
    // that InitLost can push them to the device.
    m_vertArray = nullptr;
    m_textures.clear();
    SetProjectionMatrix(m_screenWidth, m_screenHeight);
    m_viewMatrix = platform::Matrix::Identity();
    if (!InitLost())
    {
        GfxDone();
        return false;
    }
    Gfx_Clear(0);
    return true;
}

// Re-creates the render targets, then reapplies the cached device state. It resets the batch to
// empty quads with blend mode -1, so the next SetBlendMode applies everything. Target failures are
// only logged and the result is always true. The current target becomes the screen, 0.
bool OAK_Impl::InitLost()
{
    for (HTARGET target : m_targets)
        if (!m_device->RecreateTarget(static_cast<platform::TargetId>(target)))
            System_Log("Failed to re-create render target after a device reset: %s", m_device->LastError().c_str());
    m_curTarget = 0;
    m_device->SetDepthTest(m_device->TargetHasDepth(0));
    m_device->SetBlendFactors(platform::BlendFactor::SrcAlpha, platform::BlendFactor::InvSrcAlpha);
    m_device->SetTextureFilter(m_textureFilter);
    m_device->SetTextureClamp(m_textureClamp);

    m_prim = 0;
    m_curPrimType = OAKPRIM_QUADS;
    m_curBlendMode = -1;
    m_curTexture = m_curTexture2 = 0;
    m_device->SetTexture(0, 0);
    m_device->SetTexture(1, 0);
    m_stage1 = Stage1Transform{};
    m_device->SetStage1Transform(1.0f, 1.0f, 0.0f, 0.0f);
    m_device->SetView(m_viewMatrix);
    m_device->SetProjection(m_projMatrix);
    return true;
}

// Closes any open scene before the reset, since RenderBatch(true) clears the vertex pointer. It
// then rebuilds the screen projection and an identity view and reapplies state. The result is the
// user's restore callback's result, or true when there is none.
bool OAK_Impl::GfxRestore()
{
    if (!m_device)
        return false;
    if (m_vertArray)
        RenderBatch(true);
    if (!m_device->Reset(m_screenWidth, m_screenHeight, m_zBuffer))
    {
        PostError(m_device->LastError());
        return false;
    }
    const PixelFormat active = m_windowed ? m_windowedFormat : m_fullscreenFormat;
    m_screenBPP = FormatRank(active) >= FormatRank(PixelFormat::X8R8G8B8) ? 32 : 16;
    SetProjectionMatrix(m_screenWidth, m_screenHeight);
    m_viewMatrix = platform::Matrix::Identity();
    if (!InitLost())
        return false;
    return m_gfxRestoreFunc ? m_gfxRestoreFunc() : true;
}

// Tears down in order: closes the scene, drops the texture records, deletes the render targets,
// then destroys the device. Because m_device is reset at the end, a second call returns at once.
void OAK_Impl::GfxDone()
{
    if (!m_device)
        return;
    m_vertArray = nullptr;
    ReleaseTextureRecords();
    for (HTARGET target : m_targets)
        m_device->DeleteTarget(static_cast<platform::TargetId>(target));
    m_targets.clear();
    m_curTarget = 0;
    m_device->Destroy();
    m_device.reset();
}

bool OAK_Impl::GfxSceneOpen() const
{
    return m_vertArray != nullptr;
}

// Flushes before changing filter and clamp, so the queued primitives are drawn with the old
// settings.
void OAK_Impl::GfxApplyTextureStates()
{
    if (!m_device)
        return;
    if (m_vertArray)
        RenderBatch(false);
    m_device->SetTextureFilter(m_textureFilter);
    m_device->SetTextureClamp(m_textureClamp);
}

// ---- Scenes ----

void OAK_Impl::TargetSize(HTARGET target, int& width, int& height) const
{
    // Target 0 is the screen and takes the screen size; other targets take the size of their
    // texture.
    width = m_screenWidth;
    height = m_screenHeight;
    if (target)
        m_device->TextureSize(m_device->TargetTexture(static_cast<platform::TargetId>(target)), width, height);
}

// Fails when a scene is already open. A change of target sets depth testing by whether the new
// target has depth, resizes the projection to it and resets the view to identity. A transform or
// clipping rectangle therefore does not carry over to another target.
bool OAK_Impl::Gfx_BeginScene(HTARGET target)
{
    if (!m_device)
        return false;
    if (m_vertArray)
    {
        PostError("Gfx_BeginScene: Scene is already being rendered");
        return false;
    }
    if (target == 0)
    {
        // The device draws the frame straight into the window when the window shows it unscaled.
        int width = 0, height = 0;
        platform::GetPlatform().DrawableSize(width, height);
        m_device->SetWindowSize(width, height);
    }
    // When the target is unchanged, the projection and view set by the last clipping or transform
    // call stay in force.
    if (target != m_curTarget)
    {
        if (!m_device->SetRenderTarget(static_cast<platform::TargetId>(target)))
        {
            PostError("Gfx_BeginScene: Can't set render target");
            return false;
        }
        m_device->SetDepthTest(m_device->TargetHasDepth(static_cast<platform::TargetId>(target)));
        int width = 0, height = 0;
        TargetSize(target, width, height);
        SetProjectionMatrix(width, height);
        m_device->SetProjection(m_projMatrix);
        m_viewMatrix = platform::Matrix::Identity();
        m_device->SetView(m_viewMatrix);
        m_curTarget = target;
    }
    m_vertArray = static_cast<oakVertex*>(m_device->Vertices());
    return true;
}

// Flushes and clears the vertex pointer, which closes the scene. It presents and swaps buffers
// only when drawing to the screen.
void OAK_Impl::Gfx_EndScene()
{
    if (!m_vertArray)
        return;
    RenderBatch(true);
    // Waiting for the frame here keeps the latency at one frame: nothing queues up ahead of the display.
    m_device->Finish();
    if (m_curTarget == 0)
    {
        m_device->Present();
        platform::GetPlatform().SwapBuffers();
    }
}

// Depth is cleared along with colour only when the current target has a depth buffer.
void OAK_Impl::Gfx_Clear(DWORD color)
{
    if (m_device)
        m_device->Clear(color, m_device->TargetHasDepth(static_cast<platform::TargetId>(m_curTarget)));
}

// Reads back the screen target at screen size with a row stride of m_screenWidth pixels. It
// encodes the result as BMP and writes it atomically. Either failure is logged and leaves no file
// written.
void OAK_Impl::SaveSnapshot(const std::string& path)
{
    if (!m_device)
        return;
    platform::Image image;
    image.width = m_screenWidth;
    image.height = m_screenHeight;
    image.pixels.resize(static_cast<std::size_t>(m_screenWidth) * m_screenHeight);
    if (!m_device->ReadTarget(0, 0, 0, m_screenWidth, m_screenHeight, image.pixels.data(), m_screenWidth))
    {
        System_Log("Failed to save snapshot %s: %s", path.c_str(), m_device->LastError().c_str());
        return;
    }
    const std::vector<unsigned char> file = platform::EncodeBmp(image);
    if (!platform::WriteFileAtomically(path, std::string(file.begin(), file.end())))
        System_Log("Failed to save snapshot %s: cannot write the file", path.c_str());
}
