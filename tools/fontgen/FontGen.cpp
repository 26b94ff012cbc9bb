// Renders a bitmap font for the engine from a TrueType font: character codes 32 to 255 of Windows-1252, one cell
// per letter in an RGBA image, and a font description ("[OAKFONT]" with one "Char" line per letter).
//
// Usage: fontgen <font.ttf> <output path without extension> [options]
//
// Without options it makes the built-in "SystemFont": glyphs 32 pixels high, white, one transparent pixel on
// either side (pre and post -1), a 512 x 512 image and no "Bitmap" line. The options style the game's fonts:
//   --height N            glyph height in pixels (32)
//   --pad N               blank pixels left and right of each glyph inside its cell (1)
//   --bearing N           the pre and post values of every letter (minus the padding)
//   --vpad N              blank rows above and below the glyphs, which make the cells taller (0)
//   --fill RRGGBB[:RRGGBB] letter colour, or a gradient from the top of the glyphs to their baseline (FFFFFF)
//   --outline RRGGBB:W    an outline W pixels wide around every glyph (none)
//   --shadow RRGGBB:DX:DY a soft drop shadow offset by DX, DY pixels (none)
//   --width N             image width; the height becomes the smallest power of two that holds the cells (512)
//   --bitmap              writes "Bitmap=<name>.png", so the engine loads the image beside the description

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const int kFirstCode = 32;
const int kLastCode = 255;
const int kGap = 1; // between cells, so filtering never mixes neighbours

// Windows-1252 codes 0x80 to 0x9F; 0 marks the five unassigned codes, which become blank letters like DEL.
const int kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                             0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                             0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int CodePoint(int code)
{
    if (code == 0x7F)
        return 0;
    return (code >= 0x80 && code < 0xA0) ? kCp1252High[code - 0x80] : code;
}

struct Colour
{
    float r = 1.0f, g = 1.0f, b = 1.0f;
};

struct Style
{
    int height = 32;
    int pad = 1;
    bool bearingSet = false;
    int bearing = -1;
    int vpad = 0;
    Colour top, bottom;
    bool outline = false;
    Colour outlineColour;
    int outlineWidth = 0;
    bool shadow = false;
    Colour shadowColour;
    int shadowX = 0, shadowY = 0;
    int width = 512;
    bool bitmapLine = false;

    int CellHeight() const { return height + 2 * vpad; }
    int Bearing() const { return bearingSet ? bearing : -pad; }
};

struct Cell
{
    int code;
    int x, y, w;
};

//! Straight-alpha RGBA pixel of the image, painted over in layers.
struct Pixel
{
    float r = 0, g = 0, b = 0, a = 0;

    void Over(const Colour& c, float alpha)
    {
        const float out = alpha + a * (1.0f - alpha);
        if (out <= 0.0f)
            return;
        r = (c.r * alpha + r * a * (1.0f - alpha)) / out;
        g = (c.g * alpha + g * a * (1.0f - alpha)) / out;
        b = (c.b * alpha + b * a * (1.0f - alpha)) / out;
        a = out;
    }
};

class Renderer
{
public:
    Renderer(const std::vector<unsigned char>& ttf, const Style& style) : m_style(style)
    {
        if (!stbtt_InitFont(&m_font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
            throw std::runtime_error("Failed to read the font file");
        m_scale = stbtt_ScaleForPixelHeight(&m_font, static_cast<float>(style.height));
        int ascent, descent, lineGap;
        stbtt_GetFontVMetrics(&m_font, &ascent, &descent, &lineGap);
        m_baseline = static_cast<int>(std::lround(ascent * m_scale));
        m_spaceAdvance = Advance(' ');
    }

    int Advance(int codePoint) const
    {
        if (codePoint == 0)
            return m_spaceAdvance;
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&m_font, codePoint, &advance, &bearing);
        return static_cast<int>(std::lround(advance * m_scale));
    }

    //! The glyph's coverage over its cell (0..1), pen position m_style.pad pixels inside; ink outside is cut.
    std::vector<float> Coverage(int codePoint, int cellWidth) const
    {
        const int cellHeight = m_style.CellHeight();
        std::vector<float> cover(static_cast<size_t>(cellWidth * cellHeight), 0.0f);
        if (codePoint == 0)
            return cover;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&m_font, codePoint, m_scale, m_scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        if (gw <= 0 || gh <= 0)
            return cover;
        std::vector<unsigned char> glyph(static_cast<size_t>(gw * gh));
        stbtt_MakeCodepointBitmap(&m_font, glyph.data(), gw, gh, gw, m_scale, m_scale, codePoint);
        for (int row = 0; row < gh; ++row)
        {
            const int cy = m_style.vpad + m_baseline + y0 + row;
            for (int col = 0; col < gw; ++col)
            {
                const int cx = m_style.pad + x0 + col;
                if (cx < 0 || cx >= cellWidth || cy < 0 || cy >= cellHeight)
                    continue;
                cover[static_cast<size_t>(cy * cellWidth + cx)] = glyph[static_cast<size_t>(row * gw + col)] / 255.0f;
            }
        }
        return cover;
    }

    //! The fill colour of a row of the cell: the gradient runs from the top of the glyphs to their baseline.
    Colour FillAt(int row) const
    {
        const float t = std::clamp(static_cast<float>(row - m_style.vpad) / static_cast<float>(m_baseline), 0.0f, 1.0f);
        const Colour& a = m_style.top;
        const Colour& b = m_style.bottom;
        return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
    }

private:
    const Style& m_style;
    stbtt_fontinfo m_font{};
    float m_scale = 1.0f;
    int m_baseline = 0;
    int m_spaceAdvance = 0;
};

//! The largest coverage within radius pixels: the glyph grown by an outline of that width.
std::vector<float> Grow(const std::vector<float>& cover, int w, int h, int radius)
{
    std::vector<float> grown(cover.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float best = 0.0f;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    const float weight = std::clamp(static_cast<float>(radius) + 0.5f - distance, 0.0f, 1.0f);
                    best = std::max(best, cover[static_cast<size_t>(sy * w + sx)] * weight);
                }
            grown[static_cast<size_t>(y * w + x)] = best;
        }
    return grown;
}

//! The coverage moved by (dx, dy) and blurred over a 3 x 3 box.
std::vector<float> Shadow(const std::vector<float>& cover, int w, int h, int dx, int dy)
{
    std::vector<float> shadow(cover.size(), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float sum = 0.0f;
            for (int by = -1; by <= 1; ++by)
                for (int bx = -1; bx <= 1; ++bx)
                {
                    const int sx = x - dx + bx, sy = y - dy + by;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                        sum += cover[static_cast<size_t>(sy * w + sx)];
                }
            shadow[static_cast<size_t>(y * w + x)] = sum / 9.0f;
        }
    return shadow;
}

void DrawCell(const Renderer& renderer, const Style& style, const Cell& cell, int imageWidth, std::vector<Pixel>& image)
{
    const int w = cell.w;
    const int h = style.CellHeight();
    const std::vector<float> cover = renderer.Coverage(CodePoint(cell.code), w);
    const std::vector<float> shadow =
        style.shadow
            ? Shadow(style.outline ? Grow(cover, w, h, style.outlineWidth) : cover, w, h, style.shadowX, style.shadowY)
            : std::vector<float>();
    const std::vector<float> outline = style.outline ? Grow(cover, w, h, style.outlineWidth) : std::vector<float>();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const size_t i = static_cast<size_t>(y * w + x);
            Pixel& px = image[static_cast<size_t>((cell.y + y) * imageWidth + cell.x + x)];
            if (style.shadow)
                px.Over(style.shadowColour, shadow[i] * 0.75f);
            if (style.outline)
                px.Over(style.outlineColour, outline[i]);
            px.Over(renderer.FillAt(y), cover[i]);
        }
}

std::vector<Cell> LayOut(const Renderer& renderer, const Style& style, int& imageHeight)
{
    std::vector<Cell> cells;
    int x = kGap;
    int y = kGap;
    for (int code = kFirstCode; code <= kLastCode; ++code)
    {
        const int w = renderer.Advance(CodePoint(code)) + 2 * style.pad;
        if (x + w + kGap > style.width)
        {
            x = kGap;
            y += style.CellHeight() + kGap;
        }
        cells.push_back({code, x, y, w});
        x += w + kGap;
    }
    const int used = y + style.CellHeight() + kGap;
    imageHeight = 1;
    while (imageHeight < used)
        imageHeight *= 2;
    if (imageHeight > 4096)
        throw std::runtime_error("The letters do not fit the image");
    return cells;
}

std::string Description(const std::vector<Cell>& cells, const Style& style, const std::string& bitmap)
{
    std::ostringstream out;
    out << "[OAKFONT]\n";
    if (style.bitmapLine)
        out << "Bitmap=" << bitmap << "\n";
    for (const Cell& cell : cells)
    {
        char name[8];
        if (cell.code > 0x20 && cell.code < 0x7F)
            std::snprintf(name, sizeof name, "\"%c\"", cell.code);
        else
            std::snprintf(name, sizeof name, "%02X", cell.code);
        out << "Char=" << name << ',' << cell.x << ',' << cell.y << ',' << cell.w << ',' << style.CellHeight() << ','
            << style.Bearing() << ',' << style.Bearing() << "\n";
    }
    return out.str();
}

std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("Failed to open ") + path);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Colour ParseColour(const std::string& hex)
{
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw std::runtime_error("A colour is six hexadecimal digits: " + hex);
    const unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
    return Colour{((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f};
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');)
        parts.push_back(part);
    return parts;
}

int ParseInt(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < -1000 || value > 4096)
        throw std::runtime_error("Not a number: " + text);
    return static_cast<int>(value);
}

Style ParseOptions(int argc, char** argv)
{
    Style style;
    for (int i = 3; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--bitmap")
        {
            style.bitmapLine = true;
            continue;
        }
        if (i + 1 >= argc)
            throw std::runtime_error("Option without a value: " + option);
        const std::string value = argv[++i];
        const std::vector<std::string> parts = Split(value);
        if (option == "--height")
            style.height = ParseInt(value);
        else if (option == "--pad")
            style.pad = ParseInt(value);
        else if (option == "--bearing")
            style.bearingSet = true, style.bearing = ParseInt(value);
        else if (option == "--vpad")
            style.vpad = ParseInt(value);
        else if (option == "--width")
            style.width = ParseInt(value);
        else if (option == "--fill" && (parts.size() == 1 || parts.size() == 2))
            style.top = ParseColour(parts[0]), style.bottom = ParseColour(parts.back());
        else if (option == "--outline" && parts.size() == 2)
            style.outline = true, style.outlineColour = ParseColour(parts[0]), style.outlineWidth = ParseInt(parts[1]);
        else if (option == "--shadow" && parts.size() == 3)
            style.shadow = true, style.shadowColour = ParseColour(parts[0]), style.shadowX = ParseInt(parts[1]),
            style.shadowY = ParseInt(parts[2]);
        else
            throw std::runtime_error("Unknown option or value: " + option + " " + value);
    }
    if (style.height < 4 || style.pad < 0 || style.vpad < 0 || style.width < 64)
        throw std::runtime_error("Height, padding or width out of range");
    return style;
}

//! Fully transparent pixels take the colour of the letters' edge (the outline, else the fill of their row), so
//! filtering at the edges blends towards that colour instead of darkening the letters.
std::vector<unsigned char> ToBytes(const std::vector<Pixel>& image, int width, const Renderer& renderer,
                                   const Style& style)
{
    std::vector<unsigned char> rgba;
    rgba.reserve(image.size() * 4);
    for (size_t i = 0; i < image.size(); ++i)
    {
        Pixel px = image[i];
        if (px.a <= 0.0f)
        {
            const int pitch = style.CellHeight() + kGap;
            const int row = (static_cast<int>(i / static_cast<size_t>(width)) - kGap + pitch) % pitch;
            const Colour edge = style.outline ? style.outlineColour : renderer.FillAt(row);
            px = Pixel{edge.r, edge.g, edge.b, 0.0f};
        }
        for (const float channel : {px.r, px.g, px.b, px.a})
            rgba.push_back(static_cast<unsigned char>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)));
    }
    return rgba;
}

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <font.ttf> <output path without extension> [options]\n", argv[0]);
        return 2;
    }
    try
    {
        const Style style = ParseOptions(argc, argv);
        const std::vector<unsigned char> ttf = ReadFile(argv[1]);
        const Renderer renderer(ttf, style);
        int imageHeight = 0;
        const std::vector<Cell> cells = LayOut(renderer, style, imageHeight);

        std::vector<Pixel> image(static_cast<size_t>(style.width * imageHeight));
        for (const Cell& cell : cells)
            DrawCell(renderer, style, cell, style.width, image);

        const std::string base = argv[2];
        std::ofstream(base + ".fnt", std::ios::binary) << Description(cells, style, FileName(base) + ".png");
        const std::vector<unsigned char> rgba = ToBytes(image, style.width, renderer, style);
        stbi_write_png_compression_level = 9;
        if (!stbi_write_png((base + ".png").c_str(), style.width, imageHeight, 4, rgba.data(), style.width * 4))
            throw std::runtime_error("Failed to write " + base + ".png");
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
