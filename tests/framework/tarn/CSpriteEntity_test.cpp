/*
 * Checks how sprite entities draw through the entity manager onto the real OpenGL device, by
 * reading back pixels after each frame. The fixture cuts every test sprite from one 8 x 8 white
 * texture, tints it, puts its hot spot at the centre and gives it by reference to a new entity
 * that has joined the manager. The tests cover tint and opacity, and the position, scale and angle
 * a child takes from its parent. They also cover layer and Z order, hiding, who owns the sprite,
 * and building sprites from the resource manager's textures.
 */
#include "framework/tarn/CSpriteEntity.h"

#include "tests/framework/tarn/EntityPixelTest.h"
#include "engine/oakResourceManager.h"
#include "engine/oakSprite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include "tests/support/TestPaths.h"

namespace
{

using entity_test::EntityPixelTest;
using pixel_test::Near;
using TarnFramework::CEntity;
using TarnFramework::CSpriteEntity;

// Full path of a named fixture file kept with these tests.
std::string TarnFixture(const std::string& name)
{
    return TestFixture("framework/tarn", name);
}

class SpriteEntityTest : public EntityPixelTest
{
protected:
    void SetUp() override
    {
        EntityPixelTest::SetUp();
        white = MakeTexture(8, 8, [](int, int) { return 0xFFFFFFFF; });
    }

    void TearDown() override
    {
        // The sprites are released before the texture they are cut from is freed.
        sprites.clear();
        oak->Texture_Free(white);
        EntityPixelTest::TearDown();
    }

    //! An entity drawing an 8 x 8 white sprite in colour, hot spot at the centre, at (x, y).
    CSpriteEntity* Square(DWORD colour, float x, float y)
    {
        sprites.push_back(std::make_unique<oakSprite>(white, 0.0f, 0.0f, 8.0f, 8.0f));
        sprites.back()->SetHotSpot(4.0f, 4.0f);
        sprites.back()->SetColor(colour);
        auto* e = Add(new CSpriteEntity());
        e->SetSpriteRef(sprites.back().get());
        e->SetXY(x, y);
        return e;
    }

    HTEXTURE white = 0;
    std::vector<std::unique_ptr<oakSprite>> sprites; //!< outlive the entities that draw them by reference
};

struct STintCase
{
    DWORD colour;
    float opacity;
    DWORD expected; //!< over black
};

TEST_F(SpriteEntityTest, DrawsTheTintWithItsAlphaTimesTheScreenOpacity)
{
    // Worked example: alpha 0x80 is about 0.5, and times opacity 0.5 gives about 0.25 of red 0xFF
    // over black, so 0x40. At opacity 1 the result is 0x80, and opacity 0 leaves the black
    // background.
    const STintCase cases[] = {
        {0x80FF0000, 0.5f, 0xFF400000},
        {0x80FF0000, 1.0f, 0xFF800000},
        {0xFF00FF00, 0.0f, 0xFF000000},
    };
    for (const STintCase& c : cases)
    {
        SCOPED_TRACE(c.opacity);
        CSpriteEntity* e = Square(c.colour, 20.0f, 20.0f);
        CEntity* parent = Add(new CEntity());
        e->AttachTo(parent);
        // The opacity is set on the parent, so the pixel shows the child's screen opacity rather
        // than its own.
        parent->SetOpacity(c.opacity);
        DrawEntities();
        EXPECT_TRUE(Near(Pixel(20, 20), c.expected)) << std::hex << Pixel(20, 20);
        EXPECT_EQ(e->GetSprite()->GetColor(), c.colour) << "the restore colour is put back";
        parent->Destroy();
        // The Update lets the manager act on the Destroy before the next case adds its entities at
        // the same point.
        manager->Update(0.0f);
    }
}

TEST_F(SpriteEntityTest, DrawsAtTheScreenPositionScaleAndAngleAboutTheHotSpot)
{
    CEntity* parent = Add(new CEntity());
    parent->SetXY(100.0f, 100.0f);
    parent->SetScaleX(2.0f);
    // The screen position is the parent's (100, 100) plus the child's (10, 20) scaled by the
    // parent's (2, 1), so (120, 120). The screen scale is (2, 3).
    CSpriteEntity* e = Square(0xFFFFFFFF, 10.0f, 20.0f);
    e->AttachTo(parent);
    e->SetScaleY(3.0f);
    DrawEntities();
    // 8 x 8 scaled to 16 x 24 around (120, 120)
    EXPECT_EQ(Pixel(113, 109), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(126, 131), 0xFFFFFFFF);
    // The square covers x 112 to 128 and y 108 to 132, so these two points lie just left of it and
    // just above it.
    EXPECT_EQ(Pixel(110, 120), kBackground);
    EXPECT_EQ(Pixel(120, 106), kBackground);

    parent->SetAngle(3.14159265f / 2.0f);
    DrawEntities();
    // The parent's quarter turn moves the child to (80, 120) and turns its 16 x 24 drawing to 24 x 16.
    EXPECT_EQ(Pixel(69, 113), 0xFFFFFFFF);
    EXPECT_EQ(Pixel(91, 127), 0xFFFFFFFF);
    // The turned square covers x 68 to 92 and y 112 to 128, so these two points lie just above it
    // and just right of it.
    EXPECT_EQ(Pixel(80, 110), kBackground);
    EXPECT_EQ(Pixel(95, 120), kBackground);
}

TEST_F(SpriteEntityTest, AnEntityScaledToZeroDrawsNothing)
{
    CSpriteEntity* e = Square(0xFFFFFFFF, 50.0f, 50.0f);
    e->SetScaleY(0.0f);
    DrawEntities();
    // A zero scale on one axis alone is enough to hide the whole square.
    EXPECT_EQ(Pixel(50, 50), kBackground);
}

TEST_F(SpriteEntityTest, RenderOrderFollowsLayerThenScreenZ)
{
    CSpriteEntity* red = Square(0xFFFF0000, 40.0f, 40.0f);
    CSpriteEntity* green = Square(0xFF00FF00, 40.0f, 40.0f);
    red->SetLayer(2.0f);
    // Red ends on top although green has the higher Z, so the layer is compared before Z, and the
    // entity drawn later owns the pixel.
    green->SetLayer(1.0f);
    green->SetZ(5.0f);
    DrawEntities();
    EXPECT_EQ(Pixel(40, 40), 0xFFFF0000);
    // In the same layer, green's Z of 5 puts it over red, and at Z -1 it falls under red again.
    green->SetLayer(2.0f);
    DrawEntities();
    EXPECT_EQ(Pixel(40, 40), 0xFF00FF00);
    green->SetZ(-1.0f);
    DrawEntities();
    EXPECT_EQ(Pixel(40, 40), 0xFFFF0000);
    // A hidden entity is skipped, which leaves green visible.
    red->Hide();
    DrawEntities();
    EXPECT_EQ(Pixel(40, 40), 0xFF00FF00);
}

TEST_F(SpriteEntityTest, SpriteEntitiesAreNeverUpdatedAndLeaveReferencedSpritesAlive)
{
    CSpriteEntity* e = Square(0xFFFFFFFF, 0.0f, 0.0f);
    EXPECT_FALSE(e->IsActive());
    e->Destroy();
    manager->Update(0.0f);
    // Reading the sprite after the entity is destroyed shows that the entity did not delete a
    // sprite it only refers to.
    EXPECT_EQ(sprites.back()->GetWidth(), 8.0f) << "the caller's sprite outlives the entity";
}

TEST_F(SpriteEntityTest, CreatesSpritesFromTexturesOfTheResourceManager)
{
    auto* e = Add(new CSpriteEntity());
    // An empty texture name still yields a sprite, with no texture and a width of 1.
    e->CreateSpriteFromTexture("");
    EXPECT_EQ(e->GetSprite()->GetTexture(), 0u);
    EXPECT_EQ(e->GetSprite()->GetWidth(), 1.0f);

    e->CreateSprite("missing.png", 0.0f, 0.0f, 4.0f, 6.0f);
    // No resource manager is installed in EngineServices yet, so the texture stays 0.
    EXPECT_EQ(e->GetSprite()->GetTexture(), 0u) << "without a resource manager";

    oakResourceManager resources;
    // The resource manager lives on this test's stack; the fixture's TearDown sets the pointer
    // back to null.
    TarnFramework::EngineServices()->resourceManager = &resources;
    e->CreateSpriteFromTexture(TarnFixture("twoframes.png"));
    ASSERT_NE(e->GetSprite()->GetTexture(), 0u);
    // The whole 4 x 2 texture becomes the sprite, and its hot spot lands at the centre, (2, 1).
    EXPECT_EQ(e->GetSprite()->GetWidth(), 4.0f);
    EXPECT_EQ(e->GetSprite()->GetHeight(), 2.0f);
    float hotX = 0.0f, hotY = 0.0f;
    e->GetSprite()->GetHotSpot(&hotX, &hotY);
    EXPECT_EQ(hotX, 2.0f);
    EXPECT_EQ(hotY, 1.0f);

    // A 2 x 2 rectangle at x 2 gets a centred hot spot, so X is 1.
    e->CreateSprite(TarnFixture("twoframes.png"), 2.0f, 0.0f, 2.0f, 2.0f);
    e->GetSprite()->GetHotSpot(&hotX, &hotY);
    EXPECT_EQ(hotX, 1.0f);
    // Copying the entity's own sprite into itself must keep its 2 x 2 frame.
    e->SetSpriteCopy(*e->GetSprite());
    EXPECT_EQ(e->GetSprite()->GetWidth(), 2.0f);
    e->Destroy();
    manager->Update(0.0f);
}

} // namespace
