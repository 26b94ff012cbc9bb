#include "tests/framework/bellwright/AppTestSupport.h"

#include "platform/audio/Audio.h"
#include "tests/engine/NullGraphicsDevice.h"
#include "tests/support/SharedTestEngine.h"

#include <filesystem>
#include <memory>

#include <unistd.h>

namespace app_test
{

void AppTest::SetUp()
{
    char pattern[] = "/tmp/oak_app_XXXXXX";
    m_root = ::mkdtemp(pattern);
    save = m_root + "/";
    // The engine is one per process: an application starts its own, on its own device.
    testing_support::ReleaseSharedTestEngine();
    platform::SetPlatform(&fake);
    platform::SetGraphicsDeviceFactory([] { return std::make_unique<engine_test::NullGraphicsDevice>(); });
    platform::audio::SetAudioBackend(platform::audio::AudioBackend::Virtual);
}

void AppTest::TearDown()
{
    platform::SetGraphicsDeviceFactory(nullptr);
    platform::SetPlatform(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

} // namespace app_test
