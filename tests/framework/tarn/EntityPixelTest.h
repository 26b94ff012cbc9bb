#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "tests/engine/oakPixelTest.h"
#include "tests/support/SharedTestEngine.h"

#include <memory>

// Entities drawn by the entity manager on the real OpenGL device, headless, with pixels read back.

namespace entity_test
{

class EntityPixelTest : public pixel_test::oakPixelTest
{
protected:
    //! The engine is one per process: these tests start it on a window of their own.
    static void SetUpTestSuite()
    {
        testing_support::ReleaseSharedTestEngine();
        pixel_test::oakPixelTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        pixel_test::oakPixelTest::SetUp();
        manager = std::make_unique<TarnFramework::CEntityManager>();
        TarnFramework::EngineServices()->entityManager = manager.get();
    }

    void TearDown() override
    {
        manager.reset();
        TarnFramework::EngineServices()->entityManager = nullptr;
        TarnFramework::EngineServices()->resourceManager = nullptr;
        pixel_test::oakPixelTest::TearDown();
    }

    //! Hands e to the manager and joins it.
    template <class T> T* Add(T* e)
    {
        manager->Add(e);
        manager->Update(0.0f);
        return e;
    }

    //! One frame of the entity manager's drawing.
    void DrawEntities()
    {
        Frame([this] { manager->Render(); });
    }

    std::unique_ptr<TarnFramework::CEntityManager> manager;
};

} // namespace entity_test
