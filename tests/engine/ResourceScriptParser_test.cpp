/*
 * Checks how resource scripts become descriptors in oakResourceManager. Load writes the text to
 * main.res, builds a new manager that parses it in its constructor, and returns the log. Tests
 * compare that log with lines built by Error in the "path, line n: message" form. Find fetches a
 * descriptor by type and name and casts it to its class. The tests cover every block kind and its
 * defaults, flag lists, base blocks, recovery from bad input, value reading, includes, packs and
 * script changes.
 */
#include "engine/ResourceScriptParser.h"

#include "engine/RAnimation.h"
#include "engine/RDistort.h"
#include "engine/REffect.h"
#include "engine/RFont.h"
#include "engine/RMusic.h"
#include "engine/RParticle.h"
#include "engine/RResource.h"
#include "engine/RSprite.h"
#include "engine/RStream.h"
#include "engine/RStringTable.h"
#include "engine/RTarget.h"
#include "engine/RTexture.h"
#include "engine/oakResourceManager.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/ZipPack.h"


namespace
{

using engine_test::ReadFile;
using engine_test::WriteFile;

class ResourceScriptParserTest : public engine_test::EngineTest
{
protected:
    void TearDown() override
    {
        // The manager is released first, so it is destroyed before the engine fixture's own
        // teardown runs.
        rm.reset();
        EngineTest::TearDown();
    }

    //! Writes main.res and loads it into a new manager; returns what the parse logged.
    std::string Load(const std::string& text)
    {
        WriteFile(Path("main.res"), text);
        rm = std::make_unique<oakResourceManager>(Path("main.res").c_str());
        // The whole log file is returned, so output from earlier loads in the same test stays in
        // it unless the log is emptied first, as the bad-script cases do.
        return ReadFile(logPath);
    }

    //! "<main.res path>, line <n>: <message>\n"
    std::string Error(int line, const std::string& message) const
    {
        return Path("main.res") + ", line " + std::to_string(line) + ": " + message + "\n";
    }

    template <class Kind> Kind* Find(int type, const char* name) const
    {
        // dynamic_cast yields null both when nothing of that type and name exists and when the
        // descriptor is of another class.
        return dynamic_cast<Kind*>(rm->FindResDesc(type, name));
    }

    std::unique_ptr<oakResourceManager> rm;
};

TEST_F(ResourceScriptParserTest, ReadsOneBlockOfEveryKind)
{
    // Quoted strings keep backslashes as written, so "data\raw.bin" reads back as data\\raw.bin in
    // C++. The sprite colour is quoted because an unquoted 80FF00FF splits into two tokens, while
    // the font's FF00FF00 starts with a letter and reads back whole. Flag lists edit a starting
    // value: COLORADD sets a bit and NOZWRITE clears one, ALPHAADD clears the alpha-blend bit
    // (font blend 0), ZWRITE adds one, and NOLOOP clears the loop bit so the animation keeps only
    // REVERSE | PINGPONG.
    const std::string log = Load(R"(; every kind, every parameter
Resource raw { filename = "data\raw.bin" resgroup = 1 }
Texture tex { filename = data/menu.png resgroup = 2 mipmap = true }
Sound snd { filename = "click.wav" resgroup = 3 }
Music mus { filename = "tune.mod" resgroup = 4 amplify = 70 }
Stream str { filename = "song.ogg" resgroup = 5 }
Target tgt { resgroup = 6 size = 128, 64 zbuffer = true }
Sprite spr { resgroup = 7 texture = tex rect = 1, 2.5, 30, 40 hotspot = 15, -20 blendmode = COLORADD, NOZWRITE
             color = "80FF00FF" zorder = 0.25 flip = true, false }
Animation anim { texture = tex rect = 0, 64, 32, 32 frames = 8 fps = 10 mode = REVERSE, PINGPONG, NOLOOP }
Font fnt { filename = "data/Font/default.fnt" mipmap = true blendmode = ALPHAADD color = FF00FF00 zorder = 0.1
           scale = 2 proportion = 0.5 rotation = 0.3 tracking = 1.5 spacing = 1.25 }
Particle par { filename = "data/ParticleSystem/tail.psi" resgroup = 8 sprite = spr }
Distortion dis { texture = tex rect = 0, 0, 64, 48 mesh = 4, 3 blendmode = ZWRITE color = "7F102030" zorder = 0.75 }
StringTable txt { filename = "data\text\english.txt" resgroup = 9 }
)");
    EXPECT_EQ(log, "");

    const RResource* raw = Find<RResource>(RES_RESOURCE, "raw");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->filename, "data\\raw.bin");
    EXPECT_EQ(raw->resgroup, 1);

    const RTexture* tex = Find<RTexture>(RES_TEXTURE, "tex");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->filename, "data/menu.png");
    EXPECT_EQ(tex->resgroup, 2);
    EXPECT_TRUE(tex->mipmap);

    ASSERT_NE(Find<REffect>(RES_EFFECT, "snd"), nullptr);
    EXPECT_EQ(Find<REffect>(RES_EFFECT, "snd")->filename, "click.wav");
    const RMusic* mus = Find<RMusic>(RES_MUSIC, "mus");
    ASSERT_NE(mus, nullptr);
    EXPECT_EQ(mus->amplify, 70);
    EXPECT_EQ(mus->resgroup, 4);
    ASSERT_NE(Find<RStream>(RES_STREAM, "str"), nullptr);
    EXPECT_EQ(Find<RStream>(RES_STREAM, "str")->resgroup, 5);

    const RTarget* tgt = Find<RTarget>(RES_TARGET, "tgt");
    ASSERT_NE(tgt, nullptr);
    EXPECT_EQ(tgt->width, 128);
    EXPECT_EQ(tgt->height, 64);
    EXPECT_TRUE(tgt->zbuffer);

    const RSprite* spr = Find<RSprite>(RES_SPRITE, "spr");
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr->texname, "tex");
    EXPECT_EQ(spr->resgroup, 7);
    EXPECT_FLOAT_EQ(spr->tx, 1.0f);
    EXPECT_FLOAT_EQ(spr->ty, 2.5f);
    EXPECT_FLOAT_EQ(spr->w, 30.0f);
    EXPECT_FLOAT_EQ(spr->h, 40.0f);
    EXPECT_FLOAT_EQ(spr->hotX, 15.0f);
    EXPECT_FLOAT_EQ(spr->hotY, -20.0f);
    EXPECT_EQ(spr->blend, BLEND_COLORADD | BLEND_ALPHABLEND);
    EXPECT_EQ(spr->color, 0x80FF00FFu);
    EXPECT_FLOAT_EQ(spr->z, 0.25f);
    EXPECT_TRUE(spr->flipX);
    EXPECT_FALSE(spr->flipY);

    const RAnimation* anim = Find<RAnimation>(RES_ANIMATION, "anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->ty, 64.0f);
    EXPECT_EQ(anim->frames, 8);
    EXPECT_FLOAT_EQ(anim->fps, 10.0f);
    // 1 | 2 is REVERSE | PINGPONG; NOLOOP has removed the 4 that the default mode carries, as the
    // next test shows.
    EXPECT_EQ(anim->mode, 1 | 2);

    const RFont* fnt = Find<RFont>(RES_FONT, "fnt");
    ASSERT_NE(fnt, nullptr);
    EXPECT_EQ(fnt->filename, "data/Font/default.fnt");
    EXPECT_TRUE(fnt->mipmap);
    EXPECT_EQ(fnt->blend, 0);
    EXPECT_EQ(fnt->color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(fnt->z, 0.1f);
    EXPECT_FLOAT_EQ(fnt->scale, 2.0f);
    EXPECT_FLOAT_EQ(fnt->proportion, 0.5f);
    EXPECT_FLOAT_EQ(fnt->rotation, 0.3f);
    EXPECT_FLOAT_EQ(fnt->tracking, 1.5f);
    EXPECT_FLOAT_EQ(fnt->spacing, 1.25f);

    const RParticle* par = Find<RParticle>(RES_PARTICLE, "par");
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(par->filename, "data/ParticleSystem/tail.psi");
    EXPECT_EQ(par->spritename, "spr");
    EXPECT_EQ(par->resgroup, 8);

    const RDistort* dis = Find<RDistort>(RES_DISTORT, "dis");
    ASSERT_NE(dis, nullptr);
    EXPECT_EQ(dis->texname, "tex");
    EXPECT_FLOAT_EQ(dis->w, 64.0f);
    EXPECT_FLOAT_EQ(dis->h, 48.0f);
    EXPECT_EQ(dis->cols, 4);
    EXPECT_EQ(dis->rows, 3);
    EXPECT_EQ(dis->blend, BLEND_ALPHABLEND | BLEND_ZWRITE);
    EXPECT_EQ(dis->color, 0x7F102030u);
    EXPECT_FLOAT_EQ(dis->z, 0.75f);

    const RStringTable* txt = Find<RStringTable>(RES_STRTABLE, "txt");
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->filename, "data\\text\\english.txt");
    EXPECT_EQ(txt->resgroup, 9);

    // Nothing is created while parsing, and the script marker is gone after the load.
    EXPECT_EQ(tex->handle, 0u);
    EXPECT_EQ(rm->FindResDesc(RES_SCRIPT, Path("main.res").c_str()), nullptr);
}

// One empty block per kind shows the starting values each descriptor gets; blend 2 and animation
// mode 4 are the bits that flag lists in the next test start from.
TEST_F(ResourceScriptParserTest, EmptyBlocksTakeTheDefaults)
{
    EXPECT_EQ(Load("Music m { } Target t { } Sprite s { } Animation a { } Font f { } Particle p { }\n"
                   "Distortion d { } Texture x { }"),
              "");
    EXPECT_EQ(Find<RMusic>(RES_MUSIC, "m")->amplify, 50);
    EXPECT_EQ(Find<RTarget>(RES_TARGET, "t")->width, 256);
    EXPECT_EQ(Find<RTarget>(RES_TARGET, "t")->height, 256);
    EXPECT_FALSE(Find<RTexture>(RES_TEXTURE, "x")->mipmap);

    const RSprite* s = Find<RSprite>(RES_SPRITE, "s");
    EXPECT_EQ(s->resgroup, 0);
    EXPECT_EQ(s->texname, "");
    EXPECT_EQ(s->blend, 2);
    EXPECT_EQ(s->color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(s->z, 0.5f);
    EXPECT_FLOAT_EQ(s->w, 0.0f);

    const RAnimation* a = Find<RAnimation>(RES_ANIMATION, "a");
    EXPECT_EQ(a->frames, 1);
    EXPECT_FLOAT_EQ(a->fps, 12.0f);
    EXPECT_EQ(a->mode, 4);

    const RFont* f = Find<RFont>(RES_FONT, "f");
    EXPECT_EQ(f->blend, 2);
    EXPECT_FLOAT_EQ(f->scale, 1.0f);
    EXPECT_FLOAT_EQ(f->proportion, 1.0f);
    EXPECT_FLOAT_EQ(f->spacing, 1.0f);
    EXPECT_FLOAT_EQ(f->tracking, 0.0f);

    const RDistort* d = Find<RDistort>(RES_DISTORT, "d");
    EXPECT_EQ(d->cols, 2);
    EXPECT_EQ(d->rows, 2);
    EXPECT_EQ(d->blend, 2);
    EXPECT_EQ(Find<RParticle>(RES_PARTICLE, "p")->spritename, "");
}

// Each list edits the default blend 2 in order: COLORADD adds 1 (3) and ZWRITE adds 4 (6). A later
// NOZWRITE takes the 4 off again (3), ALPHAADD clears the 2 (0) and ALPHABLEND restores it, while
// COLORMUL clears a 1 that was never set (2). Modes start from 4: NOLOOP gives 0 and REVERSE,
// PINGPONG give 4 | 1 | 2 = 7. Animation c starts from b's 7, and FORWARD clears the 1 to give 6.
TEST_F(ResourceScriptParserTest, FlagListsChangeTheBitsTheyStartFrom)
{
    const struct
    {
        const char* flags;
        int blend;
    } blendCases[] = {
        {"COLORADD", 3}, {"ALPHAADD", 0}, {"ZWRITE", 6}, {"COLORADD, ZWRITE, NOZWRITE", 3}, {"ALPHAADD, ALPHABLEND", 2},
        {"COLORMUL", 2},
    };
    std::string script;
    int n = 0;
    for (const auto& c : blendCases)
        script += "Sprite s" + std::to_string(n++) + " { blendmode = " + c.flags + " }\n";
    script +=
        "Animation a { mode = NOLOOP } Animation b { mode = REVERSE, PINGPONG } Animation c : b { mode = FORWARD }";
    EXPECT_EQ(Load(script), "");

    n = 0;
    for (const auto& c : blendCases)
        EXPECT_EQ(Find<RSprite>(RES_SPRITE, ("s" + std::to_string(n++)).c_str())->blend, c.blend) << c.flags;
    EXPECT_EQ(Find<RAnimation>(RES_ANIMATION, "a")->mode, 0);
    EXPECT_EQ(Find<RAnimation>(RES_ANIMATION, "b")->mode, 7);
    EXPECT_EQ(Find<RAnimation>(RES_ANIMATION, "c")->mode, 6);
}

// lit copies btn's fields and replaces only rect, so its texture, resgroup, blend and hotspot come
// from btn. A missing base is logged, but the block is still registered with its own parameters. A
// base is looked up under the same type, so the sprite btn does not serve the texture btn.
TEST_F(ResourceScriptParserTest, BaseResourcesAreCopiedAndOverridden)
{
    const std::string log = Load("Sprite btn { texture = tex rect = 0, 0, 128, 32 hotspot = 64, 16 resgroup = 2\n"
                                 "  blendmode = COLORADD }\n"
                                 "Sprite lit : btn { rect = 0, 32, 128, 32 }\n"
                                 "Sprite orphan : nothing { hotspot = 1, 1 }\n"
                                 "Texture btn : btn { }\n");
    EXPECT_EQ(log,
              Error(4, "Base resource 'nothing' is not defined.") + Error(5, "Base resource 'btn' is not defined."));

    const RSprite* lit = Find<RSprite>(RES_SPRITE, "lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->texname, "tex");
    EXPECT_EQ(lit->resgroup, 2);
    EXPECT_EQ(lit->blend, 3);
    EXPECT_FLOAT_EQ(lit->hotX, 64.0f);
    EXPECT_FLOAT_EQ(lit->ty, 32.0f);

    const RSprite* orphan = Find<RSprite>(RES_SPRITE, "orphan");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->texname, "");
    EXPECT_FLOAT_EQ(orphan->hotX, 1.0f);
    EXPECT_NE(Find<RTexture>(RES_TEXTURE, "btn"), nullptr);
}

// Each case checks the logged lines and which descriptors survive. A block that lacks '{' is
// dropped, but the keyword that broke it starts the next block; a block missing '}' is kept and
// ends at the next keyword or at the end. An unquoted 80FF00FF leaves 00FF to be read as a
// parameter name, RECT is a known word but not a blend flag, and two '\r' do not advance the line
// count.
TEST_F(ResourceScriptParserTest, BadScriptsAreReportedAndParsingGoesOn)
{
    const struct
    {
        const char* text;
        const char* messages; //!< "<line>|<message>" lines
        const char* sprites;  //!< sprites that must be registered, space separated
        // Non-empty when a texture named a or b must exist; the check below does not tell the two
        // names apart.
        const char* textures;
    } cases[] = {
        {"Sprite a Texture b { }", "1|Illegal resource syntax, 'Texture' found; '{' expected.", "", "b"},
        {"Sprite a { rect = 0, 0, 1, 1\nTexture b { }", "2|'}' missed, 'Texture' encountered.", "a", "b"},
        {"Sprite a { frames = 3 hotspot = 1, 2 }", "1|Unsupported resource parameter 'frames'.", "a", ""},
        {"Sprite a { color = 80FF00FF }", "1|Unsupported resource parameter '00FF'.", "a", ""},
        {"Sprite a { blendmode = COLORADD, RECT, ZWRITE }", "1|Unsupported value 'RECT'.", "a", ""},
        {"Texture a { }\nTexture a { mipmap = true }\nSprite a { }",
         "2|Resource 'a' of the same type already has been defined.", "a", "a"},
        {"foo bar Texture a { }", "1|Unrecognized resource specificator 'foo'.", "", "a"},
        {"Sprite a { rect = 1", "1|'}' missed, '<EOF>' encountered.", "a", ""},
        {"Sprite", "1|Illegal resource syntax, '<EOF>' found; '{' expected.", "", ""},
        {"Sprite a {\r\rframe = 1 }", "1|Unsupported resource parameter 'frame'.", "a", ""},
        // A flag list that ends at a quoted string puts the whole string back.
        {"Sprite a { blendmode = ALPHAADD \"x y\" }\nTexture b { }", "1|Unsupported resource parameter 'x y'.", "a",
         "b"},
    };
    for (const auto& c : cases)
    {
        std::string expected;
        // Splits messages at '|' for the line number and at '\n' between entries; when no '\n'
        // follows, end is npos and substr keeps the rest of the string.
        for (std::string rest = c.messages; !rest.empty();)
        {
            const std::size_t bar = rest.find('|');
            const std::size_t end = rest.find('\n');
            expected += Error(std::stoi(rest.substr(0, bar)), rest.substr(bar + 1, end - bar - 1));
            rest = end == std::string::npos ? "" : rest.substr(end + 1);
        }
        // Emptying the log first makes Load return only this case's messages.
        WriteFile(logPath, "");
        EXPECT_EQ(Load(c.text), expected) << c.text;
        // The sprites column is compared only with "a", the one sprite name the cases use.
        EXPECT_EQ(rm->FindResDesc(RES_SPRITE, "a") != nullptr, std::string(c.sprites) == "a") << c.text;
        EXPECT_EQ(rm->FindResDesc(RES_TEXTURE, "b") != nullptr || rm->FindResDesc(RES_TEXTURE, "a") != nullptr,
                  std::string(c.textures) != "")
            << c.text;
    }
}

TEST_F(ResourceScriptParserTest, ValuesReadTheWayScriptsWriteThem)
{
    EXPECT_EQ(Load("Texture a { mipmap = True } Texture b { mipmap = 1 } Texture c { mipmap = t }\n"
                   "Target t { size = 512 }\n"),
              Error(3, "'}' missed, '<EOF>' encountered."));
    EXPECT_TRUE(Find<RTexture>(RES_TEXTURE, "a")->mipmap);
    EXPECT_FALSE(Find<RTexture>(RES_TEXTURE, "b")->mipmap);
    EXPECT_TRUE(Find<RTexture>(RES_TEXTURE, "c")->mipmap);
    // "size = 512 }" reads "}" as the second value, so the block runs to the end of the text.
    EXPECT_EQ(Find<RTarget>(RES_TARGET, "t")->width, 512);
}

TEST_F(ResourceScriptParserTest, IncludesJoinTheSameListsOnce)
{
    WriteFile(Path("fonts.res"), "Font small { filename = small.fnt }\nInclude \"" + Path("main.res") +
                                     "\"\nInclude \"" + Path("fonts.res") + "\"\n");
    const std::string log = Load("Texture t { }\nInclude \"" + Path("fonts.res") + "\"\nInclude \"" +
                                 Path("missing.res") + "\"\nSprite s { }\n");

    EXPECT_NE(Find<RFont>(RES_FONT, "small"), nullptr);
    EXPECT_NE(Find<RTexture>(RES_TEXTURE, "t"), nullptr);
    EXPECT_NE(Find<RSprite>(RES_SPRITE, "s"), nullptr);
    const std::string included = Path("fonts.res");
    EXPECT_NE(log.find(included + ", line 2: Script '" + Path("main.res") + "' already has been parsed.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(included + ", line 3: Script '" + included + "' already has been parsed.\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(Error(3, "Script '" + Path("missing.res") + "' not found.")), std::string::npos) << log;

    // The markers are gone, so the same script can be loaded again.
    EXPECT_EQ(rm->FindResDesc(RES_SCRIPT, included.c_str()), nullptr);
}

TEST_F(ResourceScriptParserTest, MissingTopLevelScriptIsReported)
{
    // The manager's constructor parses the script at once, so the missing file is logged here;
    // assigning the second manager destroys the first.
    rm = std::make_unique<oakResourceManager>(Path("nothing.res").c_str());
    EXPECT_NE(ReadFile(logPath).find("Script '" + Path("nothing.res") + "' not found.\n"), std::string::npos);
    rm = std::make_unique<oakResourceManager>(nullptr);
}

TEST_F(ResourceScriptParserTest, ScriptsAreIncludedFromPacks)
{
    // The pack stores Data/Resource/Packed.res while the unquoted include asks for
    // data\resource\packed.res, so the lookup in the pack tolerates the differences in case and
    // separators.
    ASSERT_TRUE(test_support::WriteZipPack(Path("pack.zip"),
                                           {{"Data/Resource/Packed.res", "Sprite packed { rect = 1, 2, 3, 4 }\n"}}));
    ASSERT_TRUE(oak->Resource_AttachPack(Path("pack.zip").c_str(), nullptr));

    EXPECT_EQ(Load("Include data\\resource\\packed.res\n"), "");
    EXPECT_NE(Find<RSprite>(RES_SPRITE, "packed"), nullptr);
    oak->Resource_RemoveAllPacks();
}

TEST_F(ResourceScriptParserTest, ChangeScriptKeepsOnlyTheNewDescriptors)
{
    Load("Texture first { }");
    WriteFile(Path("second.res"), "Texture second { }");
    rm->ChangeScript(Path("second.res").c_str());
    EXPECT_EQ(rm->FindResDesc(RES_TEXTURE, "first"), nullptr);
    EXPECT_NE(rm->FindResDesc(RES_TEXTURE, "second"), nullptr);

    // Loading the same script again declares its resources a second time.
    rm->LoadScript(Path("second.res").c_str());
    EXPECT_NE(ReadFile(logPath).find(Path("second.res") +
                                     ", line 1: Resource 'second' of the same type already has been defined."),
              std::string::npos);
}

} // namespace
