#pragma once

#include <string>
#include <vector>

// Colours are straight (not premultiplied) RGBA floats, 0..1; a canvas stores premultiplied pixels.
struct Color
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

Color Rgb(int hex, float alpha = 1.0f);
Color Mix(const Color& a, const Color& b, float t);
Color Scale(const Color& c, float brightness);
Color WithAlpha(const Color& c, float alpha);

//! A premultiplied RGBA picture with "over" painting, used by every generator.
class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    //! Paints colour c over pixel (x, y) with coverage 0..1; outside pixels are ignored.
    void Blend(int x, int y, const Color& c, float coverage);
    //! Adds light: the colour times coverage is added to the pixel's colour (alpha unchanged unless addAlpha).
    void Add(int x, int y, const Color& c, float coverage, bool addAlpha = false);
    Color Get(int x, int y) const; //!< straight colour
    float Alpha(int x, int y) const;

    //! Draws another canvas over this one with its top left corner at (x, y).
    void Draw(const Canvas& other, int x, int y, float opacity = 1.0f);
    //! The same, centred on (cx, cy).
    void DrawCentred(const Canvas& other, float cx, float cy, float opacity = 1.0f);
    //! Multiplies every pixel's alpha (and colour) by factor.
    void Fade(float factor);
    //! Three box blur passes of the given radius (close to a gaussian).
    void Blur(int radius);
    //! A canvas of the same size holding only this one's alpha, as colour c.
    Canvas Silhouette(const Color& c) const;
    //! A copy of the rectangle (x, y, w, h).
    Canvas Crop(int x, int y, int w, int h) const;
    //! A copy turned by angle (radians, clockwise on screen) about its centre, grown to hold every corner.
    Canvas Rotated(float angle) const;
    //! A copy with every colour multiplied by the tint (alpha unchanged).
    Canvas Tinted(const Color& tint) const;
    //! A smaller or larger copy (box filter when shrinking, bilinear when growing).
    Canvas Resized(int width, int height) const;

    //! Writes a PNG; opaque pictures may be written without the alpha channel.
    void SavePng(const std::string& path, bool withAlpha = true) const;

private:
    int m_width, m_height;
    std::vector<float> m_px; //!< premultiplied r, g, b, a
};

//! Writes a soft shadow of picture's alpha under it: blurred, offset and of the given darkness.
void DrawWithShadow(Canvas& target, const Canvas& picture, float cx, float cy, float dx, float dy, int blur,
                    float darkness);
