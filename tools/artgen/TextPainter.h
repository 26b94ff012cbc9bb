#pragma once

#include "Canvas.h"
#include "Shapes.h"

#include <stb_truetype.h>

#include <string>
#include <vector>

//! Lays out one line of text from a TrueType font into a picture.
class TextPainter
{
public:
    explicit TextPainter(const std::string& fontFile);

    //! The text at the given pixel height, painted with paint (in the picture's own coordinates), with pad
    //! transparent pixels on every side.
    Canvas Render(const std::string& text, float pixelHeight, const Paint& paint, int pad = 8) const;

private:
    std::vector<unsigned char> m_data;
    stbtt_fontinfo m_font;
};

//! Draws text centred on (cx, cy) with a dark rim and a soft drop shadow, as titles are painted.
void DrawTitle(Canvas& canvas, const TextPainter& font, const std::string& text, float pixelHeight, float cx, float cy,
               const Paint& paint, const Color& rim, float rimWidth, float shadow);
