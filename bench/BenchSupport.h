#pragma once

#include "FloorRenderer.h"
#include "FrameTimer.h"

#include "engine/OAK.h"
#include "platform/GraphicsDevice.h"

#include <cstdint>
#include <vector>

// What every benchmark shares: a headless set-up, allocation counting and the median frame.

//! Runs without a display or sound card and keeps llvmpipe's per-frame memory instead of returning it to the
//! system after every frame.
void PrepareHeadlessRun();

//! Counts the operator new calls of the calling thread while on; the software rasterizer's own threads allocate
//! as they please.
void SetCountingAllocations(bool on);
void ResetAllocationCount();
long AllocationCount();

double MedianOf(std::vector<double> values);

//! Frames of the engine alternating with frames of another side (the floor or a plain engine path), so load on
//! the machine hits both alike.
class Comparison
{
public:
    explicit Comparison(int frames);
    void Add(const FrameCost& engine, const FrameCost& other);
    double EngineMs() const; //!< median wall-clock frame
    double OtherMs() const;
    double Ratio() const;    //!< of the median wall-clock frames
    double CpuRatio() const; //!< of the median processor times

private:
    std::vector<double> m_engineWall, m_otherWall, m_engineCpu, m_otherCpu;
};

//! Starts the engine windowed at width x height on the OpenGL device, logging to "<name>.log" in the temporary
//! folder. Null, with the reason on stderr, when it cannot start; device then is undefined.
OAK* StartBenchEngine(const char* name, int width, int height, platform::GraphicsDevice*& device);

//! The colour every benchmark frame starts from.
constexpr std::uint32_t kBenchClearColor = 0xFF203040;

//! A size x size soft disc (ARGB, top row first) whose alpha falls from the centre, so blending does real work at
//! every pixel.
std::vector<std::uint32_t> SoftDisc(int size);
//! A texture of the engine holding the texels; 0 when it cannot be made.
HTEXTURE UploadTexture(OAK* oak, const std::vector<std::uint32_t>& texels, int size);
//! The frame the engine showed last, top row first.
std::vector<std::uint32_t> ReadScreen(platform::GraphicsDevice* device, int width, int height);
//! Opens the floor's width x height window for up to maxSprites sprites of the square texture. Its projection is
//! the matrix the engine's screen projection comes to on the device (a projection built for pixel centres at
//! integer coordinates, and the half-pixel shift that takes them back to pixel edges), built in the same steps, so
//! both pictures round alike: a textbook orthographic matrix differs in the last bit of its vertical offset on
//! heights that are not powers of two, which moves a few edges by a pixel row.
bool StartFloor(FloorRenderer& floor, int width, int height, int maxSprites, const std::vector<std::uint32_t>& texels,
                int textureSize);

//! How two pictures of one size differ: how many pixels differ at all, and the largest difference of one channel.
struct PictureDifference
{
    long pixels = 0;
    int largest = 0;
};
PictureDifference ComparePictures(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

//! One whole engine frame: scene begin, clear, draw(), scene end, and waiting for the device to finish (the
//! offscreen driver does not wait for the frame on its own).
template <typename Draw> FrameCost TimeFrame(OAK* oak, platform::GraphicsDevice* device, const Draw& draw)
{
    const FrameTimer timer;
    oak->Gfx_BeginScene();
    oak->Gfx_Clear(kBenchClearColor);
    draw();
    oak->Gfx_EndScene();
    device->Finish();
    return timer.Elapsed();
}
