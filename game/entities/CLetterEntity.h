#pragma once

#include "framework/tarn/CEntity.h"

#include <string>

//! One character of a title, drawn in white with a bitmap font from the resource manager. Its opacity, scale and
//! angle (its own, not the screen angle) go into the drawing; an effector usually animates them. It is not handed
//! to the entity manager by itself.
class CLetterEntity : public TarnFramework::CEntity
{
public:
    CLetterEntity(char letter, const std::string& fontName);
    ~CLetterEntity() override;

    //! Draws the character with its top-left corner 30 x scale + 20 pixels above the screen position; the font's
    //! colour, rotation and scale are put back afterwards.
    void Render() override;

    char GetLetter() const { return m_letter; }
    const std::string& GetFontName() const { return m_fontName; }

private:
    char m_letter;
    std::string m_fontName; //!< a font of the resource manager
};
