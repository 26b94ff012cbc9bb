/*
 * Drives the engine's Gfx calls on RecordingGraphicsDevice and checks what that device recorded.
 * It records draw calls with their primitive counts, textures and primitive types, state changes
 * as text lines, the viewport, view and projection, presents, resets and target recreation. The
 * fixture swaps in a factory that builds the recording device and keeps a pointer to it in rec.
 * The tests cover batch limits, what flushes a batch, custom and standard blend modes, clipping,
 * the view transform, mode switches, and the lifetime and locking of textures and targets.
 */
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/RecordingGraphicsDevice.h"

#include <cmath>
#include <cstring>

// Batching and render states of the engine's Gfx operations, on the recording device.

namespace
{

using testing_support::RecordingGraphicsDevice;

// Counts calls of RestoreHook; SetUp zeroes it because the global outlives each test.
int g_restores = 0;
bool RestoreHook()
{
    ++g_restores;
    return true;
}

class GfxTest : public engine_test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Must follow EngineTest::SetUp, which installs the null device factory this one replaces.
        // rec is assigned only when the engine calls the factory during Initiate, so it stays null
        // before that.
        platform::SetGraphicsDeviceFactory(
            [this]
            {
                auto device = std::make_unique<RecordingGraphicsDevice>();
                rec = device.get();
                return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
            });
        g_restores = 0;
    }

    void InitiateAndBegin()
    {
        Initiate();
        ASSERT_TRUE(oak->Gfx_BeginScene(0));
        // Drops the state lines from start-up and BeginScene, so tests see only the states their
        // own calls cause.
        rec->states.clear();
    }

    // A 10 x 10 opaque white quad at the origin, with texture coordinates 0..1 on both stages. z
    // is left as oakQuad sets it.
    static oakQuad Quad(HTEXTURE tex, int blend = BLEND_DEFAULT, HTEXTURE tex2 = 0)
    {
        oakQuad quad;
        quad.tex = tex;
        quad.tex2 = tex2;
        quad.blend = blend;
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
        {
            quad.v[i].x = corners[i][0] * 10;
            quad.v[i].y = corners[i][1] * 10;
            quad.v[i].tx = quad.v[i].tx2 = corners[i][0];
            quad.v[i].ty = quad.v[i].ty2 = corners[i][1];
            quad.v[i].col = 0xFFFFFFFF;
        }
        return quad;
    }

    // One entry per device draw call, in order, holding the count each draw was given.
    std::vector<int> DrawCounts() const
    {
        std::vector<int> counts;
        for (const auto& draw : rec->draws)
            counts.push_back(draw.count);
        return counts;
    }

    RecordingGraphicsDevice* rec = nullptr; //!< owned by the engine while it is initiated
};

TEST_F(GfxTest, StartUpLogsTheDeviceAndTheMode)
{
    Initiate();
    const std::string log = engine_test::ReadFile(logPath);
    EXPECT_NE(log.find("D3D Driver: Recorder\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Description: Recording device\n"), std::string::npos);
    EXPECT_NE(log.find("Version: 1.2.3.0\n"), std::string::npos);
    EXPECT_NE(log.find("MaxSimultaneousTextures: 8\n"), std::string::npos);
    // Initiate sets windowed mode, and that mode's size and format show in the Mode line; the
    // engine then reports 32 bits per pixel.
    EXPECT_NE(log.find("Mode: 800 x 600 x X8R8G8B8\n"), std::string::npos);
    EXPECT_EQ(oak->System_GetState(OAK_SCREENBPP), 32);
}

// This factory does not set rec, so the test uses only the engine's return value and its error
// message.
TEST_F(GfxTest, SingleTextureStageRefusesToStart)
{
    platform::SetGraphicsDeviceFactory(
        []
        {
            auto device = std::make_unique<RecordingGraphicsDevice>();
            device->textureStages = 1;
            return std::unique_ptr<platform::GraphicsDevice>(std::move(device));
        });
    oak->System_SetState(OAK_WINDOWED, true);
    EXPECT_FALSE(oak->System_Initiate());
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Single pass multitexturing not supported");
}

// Trace: 1001 quads of a draw 1000 when the batch fills, leaving 1 pending. Each of the next four
// quads changes the texture, b, a, b, a, and flushes the single quad before it. EndScene draws the
// last one, giving 1000, 1, 1, 1, 1, 1, with draws[2] on b. Because the scene is on the screen,
// EndScene presents once.
TEST_F(GfxTest, QuadsBatchUntilTheBufferIsFullOrTheTextureChanges)
{
    InitiateAndBegin();
    const HTEXTURE a = oak->Texture_Create(4, 4);
    const HTEXTURE b = oak->Texture_Create(4, 4);
    const oakQuad qa = Quad(a), qb = Quad(b);
    for (int i = 0; i < 1001; ++i)
        oak->Gfx_RenderQuad(&qa);
    for (int i = 0; i < 4; ++i)
        oak->Gfx_RenderQuad(i % 2 ? &qa : &qb);
    oak->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int>{1000, 1, 1, 1, 1, 1}));
    EXPECT_EQ(rec->draws[0].texture0, a);
    EXPECT_EQ(rec->draws[2].texture0, b);
    EXPECT_EQ(rec->presents, 1);
}

// Trace: two plain quads batch into 2. The added blend flushes them and draws 1. The two triples
// share texture and blend and draw as 2 triangles. The line changes primitive and draws 1. Counts
// are primitives, not vertices.
TEST_F(GfxTest, BlendAndPrimitiveChangesFlushTheBatch)
{
    InitiateAndBegin();
    const HTEXTURE tex = oak->Texture_Create(4, 4);
    const oakQuad plain = Quad(tex), added = Quad(tex, BLEND_COLORADD | BLEND_ALPHABLEND);
    oakTriple triple{};
    triple.tex = tex;
    triple.blend = BLEND_DEFAULT;
    oak->Gfx_RenderQuad(&plain);
    oak->Gfx_RenderQuad(&plain);
    oak->Gfx_RenderQuad(&added);
    oak->Gfx_RenderTriple(&triple);
    oak->Gfx_RenderTriple(&triple);
    oak->Gfx_RenderLine(0, 0, 5, 5);
    oak->Gfx_EndScene();
    ASSERT_EQ(DrawCounts(), (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(rec->draws[2].primitive, platform::Primitive::Triangles);
    // A line after textured primitives unbinds the texture.
    EXPECT_EQ(rec->draws[3].primitive, platform::Primitive::Lines);
    EXPECT_EQ(rec->draws[3].texture0, 0u);
}

// The limits are 2000 lines and 1333 triples. Switching from lines to triples flushes the 1 line
// left over, and EndScene flushes the last triple.
TEST_F(GfxTest, LinesAndTriplesBatchUpToTheBufferSize)
{
    InitiateAndBegin();
    for (int i = 0; i < 2001; ++i)
        oak->Gfx_RenderLine(0, 0, 1, 1);
    oakTriple triple{};
    triple.blend = BLEND_DEFAULT;
    for (int i = 0; i < 1334; ++i)
        oak->Gfx_RenderTriple(&triple);
    oak->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2000, 1, 1333, 1}));
}

// With no BeginScene, render calls and StartBatch do nothing, and EndScene neither draws nor
// presents.
TEST_F(GfxTest, NothingIsDrawnOutsideAScene)
{
    Initiate();
    const oakQuad quad = Quad(0);
    oak->Gfx_RenderQuad(&quad);
    oak->Gfx_RenderLine(0, 0, 1, 1);
    int max = -1;
    EXPECT_EQ(oak->Gfx_StartBatch(OAKPRIM_QUADS, 0, 0, BLEND_DEFAULT, &max), nullptr);
    oak->Gfx_EndScene();
    EXPECT_TRUE(rec->draws.empty());
    EXPECT_EQ(rec->presents, 0);
}

// The failed second BeginScene keeps the open scene, so the later quad still draws in it.
TEST_F(GfxTest, SecondBeginSceneFailsAndLeavesTheSceneUsable)
{
    InitiateAndBegin();
    EXPECT_FALSE(oak->Gfx_BeginScene(0));
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Gfx_BeginScene: Scene is already being rendered");
    const oakQuad quad = Quad(0);
    oak->Gfx_RenderQuad(&quad);
    oak->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int>{1}));
}

// FinishBatch with more than max is refused and logged, and draws nothing; the type 7 call returns
// null. The single draw is the one-quad batch, and the x written through the returned pointer
// reaches the recorded vertices.
TEST_F(GfxTest, StartBatchReportsCapacityAndFinishBatchRefusesMore)
{
    InitiateAndBegin();
    const struct
    {
        int type;
        int max;
    } cases[] = {{OAKPRIM_QUADS, 1000}, {OAKPRIM_TRIPLES, 1333}, {OAKPRIM_LINES, 2000}};
    for (const auto& c : cases)
    {
        int max = 0;
        ASSERT_NE(oak->Gfx_StartBatch(c.type, 0, 0, BLEND_DEFAULT, &max), nullptr);
        EXPECT_EQ(max, c.max);
        oak->Gfx_FinishBatch(c.max + 1);
    }
    int max = 0;
    oakVertex* v = oak->Gfx_StartBatch(OAKPRIM_QUADS, 0, 0, BLEND_DEFAULT, &max);
    v[0].x = 42.0f;
    oak->Gfx_FinishBatch(1);
    EXPECT_EQ(oak->Gfx_StartBatch(7, 0, 0, BLEND_DEFAULT, &max), nullptr);
    oak->Gfx_EndScene();
    ASSERT_EQ(DrawCounts(), (std::vector<int>{1}));
    float x = 0.0f;
    std::memcpy(&x, rec->draws[0].vertices.data(), sizeof(x));
    EXPECT_EQ(x, 42.0f);
    EXPECT_NE(engine_test::ReadFile(logPath).find("Gfx_FinishBatch: 1001 primitives do not fit"), std::string::npos);
}

// The main texture stays the same, yet the second batch must bind mask2 on stage 1.
TEST_F(GfxTest, StartBatchRebindsTheSecondTextureWhenOnlyItChanged)
{
    InitiateAndBegin();
    const HTEXTURE tex = oak->Texture_Create(4, 4);
    const HTEXTURE mask1 = oak->Texture_Create(4, 4);
    const HTEXTURE mask2 = oak->Texture_Create(4, 4);
    int max = 0;
    oak->Gfx_StartBatch(OAKPRIM_QUADS, tex, mask1, BLEND_DEFAULT, &max);
    oak->Gfx_FinishBatch(1);
    oak->Gfx_StartBatch(OAKPRIM_QUADS, tex, mask2, BLEND_DEFAULT, &max);
    oak->Gfx_FinishBatch(1);
    oak->Gfx_EndScene();
    ASSERT_EQ(rec->draws.size(), 2u);
    EXPECT_EQ(rec->draws[0].texture1, mask1);
    EXPECT_EQ(rec->draws[1].texture1, mask2);
}

// The stage-1 transform scales 64 / 32 = 2. first and same match and batch as 2. moved changes the
// mask offset, so it starts a new batch of 1, with -0.25 in stage1[2].
TEST_F(GfxTest, QuadsWithAnotherSecondTextureTransformStartANewBatch)
{
    InitiateAndBegin();
    const HTEXTURE tex = oak->Texture_Create(64, 64);
    const HTEXTURE mask = oak->Texture_Create(32, 32);
    oakQuad first = Quad(tex, BLEND_DEFAULT, mask);
    oakQuad same = first;
    oakQuad moved = first;
    moved.tex2OffsetX = 0.25f;
    oak->Gfx_RenderQuad(&first);
    EXPECT_FLOAT_EQ(rec->stage1[0], 2.0f); // 64 texels of the texture over 32 of the mask
    oak->Gfx_RenderQuad(&same);
    oak->Gfx_RenderQuad(&moved);
    oak->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int>{2, 1}));
    EXPECT_FLOAT_EQ(rec->stage1[2], -0.25f);
}

// With several bits of one group set, the expected factor is the one listed first for that group.
// For example, 0x10 | 0x2000 | 0x4000 gives Zero Zero. BLEND_CUSTOM with no factor bits gives
// SrcAlpha InvSrcAlpha. A custom mode turns on neither z-writes nor additive colour.
TEST_F(GfxTest, CustomBlendTakesTheFirstFactorOfEachColumn)
{
    InitiateAndBegin();
    const struct
    {
        int blend;
        const char* expected;
    } cases[] = {
        {BLEND_CUSTOM, "blend SrcAlpha InvSrcAlpha"},
        {BLEND_CUSTOM | 0x20 | 0x8000, "blend One One"},
        {BLEND_CUSTOM | 0x10 | 0x2000 | 0x4000, "blend Zero Zero"},
        {BLEND_CUSTOM | 0x100 | 0x1000 | 0x80000 | 0x400000, "blend DestColor DestColor"},
        {BLEND_CUSTOM | 0x200 | 0x800000, "blend InvSrcAlpha InvDestColor"},
        {BLEND_CUSTOM | 0x400 | 0x10000, "blend DestAlpha SrcColor"},
    };
    const oakQuad base = Quad(0);
    for (const auto& c : cases)
    {
        const std::size_t from = rec->states.size();
        oakQuad quad = base;
        quad.blend = c.blend;
        oak->Gfx_RenderQuad(&quad);
        EXPECT_TRUE(rec->Recorded(c.expected, from)) << std::hex << c.blend;
        EXPECT_FALSE(rec->Recorded("zwrite on", from));
        EXPECT_FALSE(rec->Recorded("color add", from));
    }
    oak->Gfx_EndScene();
}

TEST_F(GfxTest, StandardModesSetOnlyWhatChangedAndNoCustomFactorSurvives)
{
    InitiateAndBegin();
    const struct
    {
        int blend;
        std::vector<std::string> expected;
    } steps[] = {
        {BLEND_DEFAULT, {}},
        {BLEND_COLORADD | BLEND_ALPHABLEND | BLEND_ZWRITE, {"zwrite on", "color add"}},
        {BLEND_COLORADD, {"blend SrcAlpha One", "zwrite off"}},
        // Bit 2 is set in the custom value too; the standard factors still come back.
        {BLEND_CUSTOM | BLEND_ALPHABLEND | 0x10 | 0x4000, {"blend Zero Zero"}},
        {BLEND_COLORADD | BLEND_ALPHABLEND, {"blend SrcAlpha InvSrcAlpha"}},
        {BLEND_CUSTOM | BLEND_COLORADD | BLEND_ZWRITE, {"blend SrcAlpha InvSrcAlpha"}},
        {BLEND_ZWRITE, {"blend SrcAlpha One", "zwrite on", "color modulate"}},
    };
    // The quad is reused, so each step's expected lines are only those that differ from the
    // previous step's mode; from marks where a step's lines begin.
    oakQuad quad = Quad(0);
    for (const auto& step : steps)
    {
        const std::size_t from = rec->states.size();
        quad.blend = step.blend;
        oak->Gfx_RenderQuad(&quad);
        for (const std::string& state : step.expected)
            EXPECT_TRUE(rec->Recorded(state, from)) << std::hex << step.blend << " " << state;
    }
    oak->Gfx_EndScene();
}

// The viewport is cut to the 800 x 600 target. For example, x -10 with width 100 becomes x 0,
// width 90, and 780 + 100 becomes width 20. A negative size, or a rectangle wholly outside, gives
// width and height 0. An all-zero rectangle gives the full target. The projection must stay finite
// even for a zero-size viewport.
TEST_F(GfxTest, ClippingCutsTheViewportToTheTarget)
{
    Initiate();
    const struct
    {
        int x, y, w, h;
        int expected[4];
    } cases[] = {
        {0, 0, 0, 0, {0, 0, 800, 600}},     {-10, 20, 100, 50, {0, 20, 90, 50}}, {780, 0, 100, 600, {780, 0, 20, 600}},
        {900, 10, 50, 50, {900, 10, 0, 0}}, {10, 10, -5, 20, {10, 10, 0, 0}},    {10, -30, 20, 20, {10, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        oak->Gfx_SetClipping(c.x, c.y, c.w, c.h);
        EXPECT_EQ(std::vector<int>(rec->viewport, rec->viewport + 4), std::vector<int>(c.expected, c.expected + 4))
            << c.x << "," << c.y << "," << c.w << "," << c.h;
        for (float m : rec->projection.m)
            EXPECT_TRUE(std::isfinite(m));
    }
}

// Each SetClipping and SetTransform draws the pending quad first, giving 1, 1, 1. The last
// SetTransform, with 0 as its final argument, leaves the identity view.
TEST_F(GfxTest, ClippingAndTransformDrawThePendingBatchFirst)
{
    InitiateAndBegin();
    const oakQuad quad = Quad(0);
    oak->Gfx_RenderQuad(&quad);
    oak->Gfx_SetClipping(0, 0, 10, 10);
    oak->Gfx_RenderQuad(&quad);
    oak->Gfx_SetTransform(1, 2, 3, 4, 0.5f, 2, 2);
    EXPECT_NE(rec->view.m[0], 1.0f);
    oak->Gfx_RenderQuad(&quad);
    oak->Gfx_SetTransform(1, 2, 3, 4, 0.5f, 2, 0);
    oak->Gfx_EndScene();
    EXPECT_EQ(DrawCounts(), (std::vector<int>{1, 1, 1}));
    const platform::Matrix identity = platform::Matrix::Identity();
    EXPECT_EQ(std::memcmp(rec->view.m, identity.m, sizeof(identity.m)), 0);
}

// Going to full screen resets the device once, recreates the target and calls the restore hook.
// The second switch, with target recreation made to fail, still calls the hook and logs the
// failure.
TEST_F(GfxTest, ModeSwitchRestoresTargetsAndCallsTheRestoreCallback)
{
    Initiate();
    oak->System_SetState(OAK_GFXRESTOREFUNC, &RestoreHook);
    const HTARGET target = oak->Target_Create(64, 32, true);
    ASSERT_NE(target, 0u);
    EXPECT_EQ(oak->Texture_GetWidth(oak->Target_GetTexture(target)), 64);
    oak->System_SetState(OAK_WINDOWED, false);
    EXPECT_EQ(rec->resets, 1);
    EXPECT_TRUE(rec->Recorded("recreate " + std::to_string(target)));
    EXPECT_EQ(g_restores, 1);

    rec->failResetTargets = true;
    oak->System_SetState(OAK_WINDOWED, true);
    EXPECT_EQ(g_restores, 2);
    EXPECT_NE(engine_test::ReadFile(logPath).find("Failed to re-create render target after a device reset"),
              std::string::npos);
}

// The target was made with depth, so its scene turns on the depth test and its clear includes
// depth. A target scene is not presented. Freeing the target twice, or freeing 0, is harmless, but
// a later BeginScene on the freed target fails.
TEST_F(GfxTest, BeginSceneOnATargetUsesItsSizeAndDepth)
{
    Initiate();
    const HTARGET target = oak->Target_Create(64, 32, true);
    ASSERT_TRUE(oak->Gfx_BeginScene(target));
    EXPECT_EQ(rec->renderTarget, target);
    EXPECT_TRUE(rec->Recorded("depth test on"));
    oak->Gfx_Clear(0);
    EXPECT_TRUE(rec->Recorded("clear depth"));
    oak->Gfx_EndScene();
    EXPECT_EQ(rec->presents, 0);

    oak->Target_Free(target);
    oak->Target_Free(target);
    oak->Target_Free(0);
    EXPECT_FALSE(oak->Gfx_BeginScene(target));
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Gfx_BeginScene: Can't set render target");
    EXPECT_TRUE(oak->Gfx_BeginScene(0));
    oak->Gfx_EndScene();
}

// A freed or unknown handle reports width 0. The texture of a render target survives Texture_Free
// because the target owns it.
TEST_F(GfxTest, TexturesFreedTwiceOrUnknownAreHarmless)
{
    Initiate();
    const HTEXTURE tex = oak->Texture_Create(16, 8);
    EXPECT_EQ(oak->Texture_GetWidth(tex), 16);
    EXPECT_EQ(oak->Texture_GetWidth(tex, true), 0);
    oak->Texture_Free(tex);
    oak->Texture_Free(tex);
    oak->Texture_Free(12345);
    oak->Texture_Free(0);
    EXPECT_EQ(oak->Texture_GetWidth(tex), 0);
    // A render target's texture belongs to the target.
    const HTARGET target = oak->Target_Create(8, 8, false);
    oak->Texture_Free(oak->Target_GetTexture(target));
    EXPECT_EQ(oak->Texture_GetHeight(oak->Target_GetTexture(target)), 8);
}

// The texture is 16 x 8. 4 + 12 reaches the right edge exactly and is accepted, while 4 + 13 is
// refused, as are a negative left, 6 + 4 past the bottom, and a rectangle wholly outside. A second
// lock while one is held is refused.
TEST_F(GfxTest, LocksOutsideTheTextureAreRefused)
{
    Initiate();
    const HTEXTURE tex = oak->Texture_Create(16, 8);
    const struct
    {
        int left, top, width, height;
        bool ok;
    } cases[] = {{0, 0, 0, 5, true},   {4, 4, 12, 4, true}, {4, 4, 13, 4, false},
                 {-1, 0, 4, 4, false}, {0, 6, 4, 4, false}, {20, 20, 1, 1, false}};
    for (const auto& c : cases)
    {
        DWORD* pixels = oak->Texture_Lock(tex, false, c.left, c.top, c.width, c.height);
        EXPECT_EQ(pixels != nullptr, c.ok) << c.left << "," << c.top << "," << c.width << "," << c.height;
        oak->Texture_Unlock(tex);
    }
    EXPECT_NE(oak->Texture_Lock(tex, true), nullptr);
    EXPECT_EQ(oak->Texture_Lock(tex, true), nullptr); // already locked
    oak->Texture_Unlock(tex);
    EXPECT_EQ(oak->Texture_Lock(999, true), nullptr);
    EXPECT_STREQ(oak->System_GetErrorMessage(), "Can't lock texture");
}

// Deleting the texture on the device behind the engine's back makes the upload in Unlock fail, and
// the device's error text reaches the log.
TEST_F(GfxTest, AnUploadThatFailsOnUnlockIsLogged)
{
    Initiate();
    const HTEXTURE tex = oak->Texture_Create(4, 4);
    ASSERT_NE(oak->Texture_Lock(tex, false), nullptr);
    rec->DeleteTexture(tex); // the device loses the texture while it is locked
    oak->Texture_Unlock(tex);
    EXPECT_NE(engine_test::ReadFile(logPath).find("Failed to upload texture: recorded failure\n"), std::string::npos);
}

} // namespace
