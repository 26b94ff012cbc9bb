#pragma once

#include "framework/tarn/CEntity.h"

#include <string>
#include <vector>

class CLetterEntity;

//! An animated caption: a line of text shown as one letter entity per character, each driven by its own key-framed
//! effector, so that the letters appear one after the other, move, stay and vanish. The title draws nothing itself;
//! its letters are its children. Whoever creates it hands it to the entity manager and attaches it where the caption
//! belongs.
class CTitleEntity : public TarnFramework::CEntity
{
public:
    //! The animation of the letters.
    enum EStyle
    {
        STYLE_DROP = 0, //!< drop in from above and bounce, stay 4 s, fade out
        STYLE_POP = 1,  //!< pop up in size with a small jolt, stay 2.2 s, fade out
        STYLE_FADE = 2  //!< fade in, stay 2.3 s, fade out
    };

    CTitleEntity();
    //! The letters are not deleted: they belong to the entity manager and are destroyed with the title.
    ~CTitleEntity() override;

    //! Adds and starts the letters of text in the font of that name (a font of the resource manager), centred on
    //! x = 20 of the title, letter i coming in 0.05 x i s after the first, and plays the sound
    //! "OnTitleLetterAppear". Returns the seconds from now until the last letter's animation ends: 0 for an empty
    //! text or for a style that is none of EStyle (its letters are placed but not animated). Letters of earlier
    //! calls stay.
    float ShowTitle(const std::string& text, const std::string& fontName, int style);

    //! Every letter made so far, in creation order; not owned, and deleted by the entity manager once destroyed.
    const std::vector<CLetterEntity*>& GetLetters() const { return m_letters; }

private:
    std::vector<CLetterEntity*> m_letters; //!< not owned
};

//! For scripts: a new title handed to the entity manager and attached to parent (null: none).
CTitleEntity* CreateTitleEntity(TarnFramework::CEntity* parent);
