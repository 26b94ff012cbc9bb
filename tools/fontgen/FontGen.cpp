// Renders the built-in "SystemFont": character codes 32 to 255 of Windows-1252, each glyph 32 pixels high with
// one transparent pixel on either side (pre and post -1), from a TrueType font into a 512 x 512 RGBA image and a
// font description without a "Bitmap" line.
//
// Usage: fontgen <font.ttf> <output path without extension>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
const int kImageSize = 512;
const int kCellHeight = 32;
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

struct Cell
{
    int code;
    int x, y, w;
};

class Renderer
{
public:
    explicit Renderer(const std::vector<unsigned char>& ttf)
    {
        if (!stbtt_InitFont(&m_font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
            throw std::runtime_error("Failed to read the font file");
        m_scale = stbtt_ScaleForPixelHeight(&m_font, static_cast<float>(kCellHeight));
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

    // Draws the glyph with its pen position one pixel inside the cell; ink outside the cell is cut.
    void Draw(int codePoint, const Cell& cell, std::vector<unsigned char>& rgba) const
    {
        if (codePoint == 0)
            return;
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBox(&m_font, codePoint, m_scale, m_scale, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        if (gw <= 0 || gh <= 0)
            return;
        std::vector<unsigned char> coverage(static_cast<size_t>(gw * gh));
        stbtt_MakeCodepointBitmap(&m_font, coverage.data(), gw, gh, gw, m_scale, m_scale, codePoint);
        for (int row = 0; row < gh; ++row)
        {
            const int cy = m_baseline + y0 + row;
            for (int col = 0; col < gw; ++col)
            {
                const int cx = 1 + x0 + col;
                if (cx < 0 || cx >= cell.w || cy < 0 || cy >= kCellHeight)
                    continue;
                unsigned char* px = &rgba[static_cast<size_t>(((cell.y + cy) * kImageSize + cell.x + cx) * 4)];
                px[0] = px[1] = px[2] = 255;
                px[3] = coverage[static_cast<size_t>(row * gw + col)];
            }
        }
    }

private:
    stbtt_fontinfo m_font{};
    float m_scale = 1.0f;
    int m_baseline = 0;
    int m_spaceAdvance = 0;
};

std::vector<Cell> LayOut(const Renderer& renderer)
{
    std::vector<Cell> cells;
    int x = kGap;
    int y = kGap;
    for (int code = kFirstCode; code <= kLastCode; ++code)
    {
        const int w = renderer.Advance(CodePoint(code)) + 2;
        if (x + w + kGap > kImageSize)
        {
            x = kGap;
            y += kCellHeight + kGap;
        }
        if (y + kCellHeight + kGap > kImageSize)
            throw std::runtime_error("The letters do not fit the image");
        cells.push_back({code, x, y, w});
        x += w + kGap;
    }
    return cells;
}

std::string Description(const std::vector<Cell>& cells)
{
    std::ostringstream out;
    out << "[OAKFONT]\n";
    for (const Cell& cell : cells)
    {
        char name[8];
        if (cell.code > 0x20 && cell.code < 0x7F)
            std::snprintf(name, sizeof name, "\"%c\"", cell.code);
        else
            std::snprintf(name, sizeof name, "%02X", cell.code);
        out << "Char=" << name << ',' << cell.x << ',' << cell.y << ',' << cell.w << ',' << kCellHeight << ",-1,-1\n";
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
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <font.ttf> <output path without extension>\n", argv[0]);
        return 2;
    }
    try
    {
        const std::vector<unsigned char> ttf = ReadFile(argv[1]);
        const Renderer renderer(ttf);
        const std::vector<Cell> cells = LayOut(renderer);

        std::vector<unsigned char> rgba(static_cast<size_t>(kImageSize * kImageSize * 4), 0);
        for (const Cell& cell : cells)
            renderer.Draw(CodePoint(cell.code), cell, rgba);

        const std::string base = argv[2];
        std::ofstream(base + ".fnt", std::ios::binary) << Description(cells);
        stbi_write_png_compression_level = 9;
        if (!stbi_write_png((base + ".png").c_str(), kImageSize, kImageSize, 4, rgba.data(), kImageSize * 4))
            throw std::runtime_error("Failed to write " + base + ".png");
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
