#pragma once

#include "engine/OAK.h"
#include "engine/oakSprite.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

// Alignment bits of Render, Printf and PrintfBox.
#define OAKTEXT_LEFT 0
#define OAKTEXT_RIGHT 1
#define OAKTEXT_CENTER 2
#define OAKTEXT_HORZMASK 0x03
#define OAKTEXT_TOP 0
#define OAKTEXT_BOTTOM 4
#define OAKTEXT_MIDDLE 8
#define OAKTEXT_VERTMASK 0x0C

//! A bitmap font: one glyph texture and, per character code 0..255, the glyph's rectangle and the space before
//! and after it. Owns its letters and its texture. Holds one engine reference.
class oakFont
{
public:
    //! Reads the description from text when textLength is not 0 (filename then only names the font in messages
    //! and gives the folder of a "Bitmap" line), else from the file filename. tex, when given, is the glyph
    //! texture and the font frees it. A font that fails to load has no letters and draws nothing.
    oakFont(const char* filename, HTEXTURE tex = 0, bool bMipmap = false, const char* text = nullptr,
            int textLength = 0);
    oakFont(const oakFont&) = delete;
    oakFont& operator=(const oakFont&) = delete;
    ~oakFont();

    //! Draws text from (x, y): align OAKTEXT_LEFT, OAKTEXT_RIGHT (lines end at x) or OAKTEXT_CENTER.
    void Render(float x, float y, int align, const char* text);
    void Printf(float x, float y, int align, const char* format, ...) __attribute__((format(printf, 5, 6)));
    //! Word-wraps the formatted text to width w and places the block in the box by both alignment bit pairs.
    void PrintfBox(float x, float y, float w, float h, int align, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    //! Pixels: the first line's width, or with bMultiline the widest line's.
    float GetStringWidth(const char* text, bool bMultiline = true) const;

    void SetColor(DWORD col);
    DWORD GetColor() const { return dwCol; }
    void SetZ(float z);
    float GetZ() const { return fZ; }
    void SetBlendMode(int blend);
    int GetBlendMode() const { return nBlend; }
    void SetScale(float scale) { fScale = scale; }
    float GetScale() const { return fScale; }
    //! Extra horizontal scale.
    void SetProportion(float prop) { fProportion = prop; }
    float GetProportion() const { return fProportion; }
    //! Radians; each letter turns about its own top-left corner.
    void SetRotation(float rot) { fRot = rot; }
    float GetRotation() const { return fRot; }
    //! Extra pixels after each letter.
    void SetTracking(float tracking) { fTracking = tracking; }
    float GetTracking() const { return fTracking; }
    //! Line-spacing factor.
    void SetSpacing(float spacing) { fSpacing = spacing; }
    float GetSpacing() const { return fSpacing; }
    //! The tallest glyph in pixels, before scaling.
    float GetHeight() const { return fHeight; }
    //! Why the font did not load whole (the file unreadable, no font description, its glyph picture failing, a
    //! letter line that cannot be read, no letters); empty when it did.
    const std::string& GetLoadProblem() const { return loadProblem; }

private:
    //! The letter drawn for chr: its own, else '?', else null (skipped, no width).
    oakSprite* Letter(unsigned char chr) const;
    float Advance(unsigned char chr) const;
    void Load(const char* filename, bool bMipmap, std::string_view description);
    bool ReadBitmapLine(const char* filename, std::string_view line, bool bMipmap);
    //! False when the line names no letter that can be read.
    bool ReadCharLine(std::string_view line);
    //! Keeps the first problem of the load.
    void NoteProblem(const std::string& problem);
    float LineWidth(const char* begin, const char* end, bool bMultiline) const;
    float HorizontalOffset(int align, const char* line) const;
    void WrapToWidth(char* text, float w, int* lines) const;

    HTEXTURE hTexture; //!< owned
    std::array<std::unique_ptr<oakSprite>, 256> letters;
    float pre[256];
    float post[256];
    float fHeight;
    float fScale;
    float fProportion;
    float fRot;
    float fTracking;
    float fSpacing;
    DWORD dwCol;
    float fZ;
    int nBlend;
    std::string loadProblem;

    static OAK* oak;
};
