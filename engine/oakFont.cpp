/*
 * Loads a bitmap font from a text description and then measures and draws strings with it. The
 * description is a "[OAKFONT]" header, a "Bitmap=" line naming the glyph texture relative to the
 * description's folder, and "Char=" lines giving each code's rectangle and the space before and
 * after it. The constructor hands the text to Load, which passes each line to ReadBitmapLine or
 * ReadCharLine and keeps only the first problem met. Drawing walks the string letter by letter,
 * advancing by the space before, the glyph width, the space after and the tracking, all scaled,
 * with '?' standing in for codes that have no letter. Printf and PrintfBox format into one static
 * buffer, and PrintfBox word-wraps that buffer in place before drawing it.
 */
#include "engine/oakFont.h"

#include "platform/TextHelpers.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

// Every constructor overwrites this pointer; each font takes one engine reference here and gives
// it back in its destructor.
OAK* oakFont::oak = nullptr;

namespace
{
// Printf and PrintfBox format into one buffer shared by all fonts; longer output is cut.
char s_buffer[1024];

// substr clamps its count, so a text shorter than the prefix is compared whole and fails.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Returns the next non-empty line and moves text up to that line's terminator; the terminator is
// skipped by the next call. Example: "A\r\n\nB" gives "A", then "B", then an empty view with text
// emptied.
std::string_view NextLine(std::string_view& text)
{
    // Any run of '\n' and '\r' ends a line, so empty lines vanish.
    const std::size_t start = text.find_first_not_of("\r\n");
    // Only terminators are left, so text is emptied and Load's loop ends.
    if (start == std::string_view::npos)
    {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    // A last line with no terminator consumes the rest of the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return line;
}

// Only spaces are skipped; Char lines use this, while Bitmap lines also skip tabs.
void SkipSpaces(std::string_view& text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
}

void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

// The folder of a path, separator included: up to the last '\\', else the last '/'.
std::string FolderOf(const char* path)
{
    const std::string_view p(path);
    std::size_t cut = p.rfind('\\');
    if (cut == std::string_view::npos)
        cut = p.rfind('/');
    // A path with no separator gives an empty folder, so the bitmap name is used as written.
    // Example: "fonts\\a.fnt" gives "fonts\\".
    return cut == std::string_view::npos ? std::string() : std::string(p.substr(0, cut + 1));
}
} // namespace

oakFont::oakFont(const char* filename, HTEXTURE tex, bool bMipmap, const char* text, int textLength)
    : hTexture(tex), pre{}, post{}, fHeight(0.0f), fScale(1.0f), fProportion(1.0f), fRot(0.0f), fTracking(0.0f),
      fSpacing(1.0f), dwCol(0xFFFFFFFF), fZ(0.5f), nBlend(BLEND_DEFAULT)
{
    oak = oakCreate(OAK_VERSION);
    // An empty name keeps the %s in log messages and FolderOf working.
    if (filename == nullptr)
        filename = "";

    // A non-zero length selects in-memory text; a negative length or a null text is logged as a
    // bad format and nothing is read.
    if (textLength != 0)
    {
        if (text != nullptr && textLength > 0)
        {
            Load(filename, bMipmap, std::string_view(text, static_cast<std::size_t>(textLength)));
        }
        else
        {
            oak->System_Log("Font %s has incorrect format.", filename);
            NoteProblem("it holds no font description");
        }
        return;
    }
    DWORD size = 0;
    void* data = oak->Resource_Load(filename, &size);
    if (data == nullptr)
    {
        NoteProblem("the file cannot be read");
        return;
    }
    // Load copies everything it keeps (sprites, floats, the texture path), so the file data can be
    // freed right after.
    Load(filename, bMipmap, std::string_view(static_cast<const char*>(data), size));
    oak->Resource_Free(data);
}

// The letter sprites are destroyed before the texture they draw from is freed.
oakFont::~oakFont()
{
    for (auto& letter : letters)
        letter.reset();
    if (hTexture != 0)
        oak->Texture_Free(hTexture);
    oak->Release();
}

void oakFont::Load(const char* filename, bool bMipmap, std::string_view description)
{
    // The first non-empty line must be exactly "[OAKFONT]"; trailing spaces make the comparison
    // fail.
    if (NextLine(description) != "[OAKFONT]")
    {
        oak->System_Log("Font %s has incorrect format.", filename);
        NoteProblem("it does not begin with [OAKFONT]");
        return;
    }
    while (!description.empty())
    {
        const std::string_view line = NextLine(description);
        // Lines are matched by prefix alone; lines starting with anything else are skipped without
        // comment.
        if (StartsWith(line, "Bitmap"))
        {
            // A glyph texture that fails to load ends the load; letters read before it are kept.
            if (!ReadBitmapLine(filename, line, bMipmap))
                return;
        }
        else if (StartsWith(line, "Char") && !ReadCharLine(line))
        {
            // A file cut short ends in such a line.
            constexpr std::size_t kShownLength = 60;
            NoteProblem("the letter line \"" + std::string(line.substr(0, kShownLength)) + "\" cannot be read");
        }
    }
    // hTexture may come from the constructor's tex argument, in which case no Bitmap line is
    // needed.
    if (hTexture == 0)
        NoteProblem("it names no glyph picture");
    if (fHeight <= 0.0f)
        NoteProblem("it describes no letters");
}

void oakFont::NoteProblem(const std::string& problem)
{
    if (loadProblem.empty())
        loadProblem = problem;
}

bool oakFont::ReadBitmapLine(const char* filename, std::string_view line, bool bMipmap)
{
    // A texture already held, passed in or loaded by an earlier Bitmap line, wins; later Bitmap
    // lines are skipped without stopping the load.
    if (hTexture != 0)
        return true;
    line.remove_prefix(std::strlen("Bitmap"));
    SkipBlanks(line);
    // A Bitmap line without '=' or without a name is skipped and notes no problem.
    if (line.empty() || line.front() != '=')
        return true;
    line.remove_prefix(1);
    SkipBlanks(line);
    // The name ends at the first space or tab; the rest of the line is ignored. Example: "Bitmap =
    // glyphs.png  x" names "glyphs.png".
    const std::string_view name = line.substr(0, line.find_first_of(" \t"));
    if (name.empty())
        return true;

    const std::string path = FolderOf(filename) + std::string(name);
    hTexture = oak->Texture_Load(path.c_str(), 0, bMipmap);
    // Without its glyph image the rest of the description cannot be used.
    if (hTexture == 0)
        NoteProblem("its glyph picture \"" + path + "\" failed to load");
    return hTexture != 0;
}

bool oakFont::ReadCharLine(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return false;
    line.remove_prefix(equals + 1);
    SkipSpaces(line);

    unsigned code = 0;
    // In the quoted form the code is the byte after the opening quote, and three characters are
    // dropped. Example: "\"A\"" gives 65.
    if (!line.empty() && line.front() == '"')
    {
        if (line.size() < 3)
            return false;
        code = static_cast<unsigned char>(line[1]);
        line.remove_prefix(3);
    }
    else
    {
        // Otherwise the code is read as hex digits, and values above 0xFF are refused so the code
        // fits the 256-entry arrays. Example: "41" gives 0x41; no digits leave code 0.
        while (!line.empty() && platform::HexDigit(line.front()) >= 0)
        {
            code = code * 16 + static_cast<unsigned>(platform::HexDigit(line.front()));
            if (code > 0xFF)
                return false;
            line.remove_prefix(1);
        }
    }

    int x, y, w, h, before, after;
    const std::string rest(line);
    // Spaces in the format match any whitespace and the commas must be present; text after the
    // sixth number is ignored.
    if (std::sscanf(rest.c_str(), " , %d , %d , %d , %d , %d , %d", &x, &y, &w, &h, &before, &after) != 6)
        return false;

    // Each sprite takes the texture held when its line is read, so the glyph texture must be set
    // before the Char lines. A repeated code replaces the earlier letter.
    letters[code] = std::make_unique<oakSprite>(hTexture, static_cast<float>(x), static_cast<float>(y),
                                                static_cast<float>(w), static_cast<float>(h));
    pre[code] = static_cast<float>(before);
    post[code] = static_cast<float>(after);
    if (h > fHeight)
        fHeight = static_cast<float>(h);
    return true;
}

oakSprite* oakFont::Letter(unsigned char chr) const
{
    if (letters[chr])
        return letters[chr].get();
    return letters[static_cast<unsigned char>('?')].get();
}

float oakFont::Advance(unsigned char chr) const
{
    const oakSprite* letter = Letter(chr);
    if (letter == nullptr)
        return 0.0f;
    // The spacing comes from the letter actually drawn, so a missing code also takes '?''s
    // spacing.
    const unsigned char i = letters[chr] ? chr : static_cast<unsigned char>('?');
    // Unscaled. Example: before 1, width 8, after 2, tracking 1 advance 12 pixels.
    return pre[i] + letter->GetWidth() + post[i] + fTracking;
}

float oakFont::LineWidth(const char* begin, const char* end, bool bMultiline) const
{
    float widest = 0.0f;
    float line = 0.0f;
    // A null end means the text runs to its terminating zero.
    for (const char* p = begin; p != end && *p != '\0'; ++p)
    {
        if (*p != '\n')
        {
            line += Advance(static_cast<unsigned char>(*p));
            continue;
        }
        // A single-line measure stops at the first newline.
        if (!bMultiline)
            break;
        if (line > widest)
            widest = line;
        line = 0.0f;
        // A '\r' or further '\n' right after the break is skipped instead of being measured as a
        // letter.
        while (p + 1 != end && (p[1] == '\n' || p[1] == '\r'))
            ++p;
    }
    if (line > widest)
        widest = line;
    // Scale and proportion apply once, to the unscaled sum of the advances.
    return widest * fScale * fProportion;
}

float oakFont::GetStringWidth(const char* text, bool bMultiline) const
{
    if (text == nullptr)
        return 0.0f;
    return LineWidth(text, nullptr, bMultiline);
}

float oakFont::HorizontalOffset(int align, const char* line) const
{
    // Each line is measured only up to its own newline, so each line is aligned on its own.
    // Example: centring a 101-pixel line gives -50.
    switch (align & OAKTEXT_HORZMASK)
    {
    case OAKTEXT_RIGHT:
        return -GetStringWidth(line, false);
    case OAKTEXT_CENTER:
        return -std::trunc(GetStringWidth(line, false) * 0.5f);
    default:
        return 0.0f;
    }
}

void oakFont::Render(float x, float y, int align, const char* text)
{
    if (text == nullptr)
        return;
    float px = x + HorizontalOffset(align, text);
    float py = y;
    const float hscale = fScale * fProportion;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            // The line step is truncated. Example: height 16, scale 1.5, spacing 1 step down 24
            // pixels.
            py += std::trunc(fHeight * fScale * fSpacing);
            px = x + HorizontalOffset(align, p + 1);
            continue;
        }
        const unsigned char chr = static_cast<unsigned char>(*p);
        oakSprite* letter = Letter(chr);
        if (letter == nullptr)
            continue;
        const unsigned char i = letters[chr] ? chr : static_cast<unsigned char>('?');
        // The space before and after a letter scales horizontally only; the pen always moves along
        // x, so fRot turns each letter but not the line.
        px += pre[i] * hscale;
        letter->RenderEx(px, py, fRot, hscale, fScale);
        px += (post[i] + letter->GetWidth() + fTracking) * hscale;
    }
}

void oakFont::Printf(float x, float y, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Output longer than the buffer is cut at 1023 characters.
    std::vsnprintf(s_buffer, sizeof s_buffer, format, args);
    va_end(args);
    Render(x, y, align, s_buffer);
}

// Turns blanks into line breaks in place and adds one to *lines for each break, whether made here
// or already present; the caller starts the count at 0.
void oakFont::WrapToWidth(char* text, float w, int* lines) const
{
    char* lineStart = text;
    char* word = text;
    for (;;)
    {
        char* wordEnd = word;
        while (*wordEnd != '\0' && *wordEnd != ' ' && *wordEnd != '\n')
            ++wordEnd;

        // Measures from the start of the current line through the end of the current word.
        if (LineWidth(lineStart, wordEnd, true) > w)
        {
            if (word != lineStart)
            {
                // The blank before the word becomes the break; the word is measured again as a line's first.
                word[-1] = '\n';
                ++*lines;
                lineStart = word;
                continue;
            }
            // A lone word wider than w stays on its own line, and the blank after it becomes the
            // break. Example: w 50, "aa bb" with each word 30 wide: the blank before "bb" becomes
            // '\n', lines becomes 1, and "bb" fits.
            if (*wordEnd == ' ')
                *wordEnd = '\n';
        }
        if (*wordEnd == '\0')
            return;
        if (*wordEnd == '\n')
        {
            ++*lines;
            lineStart = wordEnd + 1;
        }
        word = wordEnd + 1;
    }
}

void oakFont::PrintfBox(float x, float y, float w, float h, int align, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(s_buffer, sizeof s_buffer, format, args);
    va_end(args);

    int lines = 0;
    WrapToWidth(s_buffer, w, &lines);
    // Breaks plus one give the row count. Example: 2 breaks, height 16, scale 1, spacing 1 give
    // 48.
    const float blockHeight = fSpacing * fHeight * fScale * static_cast<float>(lines + 1);

    float startX = x;
    // A right-aligned block is anchored at the box's right edge, because Render ends right-aligned
    // lines at x.
    if ((align & OAKTEXT_HORZMASK) == OAKTEXT_RIGHT)
        startX = x + w;
    else if ((align & OAKTEXT_HORZMASK) == OAKTEXT_CENTER)
        startX = x + std::trunc(w * 0.5f);

    float startY = y;
    // A block taller than the box starts above y when aligned to the bottom or the middle.
    if ((align & OAKTEXT_VERTMASK) == OAKTEXT_BOTTOM)
        startY = y + h - blockHeight;
    else if ((align & OAKTEXT_VERTMASK) == OAKTEXT_MIDDLE)
        startY = y + std::trunc((h - blockHeight) * 0.5f);

    Render(startX, startY, align, s_buffer);
}

void oakFont::SetColor(DWORD col)
{
    dwCol = col;
    // Letters are created only while the constructor loads, so every letter that exists receives
    // the new value.
    for (auto& letter : letters)
    {
        if (letter)
            letter->SetColor(col);
    }
}

void oakFont::SetZ(float z)
{
    fZ = z;
    for (auto& letter : letters)
    {
        if (letter)
            letter->SetZ(z);
    }
}

void oakFont::SetBlendMode(int blend)
{
    nBlend = blend;
    for (auto& letter : letters)
    {
        if (letter)
            letter->SetBlendMode(blend);
    }
}
