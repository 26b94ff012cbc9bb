/*
 * Sets up the headless benchmark process, starts the engine on the OpenGL device, and builds and
 * uploads the soft-disc test texture. It also reads back the engine's last frame, gives the floor
 * a projection that matches the engine's own, compares two pictures and takes medians of frame
 * times. A run calls PrepareHeadlessRun first and then StartBenchEngine, because the engine's
 * device must exist before textures are uploaded or the screen is read. Comparison collects the
 * two sides' frame costs as pairs and reduces each series to its median.
 */
#include "BenchSupport.h"

#include "platform/GraphicsDevice.h"
#include "platform/gl/GLDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>

void PrepareHeadlessRun()
{
    // Raises glibc's trim threshold to 256 MiB, so freed memory at the top of the heap stays
    // mapped as long as it is below that size.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // The last argument is 0, so a value already set in the environment takes precedence over
    // these defaults.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

OAK* StartBenchEngine(const char* name, int width, int height, platform::GraphicsDevice*& device)
{
    // The lambda captures the caller's pointer by reference, so device is filled in only when the
    // engine calls the factory, and the referenced pointer must still exist at that time.
    platform::SetGraphicsDeviceFactory(
        [&device]
        {
            auto glDevice = std::make_unique<platform::GLDevice>();
            device = glDevice.get();
            return std::unique_ptr<platform::GraphicsDevice>(std::move(glDevice));
        });
    const std::string log = (std::filesystem::temp_directory_path() / (std::string(name) + ".log")).string();
    OAK* oak = oakCreate(OAK_VERSION);
    oak->System_SetState(OAK_LOGFILE, log.c_str());
    oak->System_SetState(OAK_WINDOWED, true);
    oak->System_SetState(OAK_USESOUND, false);
    oak->System_SetState(OAK_SCREENWIDTH, width);
    oak->System_SetState(OAK_SCREENHEIGHT, height);
    oak->System_SetState(OAK_FPS, OAKFPS_UNLIMITED);
    if (oak->System_Initiate())
        return oak;
    // The error message is read before Shutdown and Release, while the engine object still exists.
    std::fprintf(stderr, "%s: %s\n", name, oak->System_GetErrorMessage());
    oak->System_Shutdown();
    oak->Release();
    return nullptr;
}

std::vector<std::uint32_t> SoftDisc(int size)
{
    std::vector<std::uint32_t> texels(static_cast<std::size_t>(size) * size);
    // With size 32, centre is 15.5 and radius 16. Texel (15, 15) gets alpha 1 - 0.5/256, which is
    // about 254/255, and corner texel (0, 0) gets 1 - 480.5/256, which clamps to 0.
    const float centre = static_cast<float>(size - 1) / 2;
    const float radius = static_cast<float>(size) / 2;
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx)
        {
            const float dx = static_cast<float>(tx) - centre;
            const float dy = static_cast<float>(ty) - centre;
            const float alpha = std::clamp(1.0f - (dx * dx + dy * dy) / (radius * radius), 0.0f, 1.0f);
            texels[static_cast<std::size_t>(ty) * size + tx] =
                ARGB(static_cast<int>(alpha * 255), 255, 200 - tx * 4, 100 + ty * 4);
        }
    return texels;
}

HTEXTURE UploadTexture(OAK* oak, const std::vector<std::uint32_t>& texels, int size)
{
    const HTEXTURE texture = oak->Texture_Create(size, size);
    // The texture is locked only if it was created, so either failure returns 0.
    DWORD* locked = texture ? oak->Texture_Lock(texture, false) : nullptr;
    if (locked == nullptr)
        return 0;
    // Each row starts at the texture's reported width rather than at size, so anything past size
    // in a locked row is left as it was.
    const int pitch = oak->Texture_GetWidth(texture);
    for (int y = 0; y < size; ++y)
        std::copy_n(texels.begin() + static_cast<std::ptrdiff_t>(y) * size, size, locked + y * pitch);
    oak->Texture_Unlock(texture);
    return texture;
}

std::vector<std::uint32_t> ReadScreen(platform::GraphicsDevice* device, int width, int height)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // On failure the zero-filled buffer is still returned, so a comparison against it counts the
    // whole picture as different.
    if (!device->ReadTarget(0, 0, 0, width, height, pixels.data(), width))
        std::fprintf(stderr, "cannot read the screen: %s\n", device->LastError().c_str());
    return pixels;
}

bool StartFloor(FloorRenderer& floor, int width, int height, int maxSprites, const std::vector<std::uint32_t>& texels,
                int textureSize)
{
    const platform::Matrix engine =
        platform::Matrix::Scaling(1.0f, -1.0f, 1.0f) *
        platform::Matrix::Translation(-0.5f, static_cast<float>(height) + 0.5f, 0.0f) *
        platform::Matrix::OrthoOffCenter(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), 0.0f, 1.0f);
    // Clip space spans 2 units across the screen, so a shift of 1/width is half a pixel. At width
    // 1024 that is 1/1024 in clip space, which is 0.5 px.
    const platform::Matrix halfPixel{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.0f / width, -1.0f / height, 0, 1}};
    return floor.Start(width, height, (engine * halfPixel).m, maxSprites, texels.data(), textureSize);
}

PictureDifference ComparePictures(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    PictureDifference difference;
    if (a.size() != b.size())
    {
        // When the sizes differ, every pixel of the larger picture counts as different and the
        // largest difference is set to the full 255.
        difference.pixels = static_cast<long>(std::max(a.size(), b.size()));
        difference.largest = 255;
        return difference;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] == b[i])
            continue;
        ++difference.pixels;
        // All four bytes are compared, alpha included. For example, 0xFF203040 against 0xFF203045
        // adds one pixel with a largest difference of 5.
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int channelA = static_cast<int>((a[i] >> shift) & 0xFF);
            const int channelB = static_cast<int>((b[i] >> shift) & 0xFF);
            difference.largest = std::max(difference.largest, std::abs(channelA - channelB));
        }
    }
    return difference;
}

// Takes its argument by value, so sorting leaves the caller's series untouched. The input needs at
// least one value. For an even count it takes the upper middle value, so four values give the
// third smallest.
double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Comparison::Comparison(int frames)
{
    // Reserving capacity for frames values means Add does not reallocate while frames are being
    // taken, as long as no more than frames pairs are added.
    for (std::vector<double>* series : {&m_engineWall, &m_otherWall, &m_engineCpu, &m_otherCpu})
        series->reserve(static_cast<std::size_t>(frames));
}

void Comparison::Add(const FrameCost& engine, const FrameCost& other)
{
    m_engineWall.push_back(engine.wallMs);
    m_otherWall.push_back(other.wallMs);
    m_engineCpu.push_back(engine.cpuMs);
    m_otherCpu.push_back(other.cpuMs);
}

double Comparison::EngineMs() const
{
    return MedianOf(m_engineWall);
}

double Comparison::OtherMs() const
{
    return MedianOf(m_otherWall);
}

double Comparison::Ratio() const
{
    // This is a ratio of medians, not a median of per-frame ratios. A result above 1 means the
    // engine's median frame took longer.
    return EngineMs() / OtherMs();
}

double Comparison::CpuRatio() const
{
    return MedianOf(m_engineCpu) / MedianOf(m_otherCpu);
}
