#include "fuzz/support/FuzzSupport.h"

#include "engine/oakFont.h"

#include <string>

// A font description read from memory with a glyph texture already made, then used: widths, plain, aligned and
// boxed text with every character code.

namespace
{
const std::string& AllCharacters()
{
    static const std::string text = []
    {
        std::string all;
        for (int c = 1; c < 256; ++c)
            all += static_cast<char>(c);
        return all + "\n\r\nlast line";
    }();
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    OAK* oak = fuzz::Engine();
    oakFont font("Font\\fuzz.fnt", oak->Texture_Create(64, 64), false, reinterpret_cast<const char*>(data),
                 static_cast<int>(size));
    const char* text = AllCharacters().c_str();
    font.GetStringWidth(text);
    font.GetStringWidth(text, false);
    if (oak->Gfx_BeginScene())
    {
        font.Render(0.0f, 0.0f, OAKTEXT_LEFT, text);
        font.Render(500.0f, 10.0f, OAKTEXT_RIGHT, text);
        font.PrintfBox(10.0f, 10.0f, 120.0f, 300.0f, OAKTEXT_CENTER | OAKTEXT_MIDDLE, "%s", text);
        oak->Gfx_EndScene();
    }
    fuzz::ClearDeviceRecords();
    return 0;
}
