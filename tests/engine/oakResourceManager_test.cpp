/*
 * Exercises oakResourceManager against a running engine. Scripts written into the test folder
 * declare resources, and each test checks what the manager builds on request, what it registers
 * for undeclared file names, and how FreeGroup and LoadGroup treat resource groups. Other tests
 * check that bad values still give resources that can be rendered. Before each test the fixture
 * starts the engine and writes the image, font, particle, string-table and raw files that the
 * scripts name. At teardown it destroys the manager before shutting the engine down.
 */
#include "engine/oakResourceManager.h"

#include "engine/RParticle.h"
#include "engine/RSprite.h"
#include "engine/RTexture.h"
#include "engine/oakAnimation.h"
#include "engine/oakDistortionMesh.h"
#include "engine/oakFont.h"
#include "engine/oakParticleSystem.h"
#include "engine/oakSprite.h"
#include "engine/oakStringTable.h"
#include "platform/image/Image.h"
#include "tests/engine/EngineTestFixture.h"

#include <cstring>
#include <filesystem>

namespace
{

using engine_test::WriteFile;

class ResourceManagerTest : public engine_test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Initiate();
        WriteImage("tex.bmp", 64, 32);
        WriteFile(Path("font.fnt"), "[OAKFONT]\nBitmap = tex.bmp\nChar=\"A\",0,0,8,12,1,1\n");
        // The particle file is 128 bytes in all, 4 + 1 + 123.
        WriteFile(Path("spark.psi"), std::string(4, '\x7F') + "\x2A" + std::string(123, '\0'));
        WriteFile(Path("strings.txt"), "[OAKSTRINGTABLE]\nHELLO = \"world\"\n");
        WriteFile(Path("raw.bin"), "raw bytes");
    }

    void TearDown() override
    {
        // The manager goes first, so it releases its textures and objects while the engine still
        // runs.
        rm.reset();
        oak->System_Shutdown();
        EngineTest::TearDown();
    }

    void WriteImage(const std::string& name, int width, int height)
    {
        platform::Image image;
        image.width = width;
        image.height = height;
        // Every pixel has the same opaque colour; the tests depend only on the 64 x 32 size.
        image.pixels.assign(static_cast<std::size_t>(width * height), 0xFF336699);
        const std::vector<unsigned char> bmp = platform::EncodeBmp(image);
        WriteFile(Path(name), std::string(bmp.begin(), bmp.end()));
    }

    //! Loads a script whose "$" stand for the test folder with a final "/".
    void Load(std::string text)
    {
        // Each '$' is replaced with the folder path and a slash, so "$tex.bmp" becomes the path of
        // tex.bmp in the test folder.
        for (std::size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at))
            text.replace(at, 1, dir.string() + "/");
        WriteFile(Path("main.res"), text);
        // Assigning the unique_ptr destroys any manager built by an earlier Load.
        rm = std::make_unique<oakResourceManager>(Path("main.res").c_str());
    }

    std::unique_ptr<oakResourceManager> rm;
};

// Declares one resource of each kind; tex and spr are in group 2, and the rest give no resgroup.
const char* const kEveryKind = R"(
Resource raw { filename = "$raw.bin" }
Texture tex { filename = "$tex.bmp" resgroup = 2 }
Sound snd { filename = "$raw.bin" }
Music mus { filename = "$raw.bin" }
Stream str { filename = "$raw.bin" }
Target tgt { size = 32, 16 }
Sprite spr { texture = tex rect = 8, 4, 16, 8 hotspot = 8, 4 blendmode = COLORADD color = "80FF0000" zorder = 0.25
             flip = true, false resgroup = 2 }
Animation anim { texture = tex rect = 0, 0, 16, 16 frames = 4 fps = 8 mode = REVERSE, LOOP }
Font fnt { filename = "$font.fnt" color = "FF00FF00" zorder = 0.75 blendmode = ZWRITE scale = 2 proportion = 0.5
           rotation = 0.1 tracking = 3 spacing = 1.5 }
Particle par { filename = "$spark.psi" sprite = spr }
Distortion dis { texture = tex rect = 0, 0, 60, 30 mesh = 4, 3 color = "7F00FF00" zorder = 0.3 }
StringTable txt { filename = "$strings.txt" }
)";

TEST_F(ResourceManagerTest, CreatesEveryKindOnFirstRequest)
{
    Load(kEveryKind);
    // A declared resource has handle 0 until something requests it.
    EXPECT_EQ(rm->FindResDesc(RES_SPRITE, "spr")->handle, 0u);

    const auto* raw = static_cast<const char*>(rm->GetResource("raw"));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::memcmp(raw, "raw bytes", 9), 0);

    const HTEXTURE tex = rm->GetTexture("tex");
    ASSERT_NE(tex, 0u);
    // A second request returns the same handle, so the built resource is kept in its descriptor.
    EXPECT_EQ(rm->GetTexture("tex"), tex);
    EXPECT_EQ(oak->Texture_GetWidth(tex, true), 64);

    // The engine's sound layer is off: sound kinds are never created.
    EXPECT_EQ(rm->GetEffect("snd"), 0u);
    EXPECT_EQ(rm->GetMusic("mus"), 0u);
    EXPECT_EQ(rm->GetStream("str"), 0u);
    // Render targets are still built while sound is off.
    EXPECT_NE(rm->GetTarget("tgt"), 0u);

    oakSprite* spr = rm->GetSprite("spr");
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(rm->GetSprite("spr"), spr);
    EXPECT_EQ(spr->GetTexture(), tex);
    EXPECT_EQ(spr->GetColor(0), 0x80FF0000u);
    EXPECT_EQ(spr->GetColor(3), 0x80FF0000u);
    // The script names only COLORADD, but BLEND_ALPHABLEND is combined in; the font's ZWRITE shows
    // the same thing.
    EXPECT_EQ(spr->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
    float x, y, w, h;
    spr->GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(w, 16.0f);
    spr->GetHotSpot(&x, &y);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(y, 4.0f);
    bool flipX, flipY;
    spr->GetFlip(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);
    // The zorder value appears as the z of the quad's vertices; vertex 2 is the one checked.
    EXPECT_FLOAT_EQ(spr->quad.v[2].z, 0.25f);

    oakAnimation* anim = rm->GetAnimation("anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->GetFrames(), 4);
    // REVERSE, LOOP reads back as 1 | 4, and the current frame is 3, the last of the four.
    EXPECT_EQ(anim->GetMode(), 1 | 4);
    EXPECT_EQ(anim->GetFrame(), 3);
    EXPECT_FLOAT_EQ(anim->GetSpeed(), 8.0f);
    // Creating an animation does not start it playing.
    EXPECT_FALSE(anim->IsPlaying());

    oakFont* fnt = rm->GetFont("fnt");
    ASSERT_NE(fnt, nullptr);
    EXPECT_EQ(fnt->GetColor(), 0xFF00FF00u);
    EXPECT_FLOAT_EQ(fnt->GetZ(), 0.75f);
    EXPECT_EQ(fnt->GetBlendMode(), BLEND_ALPHABLEND | BLEND_ZWRITE);
    EXPECT_FLOAT_EQ(fnt->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(fnt->GetProportion(), 0.5f);
    EXPECT_FLOAT_EQ(fnt->GetRotation(), 0.1f);
    EXPECT_FLOAT_EQ(fnt->GetTracking(), 3.0f);
    EXPECT_FLOAT_EQ(fnt->GetSpacing(), 1.5f);
    // The height 12 is the height of glyph "A" in font.fnt; scale 2 does not change it.
    EXPECT_FLOAT_EQ(fnt->GetHeight(), 12.0f);

    oakParticleSystem* par = rm->GetParticleSystem("par");
    ASSERT_NE(par, nullptr);
    // The particle system holds the same sprite object that GetSprite returned, not a copy.
    EXPECT_EQ(par->info.sprite, spr);
    EXPECT_EQ(par->info.nEmission, 42);

    oakDistortionMesh* dis = rm->GetDistortionMesh("dis");
    ASSERT_NE(dis, nullptr);
    // Mesh 4, 3 gives column indices up to 3 and row indices up to 2; the colour is checked at the
    // last node.
    EXPECT_EQ(dis->GetColor(3, 2), 0x7F00FF00u);
    EXPECT_FLOAT_EQ(dis->GetZ(0, 0), 0.3f);
    float dx, dy;
    dis->GetDisplacement(3, 2, &dx, &dy, DISP_TOPLEFT);
    // With DISP_TOPLEFT, the last node sits at the far corner of the 60 x 30 rectangle.
    EXPECT_FLOAT_EQ(dx, 60.0f);
    EXPECT_FLOAT_EQ(dy, 30.0f);

    oakStringTable* txt = rm->GetStringTable("txt");
    ASSERT_NE(txt, nullptr);
    EXPECT_STREQ(txt->GetString("HELLO"), "world");
}

TEST_F(ResourceManagerTest, UndeclaredFilesAreRegisteredOnFirstRequest)
{
    // A null script gives a manager with no declarations, so names are then taken as file paths.
    rm = std::make_unique<oakResourceManager>(nullptr);
    const std::string name = Path("tex.bmp");
    // The second argument becomes the resgroup of the registered descriptor, read back as 4.
    const HTEXTURE tex = rm->GetTexture(name.c_str(), 4);
    ASSERT_NE(tex, 0u);
    const auto* desc = dynamic_cast<const RTexture*>(rm->FindResDesc(RES_TEXTURE, name.c_str()));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->filename, name);
    EXPECT_EQ(desc->resgroup, 4);
    EXPECT_FALSE(desc->mipmap);

    // The second request answers the registered texture without loading the file again.
    std::filesystem::remove(name);
    EXPECT_EQ(rm->GetTexture(name.c_str()), tex);

    // A file that fails to load leaves no descriptor, and with sound off no effect is registered
    // either.
    EXPECT_EQ(rm->GetTexture(Path("missing.png").c_str()), 0u);
    EXPECT_EQ(rm->FindResDesc(RES_TEXTURE, Path("missing.png").c_str()), nullptr);
    EXPECT_EQ(rm->GetEffect(Path("raw.bin").c_str()), 0u);
    EXPECT_EQ(rm->FindResDesc(RES_EFFECT, Path("raw.bin").c_str()), nullptr);

    // For a file that exists, a raw resource is loaded and registered.
    EXPECT_NE(rm->GetResource(Path("raw.bin").c_str()), nullptr);
    EXPECT_NE(rm->FindResDesc(RES_RESOURCE, Path("raw.bin").c_str()), nullptr);

    // A string table always exists, empty when its file is missing.
    oakStringTable* table = rm->GetStringTable(Path("nothing.txt").c_str());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetString("HELLO"), nullptr);
    // The empty table is kept, so the same object comes back.
    EXPECT_EQ(rm->GetStringTable(Path("nothing.txt").c_str()), table);
}

TEST_F(ResourceManagerTest, ScriptOnlyKindsAreNeverGuessed)
{
    Load(kEveryKind);
    EXPECT_EQ(rm->GetSprite("unknown"), nullptr);
    // Lookup goes by kind, so a sprite's name does not find an animation.
    EXPECT_EQ(rm->GetAnimation("spr"), nullptr);
    // Fonts and particle systems are not registered from a bare file path; only script
    // declarations make them.
    EXPECT_EQ(rm->GetFont(Path("font.fnt").c_str()), nullptr);
    EXPECT_EQ(rm->GetParticleSystem(Path("spark.psi").c_str()), nullptr);
    EXPECT_EQ(rm->GetDistortionMesh("unknown"), nullptr);
    EXPECT_EQ(rm->GetTarget("unknown"), 0u);
    EXPECT_EQ(rm->GetSprite(nullptr), nullptr);
    EXPECT_EQ(rm->FindResDesc(RES_SPRITE, "unknown"), nullptr);
    // RES_TYPE_COUNT is not a kind, so nothing is found.
    EXPECT_EQ(rm->FindResDesc(RES_TYPE_COUNT, "spr"), nullptr);
}

TEST_F(ResourceManagerTest, FreedGroupsAreCreatedAgainOnRequest)
{
    Load(kEveryKind);
    oakSprite* spr = rm->GetSprite("spr");
    ASSERT_NE(spr, nullptr);
    // The colour is changed on the live sprite so the test can show that a rebuild drops it.
    spr->SetColor(0xFF0000FF);
    oakFont* fnt = rm->GetFont("fnt");

    // Group 3 holds nothing, so spr keeps its handle.
    rm->FreeGroup(3);
    EXPECT_EQ(rm->FindResDesc(RES_SPRITE, "spr")->handle, reinterpret_cast<std::uintptr_t>(spr));
    // Freeing group 2 resets spr and tex, while fnt, which gives no resgroup, stays built.
    rm->FreeGroup(2);
    EXPECT_EQ(rm->FindResDesc(RES_SPRITE, "spr")->handle, 0u);
    EXPECT_EQ(rm->FindResDesc(RES_TEXTURE, "tex")->handle, 0u);
    EXPECT_EQ(rm->FindResDesc(RES_FONT, "fnt")->handle, reinterpret_cast<std::uintptr_t>(fnt));

    oakSprite* again = rm->GetSprite("spr");
    ASSERT_NE(again, nullptr);
    // The sprite is rebuilt from its declaration, so the script colour is back and the texture is
    // loaded again.
    EXPECT_EQ(again->GetColor(0), 0x80FF0000u);
    EXPECT_NE(again->GetTexture(), 0u);

    // Freeing group 0 also resets fnt.
    rm->FreeGroup(0);
    EXPECT_EQ(rm->FindResDesc(RES_FONT, "fnt")->handle, 0u);
}

TEST_F(ResourceManagerTest, LoadGroupStopsAtTheFirstFailure)
{
    Load(R"(
Texture first { filename = "$tex.bmp" resgroup = 5 }
Texture broken { filename = "$missing.bmp" resgroup = 5 }
Texture last { filename = "$tex.bmp" resgroup = 5 }
Sprite late { texture = first resgroup = 5 }
Texture good { filename = "$tex.bmp" resgroup = 6 }
Sprite fine { texture = good resgroup = 6 }
Sound quiet { filename = "$raw.bin" resgroup = 7 }
)");
    // Within one kind the most recently declared resources come first.
    EXPECT_FALSE(rm->LoadGroup(5));
    // "last" is loaded first and "broken" fails, so "first" and the sprite "late" are not built.
    EXPECT_NE(rm->FindResDesc(RES_TEXTURE, "last")->handle, 0u);
    EXPECT_EQ(rm->FindResDesc(RES_TEXTURE, "broken")->handle, 0u);
    EXPECT_EQ(rm->FindResDesc(RES_TEXTURE, "first")->handle, 0u);
    EXPECT_EQ(rm->FindResDesc(RES_SPRITE, "late")->handle, 0u);

    EXPECT_TRUE(rm->LoadGroup(6));
    EXPECT_NE(rm->FindResDesc(RES_SPRITE, "fine")->handle, 0u);
    // Group 7 holds only a sound, which is never created with sound off, so the load fails.
    EXPECT_FALSE(rm->LoadGroup(7));

    // A resource created on its first request still works after the group failed.
    EXPECT_NE(rm->GetSprite("late"), nullptr);
    // Requesting "late" builds its texture "first" on demand.
    EXPECT_NE(rm->FindResDesc(RES_TEXTURE, "first")->handle, 0u);
}

TEST_F(ResourceManagerTest, ParticleSystemWithAnUnknownSpriteHasNone)
{
    // "nobody" names no sprite, so the system gets a null sprite; FireAt, Update and Render then
    // run with it.
    Load(R"(Particle lonely { filename = "$spark.psi" sprite = nobody })");
    oakParticleSystem* ps = rm->GetParticleSystem("lonely");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->info.sprite, nullptr);
    ps->FireAt(10.0f, 10.0f);
    ps->Update(0.1f);
    ps->Render();
}

TEST_F(ResourceManagerTest, BadValuesGiveHarmlessResources)
{
    // The script gives zero frames and fps, a zero and a negative mesh size, a negative target
    // size, an unknown texture, and a raw file as particle data.
    Load(R"(
Animation still { texture = nothing frames = 0 fps = 0 mode = REVERSE }
Distortion flat { mesh = 0, -3 }
Target none { size = -5, 0 }
Sprite blank { texture = nothing rect = 0, 0, 0, 0 }
Particle broken { filename = "$raw.bin" sprite = blank }
)");
    oakAnimation* still = rm->GetAnimation("still");
    ASSERT_NE(still, nullptr);
    still->Play();
    still->Update(1.0f);
    oakDistortionMesh* flat = rm->GetDistortionMesh("flat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetZ(0, 0), 0.0f);
    // The result is not checked; the call only has to return.
    rm->GetTarget("none");
    oakSprite* blank = rm->GetSprite("blank");
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->GetTexture(), 0u);
    oakParticleSystem* broken = rm->GetParticleSystem("broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->info.sprite, blank);
    // The raw file read as particle settings gives an emission of 0.
    EXPECT_EQ(broken->info.nEmission, 0);

    // Every bad resource is rendered inside one scene.
    ASSERT_TRUE(oak->Gfx_BeginScene(0));
    still->Render(10.0f, 10.0f);
    flat->Render(0.0f, 0.0f);
    blank->Render(0.0f, 0.0f);
    broken->Fire();
    broken->Update(0.1f);
    broken->Render();
    oak->Gfx_EndScene();
}

} // namespace
