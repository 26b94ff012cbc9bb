/*
 * Loads a TrueType font with stb_truetype and turns one line of text into a Canvas, then builds
 * titles from that picture. Render goes over the text twice: first it adds up the scaled advances
 * and kerning to size the canvas, then it rasterises each glyph at its subpixel pen position and
 * blends the coverage with the paint, sampled at pixel centres. DrawTitle stacks a blurred, offset
 * silhouette shadow, a hardened rim and the letters in one layer, then centres that layer on the
 * target. The font bytes stay in m_data, because stbtt_fontinfo points into them.
 */
#include "TextPainter.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

TextPainter::TextPainter(const std::string& fontFile)
{
    std::ifstream in(fontFile, std::ios::binary);
    // A file that cannot be opened leaves the buffer empty, and the check below then throws.
    m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Index 0 selects the first font, so a font collection file also works.
    if (m_data.empty() || !stbtt_InitFont(&m_font, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0)))
        throw std::runtime_error("Cannot read the font " + fontFile);
}

Canvas TextPainter::Render(const std::string& text, float pixelHeight, const Paint& paint, int pad) const
{
    const float scale = stbtt_ScaleForPixelHeight(&m_font, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&m_font, &ascent, &descent, &gap);
    float width = 0.0f;
    // First pass, for the canvas width only. Each byte is treated as a codepoint from 0 to 255, so
    // multi-byte UTF-8 is not decoded.
    for (size_t i = 0; i < text.size(); ++i)
    {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&m_font, static_cast<unsigned char>(text[i]), &advance, &bearing);
        width += advance * scale;
        if (i + 1 < text.size())
            width += scale * stbtt_GetCodepointKernAdvance(&m_font, static_cast<unsigned char>(text[i]),
                                                           static_cast<unsigned char>(text[i + 1]));
    }
    // The baseline sits one scaled ascent below the top padding. For example, ascent 800 at scale
    // 0.05 is 40, and with pad 8 the baseline is at y 48.
    const int baseline = int(std::lround(ascent * scale)) + pad;
    // Descent is negative, so ascent minus descent is the full line height. Pad is added on both
    // sides in each direction.
    Canvas out(int(std::ceil(width)) + pad * 2, int(std::ceil((ascent - descent) * scale)) + pad * 2);
    float pen = float(pad);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const int code = static_cast<unsigned char>(text[i]);
        // The glyph is rasterised with the pen's fractional part as its shift and placed at
        // floor(pen). A pen at 12.4 draws from x 12 with a 0.4 shift.
        const float shift = pen - std::floor(pen);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(&m_font, code, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        // Glyphs with an empty box, such as a space, draw nothing but still advance the pen below.
        if (w > 0 && h > 0)
        {
            std::vector<unsigned char> coverage(size_t(w) * h);
            stbtt_MakeCodepointBitmapSubpixel(&m_font, coverage.data(), w, h, w, scale, scale, shift, 0.0f, code);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const int px = int(std::floor(pen)) + x0 + x, py = baseline + y0 + y;
                    // Coverage from 0 to 255 becomes the blend amount. The paint is sampled in the
                    // output picture's coordinates.
                    out.Blend(px, py, paint(px + 0.5f, py + 0.5f), coverage[size_t(y) * w + x] / 255.0f);
                }
        }
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&m_font, code, &advance, &bearing);
        pen += advance * scale;
        // Applies the same kerning as the first pass, so the pen ends at the measured width plus
        // pad.
        if (i + 1 < text.size())
            pen += scale * stbtt_GetCodepointKernAdvance(&m_font, code, static_cast<unsigned char>(text[i + 1]));
    }
    return out;
}

void DrawTitle(Canvas& canvas, const TextPainter& font, const std::string& text, float pixelHeight, float cx, float cy,
               const Paint& paint, const Color& rim, float rimWidth, float shadow)
{
    // Padding grows with the rim width so the blur and the shadow offset stay inside the picture.
    // For example, rimWidth 2 gives pad 20.
    const int pad = int(rimWidth * 4 + 12);
    const Canvas letters = font.Render(text, pixelHeight, paint, pad);
    Canvas layer(letters.Width(), letters.Height());
    if (shadow > 0.0f)
    {
        Canvas soft = letters.Silhouette(Color{0.02f, 0.01f, 0.0f, shadow});
        soft.Blur(int(rimWidth * 2 + 2));
        // The shadow is offset right by rimWidth and down by 1.5 times rimWidth.
        layer.Draw(soft, int(rimWidth), int(rimWidth * 1.5f));
    }
    if (rimWidth > 0.0f)
    {
        // A rim: the letters' alpha spread out and made hard again.
        Canvas spread = letters.Silhouette(rim);
        spread.Blur(int(std::ceil(rimWidth / 2)));
        Canvas hard(letters.Width(), letters.Height());
        for (int y = 0; y < hard.Height(); ++y)
            for (int x = 0; x < hard.Width(); ++x)
                hard.Blend(x, y, rim, std::clamp(spread.Alpha(x, y) * 4.0f / rim.a, 0.0f, 1.0f));
        layer.Draw(hard, 0, 0);
    }
    // Drawn last, so the letters sit over the rim, and the rim over the shadow.
    layer.Draw(letters, 0, 0);
    canvas.DrawCentred(layer, cx, cy);
}
