#pragma once

#include "engine/OAK.h"
#include "engine/OAK_Impl.h"
#include "platform/GraphicsDevice.h"
#include "platform/Paths.h"
#include "platform/Platform.h"
#include "tests/support/FakePlatform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Engine tests run on the fake platform and a graphics device that draws nothing, so the loop, the window
// procedure and the input queue can be driven frame by frame.

namespace engine_test
{

class NullGraphicsDevice final : public platform::GraphicsDevice
{
public:
    bool Create(int, int, bool, int vertexCapacity) override
    {
        m_vertices.assign(static_cast<std::size_t>(vertexCapacity) * platform::kVertexStride, 0);
        return true;
    }
    void Destroy() override {}
    bool Reset(int, int, bool) override { return true; }
    platform::DeviceInfo Info() const override
    {
        platform::DeviceInfo info{};
        info.textureStages = 2;
        info.maxTextureSize = 4096;
        return info;
    }
    std::string LastError() const override { return {}; }
    platform::TextureId CreateTexture(int, int, bool) override { return ++m_nextId; }
    void DeleteTexture(platform::TextureId) override {}
    bool TextureSize(platform::TextureId, int& width, int& height) const override
    {
        width = height = 1;
        return true;
    }
    bool WriteTexture(platform::TextureId, int, int, int, int, const std::uint32_t*, int) override { return true; }
    bool ReadTexture(platform::TextureId, int, int, int, int, std::uint32_t*, int) override { return true; }
    platform::TargetId CreateTarget(int, int, bool) override { return ++m_nextId; }
    bool RecreateTarget(platform::TargetId) override { return true; }
    void DeleteTarget(platform::TargetId) override {}
    platform::TextureId TargetTexture(platform::TargetId target) const override { return target; }
    bool TargetHasDepth(platform::TargetId) const override { return false; }
    bool ReadTarget(platform::TargetId, int, int, int, int, std::uint32_t*, int) override { return true; }
    bool SetRenderTarget(platform::TargetId) override { return true; }
    void Clear(std::uint32_t, bool) override {}
    void SetViewport(int, int, int, int) override {}
    void SetProjection(const platform::Matrix&) override {}
    void SetView(const platform::Matrix&) override {}
    void SetBlendFactors(platform::BlendFactor, platform::BlendFactor) override {}
    void SetDepthTest(bool) override {}
    void SetDepthWrite(bool) override {}
    void SetColorOp(platform::ColorOp) override {}
    void SetTexture(int, platform::TextureId) override {}
    void SetTextureFilter(bool) override {}
    void SetTextureClamp(bool) override {}
    void SetStage1Transform(float, float, float, float) override {}
    void* Vertices() override { return m_vertices.data(); }
    void Draw(platform::Primitive, int) override {}
    void Finish() override {}
    void SetWindowSize(int, int) override {}
    void Present() override {}

private:
    std::vector<unsigned char> m_vertices;
    std::uint32_t m_nextId = 0;
};

//! oakCallback is a plain function pointer: the tests' callbacks go through these hooks.
struct Hooks
{
    std::function<bool()> frame, render, focusLost, focusGain, exit, beforeToggle, afterToggle;
};
inline Hooks& CurrentHooks()
{
    static Hooks hooks;
    return hooks;
}
inline bool CallHook(const std::function<bool()>& hook)
{
    return hook ? hook() : false;
}
inline bool FrameHook()
{
    return CallHook(CurrentHooks().frame);
}
inline bool RenderHook()
{
    return CallHook(CurrentHooks().render);
}
inline bool FocusLostHook()
{
    return CallHook(CurrentHooks().focusLost);
}
inline bool FocusGainHook()
{
    return CallHook(CurrentHooks().focusGain);
}
inline bool ExitHook()
{
    return CallHook(CurrentHooks().exit);
}
inline bool BeforeToggleHook()
{
    return CallHook(CurrentHooks().beforeToggle);
}
inline bool AfterToggleHook()
{
    return CallHook(CurrentHooks().afterToggle);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& data)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CurrentHooks() = Hooks();
        platform::SetPlatform(&fake);
        platform::SetGraphicsDeviceFactory([] { return std::make_unique<NullGraphicsDevice>(); });
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("oak_engine_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
               info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        logPath = (dir / "app.log").string();
        oak = oakCreate(OAK_VERSION);
        ASSERT_NE(oak, nullptr);
        oak->System_SetState(OAK_LOGFILE, logPath.c_str());
        oak->System_SetState(OAK_USESOUND, false);
    }

    void TearDown() override
    {
        oak->Release();
        ASSERT_EQ(OAK_Impl::Interface(), nullptr) << "a test kept a reference";
        platform::SetGraphicsDeviceFactory(nullptr);
        platform::SetPlatform(nullptr);
        CurrentHooks() = Hooks();
        std::filesystem::remove_all(dir);
    }

    //! Windowed 800 x 600 with the frame and render hooks installed.
    void Initiate()
    {
        oak->System_SetState(OAK_WINDOWED, true);
        oak->System_SetState(OAK_FRAMEFUNC, &FrameHook);
        oak->System_SetState(OAK_RENDERFUNC, &RenderHook);
        ASSERT_TRUE(oak->System_Initiate()) << oak->System_GetErrorMessage();
    }

    //! Runs System_Start until the frame hook has run frames times; each frame calls perFrame(index) first.
    void RunFrames(int frames, const std::function<void(int)>& perFrame = nullptr)
    {
        int count = 0;
        CurrentHooks().frame = [&]
        {
            if (perFrame)
                perFrame(count);
            return ++count >= frames;
        };
        EXPECT_TRUE(oak->System_Start());
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    testing_support::FakePlatform fake;
    OAK* oak = nullptr;
    std::filesystem::path dir;
    std::string logPath;
};

} // namespace engine_test
