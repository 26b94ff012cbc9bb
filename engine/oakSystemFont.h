#pragma once

#include "engine/OAK.h"

// The built-in "SystemFont", stored in the program: a 512 x 512 PNG glyph image and a font description of the
// codes 32 to 255 (Windows-1252) without a "Bitmap" line. Owners load the image with
// Texture_Load(reinterpret_cast<const char*>(image.data), image.size) and build the font with
// oakFont("SystemFont", texture, false, description text, description size).

struct oakEmbeddedFile
{
    const unsigned char* data; //!< static, never freed
    DWORD size;                //!< bytes
};

oakEmbeddedFile oakSystemFontImage();
oakEmbeddedFile oakSystemFontDescription();
