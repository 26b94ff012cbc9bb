/*
 * Stores pictures as premultiplied float RGBA and composites them with the over operator. Blend
 * and Add paint single pixels, Draw layers whole canvases, and Silhouette, Crop, Rotated, Tinted
 * and Resized return new canvases for callers to Draw. Colours arrive as straight Color values
 * from Rgb, Mix, Scale and WithAlpha and are premultiplied as they land on a pixel. Get and
 * SavePng divide by alpha to recover straight colour. DrawWithShadow chains Silhouette, Blur and
 * DrawCentred to lay a soft offset shadow under a picture.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

Color Rgb(int hex, float alpha)
{
    // Splits 0xRRGGBB into bytes scaled to 0..1; for example 0x336699 gives r = 51/255 = 0.2, g =
    // 0.4, b = 0.6.
    return Color{((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

Color Mix(const Color& a, const Color& b, float t)
{
    // t is clamped, so values outside 0..1 return a or b rather than extrapolating.
    t = std::clamp(t, 0.0f, 1.0f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scale(const Color& c, float brightness)
{
    return Color{c.r * brightness, c.g * brightness, c.b * brightness, c.a};
}

Color WithAlpha(const Color& c, float alpha)
{
    return Color{c.r, c.g, c.b, alpha};
}

Canvas::Canvas(int width, int height) : m_width(width), m_height(height), m_px(size_t(width) * height * 4, 0.0f) {}

void Canvas::Blend(int x, int y, const Color& c, float coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f)
        return;
    // Example: c.a 0.5 at coverage 0.5 gives a = 0.25, so the pixel keeps 75% of its old value and
    // gains c times 0.25.
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float* p = &m_px[(size_t(y) * m_width + x) * 4];
    p[0] = c.r * a + p[0] * (1.0f - a);
    p[1] = c.g * a + p[1] * (1.0f - a);
    p[2] = c.b * a + p[2] * (1.0f - a);
    p[3] = a + p[3] * (1.0f - a);
}

void Canvas::Add(int x, int y, const Color& c, float coverage, bool addAlpha)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f)
        return;
    float* p = &m_px[(size_t(y) * m_width + x) * 4];
    // Without addAlpha, the light is weighted by the pixel's existing alpha, so fully transparent
    // pixels gain nothing. Colour sums are not clamped here; SavePng clamps them on output.
    const float k = c.a * coverage * (addAlpha ? 1.0f : p[3]);
    p[0] += c.r * k;
    p[1] += c.g * k;
    p[2] += c.b * k;
    if (addAlpha)
        p[3] = std::min(1.0f, p[3] + k);
}

Color Canvas::Get(int x, int y) const
{
    // Coordinates outside the canvas read the nearest edge pixel, unlike Alpha, which returns 0
    // there.
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const float* p = &m_px[(size_t(y) * m_width + x) * 4];
    if (p[3] <= 0.0f)
        return Color{0, 0, 0, 0};
    return Color{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

float Canvas::Alpha(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0.0f;
    return m_px[(size_t(y) * m_width + x) * 4 + 3];
}

void Canvas::Draw(const Canvas& other, int x, int y, float opacity)
{
    for (int sy = 0; sy < other.m_height; ++sy)
    {
        const int ty = y + sy;
        if (ty < 0 || ty >= m_height)
            continue;
        for (int sx = 0; sx < other.m_width; ++sx)
        {
            const int tx = x + sx;
            if (tx < 0 || tx >= m_width)
                continue;
            const float* s = &other.m_px[(size_t(sy) * other.m_width + sx) * 4];
            float* d = &m_px[(size_t(ty) * m_width + tx) * 4];
            // The source is already premultiplied, so its colour is scaled only by opacity while
            // the destination keeps 1 - a of itself.
            const float a = s[3] * opacity;
            for (int i = 0; i < 3; ++i)
                d[i] = s[i] * opacity + d[i] * (1.0f - a);
            d[3] = a + d[3] * (1.0f - a);
        }
    }
}

void Canvas::DrawCentred(const Canvas& other, float cx, float cy, float opacity)
{
    // The top left corner is rounded to the nearest pixel; a 5-wide picture at cx 10 starts at
    // lround(7.5) = 8.
    Draw(other, int(std::lround(cx - other.m_width / 2.0f)), int(std::lround(cy - other.m_height / 2.0f)), opacity);
}

void Canvas::Fade(float factor)
{
    // Scaling all four stored channels keeps the premultiplied colour consistent with the new
    // alpha.
    for (float& v : m_px)
        v *= factor;
}

namespace
{
// A running sum over a window of 2·radius+1 samples, with indices clamped so the edge pixels
// repeat past the ends. Results go to tmp first, so every sum reads unblurred values. stride lets
// the same code walk a row (4) or a column (width·4). Example, radius 1: the first output is (d0 +
// d0 + d1) / 3.
void BoxBlurLine(float* data, int count, int stride, int radius, std::vector<float>& tmp)
{
    tmp.resize(size_t(count) * 4);
    for (int c = 0; c < 4; ++c)
    {
        float sum = 0.0f;
        for (int i = -radius; i <= radius; ++i)
            sum += data[size_t(std::clamp(i, 0, count - 1)) * stride + c];
        for (int i = 0; i < count; ++i)
        {
            tmp[size_t(i) * 4 + c] = sum / float(2 * radius + 1);
            const int out = std::clamp(i - radius, 0, count - 1);
            const int in = std::clamp(i + radius + 1, 0, count - 1);
            sum += data[size_t(in) * stride + c] - data[size_t(out) * stride + c];
        }
    }
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c)
            data[size_t(i) * stride + c] = tmp[size_t(i) * 4 + c];
}
} // namespace

void Canvas::Blur(int radius)
{
    if (radius <= 0)
        return;
    std::vector<float> tmp;
    // Three horizontal-then-vertical passes; each extra box pass brings the result closer to a
    // gaussian.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < m_height; ++y)
            BoxBlurLine(&m_px[size_t(y) * m_width * 4], m_width, 4, radius, tmp);
        for (int x = 0; x < m_width; ++x)
            BoxBlurLine(&m_px[size_t(x) * 4], m_height, m_width * 4, radius, tmp);
    }
}

Canvas Canvas::Silhouette(const Color& c) const
{
    Canvas out(m_width, m_height);
    for (size_t i = 0; i < m_px.size(); i += 4)
    {
        // Only alpha is kept from the source; colour comes from c, premultiplied by the new alpha.
        const float a = m_px[i + 3] * c.a;
        out.m_px[i] = c.r * a;
        out.m_px[i + 1] = c.g * a;
        out.m_px[i + 2] = c.b * a;
        out.m_px[i + 3] = a;
    }
    return out;
}

Canvas Canvas::Crop(int x, int y, int w, int h) const
{
    Canvas out(w, h);
    // out starts fully transparent, so drawing over it copies pixels exactly; parts of the
    // rectangle outside this canvas stay transparent.
    out.Draw(*this, -x, -y);
    return out;
}

Canvas Canvas::Resized(int width, int height) const
{
    Canvas out(width, height);
    const float fx = float(m_width) / width, fy = float(m_height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float acc[4] = {0, 0, 0, 0};
            float n = 0.0f;
            // Shrinking on either axis takes the box path. Example: 128 to 32 gives fx = 4, so
            // each output pixel averages a 4 x 4 block of 16 source pixels; n counts the samples
            // actually read.
            if (fx > 1.0f || fy > 1.0f)
            {
                // The max keeps at least one source column or row when the factor on that axis is
                // 1 or less.
                const int x0 = int(x * fx), x1 = std::max(x0 + 1, int((x + 1) * fx));
                const int y0 = int(y * fy), y1 = std::max(y0 + 1, int((y + 1) * fy));
                for (int sy = y0; sy < y1 && sy < m_height; ++sy)
                    for (int sx = x0; sx < x1 && sx < m_width; ++sx, n += 1.0f)
                        for (int c = 0; c < 4; ++c)
                            acc[c] += m_px[(size_t(sy) * m_width + sx) * 4 + c];
            }
            else
            {
                // Pixel centres are matched. Example: 32 to 128 gives fx = 0.25, and x = 0 maps to
                // sx = -0.375, so ix = -1 is clamped to column 0 and the edge pixel is repeated.
                const float sx = (x + 0.5f) * fx - 0.5f, sy = (y + 0.5f) * fy - 0.5f;
                const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
                const float tx = sx - ix, ty = sy - iy;
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i)
                    {
                        const int px = std::clamp(ix + i, 0, m_width - 1), py = std::clamp(iy + j, 0, m_height - 1);
                        const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                        for (int c = 0; c < 4; ++c)
                            acc[c] += m_px[(size_t(py) * m_width + px) * 4 + c] * w;
                    }
                n = 1.0f;
            }
            for (int c = 0; c < 4; ++c)
                out.m_px[(size_t(y) * width + x) * 4 + c] = acc[c] / n;
        }
    return out;
}

void Canvas::SavePng(const std::string& path, bool withAlpha) const
{
    const int channels = withAlpha ? 4 : 3;
    std::vector<unsigned char> bytes(size_t(m_width) * m_height * channels);
    for (size_t i = 0, n = size_t(m_width) * m_height; i < n; ++i)
    {
        const float* p = &m_px[i * 4];
        const float a = std::clamp(p[3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
        {
            // With alpha, the stored colour is divided back to straight colour. Without it,
            // premultiplied values are written as they are, which equals the picture over black.
            const float v = withAlpha ? (a > 0.0f ? p[c] / a : 0.0f) : p[c];
            bytes[i * channels + c] = static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
        if (withAlpha)
            bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(a * 255.0f));
    }
    // This is a global setting of stb_image_write, so it applies to every later PNG written in the
    // process.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.c_str(), m_width, m_height, channels, bytes.data(), m_width * channels))
        throw std::runtime_error("Cannot write " + path);
}

void DrawWithShadow(Canvas& target, const Canvas& picture, float cx, float cy, float dx, float dy, int blur,
                    float darkness)
{
    // The shadow canvas gets 3·blur of spare room on each side, so the blur can spread past the
    // picture's edges without being cut off.
    const int pad = blur * 3;
    Canvas shadow(picture.Width() + pad * 2, picture.Height() + pad * 2);
    shadow.Draw(picture.Silhouette(Color{0.05f, 0.03f, 0.02f, darkness}), pad, pad);
    shadow.Blur(blur);
    // The shadow and the picture share the centre (cx, cy), so the shadow is offset by exactly
    // (dx, dy); it is drawn first so the picture covers it.
    target.DrawCentred(shadow, cx + dx, cy + dy);
    target.DrawCentred(picture, cx, cy);
}

Canvas Canvas::Rotated(float angle) const
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Output size is the rotated bounding box plus 2 pixels; a 100 x 50 picture turned a quarter
    // turn becomes about 52 x 102.
    const int w = int(std::ceil(std::fabs(m_width * c) + std::fabs(m_height * s))) + 2;
    const int h = int(std::ceil(std::fabs(m_width * s) + std::fabs(m_height * c))) + 2;
    Canvas out(w, h);
    const float scx = m_width / 2.0f, scy = m_height / 2.0f, dcx = w / 2.0f, dcy = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = x + 0.5f - dcx, dy = y + 0.5f - dcy;
            // Each output pixel is mapped back into the source by the inverse rotation and sampled
            // bilinearly. Neighbours outside the source add nothing, so the edges fade to
            // transparent.
            const float sx = dx * c + dy * s + scx - 0.5f, sy = -dx * s + dy * c + scy - 0.5f;
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const float tx = sx - ix, ty = sy - iy;
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                {
                    const int px = ix + i, py = iy + j;
                    if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                        continue;
                    const float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
                    for (int k = 0; k < 4; ++k)
                        acc[k] += m_px[(size_t(py) * m_width + px) * 4 + k] * wgt;
                }
            for (int k = 0; k < 4; ++k)
                out.m_px[(size_t(y) * w + x) * 4 + k] = acc[k];
        }
    return out;
}

Canvas Canvas::Tinted(const Color& tint) const
{
    Canvas out = *this;
    for (size_t i = 0; i < out.m_px.size(); i += 4)
    {
        // Scaling premultiplied colour by the tint gives the same result as tinting the straight
        // colour, so alpha needs no change.
        out.m_px[i] *= tint.r;
        out.m_px[i + 1] *= tint.g;
        out.m_px[i + 2] *= tint.b;
    }
    return out;
}
