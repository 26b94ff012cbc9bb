/*
 * Builds an animated caption. ShowTitle makes one letter entity per character and lays the letters
 * left to right from a start that centres the whole string's width on x = 20. Each letter gets a
 * key-framed animation effector whose keys SetStyleKeys chooses from the style and the letter's
 * entrance time. Letters and effectors are handed to the entity manager; the title only keeps
 * pointers to its letters.
 */
#include "game/entities/CTitleEntity.h"

#include "game/entities/CLetterEntity.h"

#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAnimationEffector.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CResourceManager.h"
#include "engine/oakFont.h"

namespace
{

using TarnFramework::CAnimationEffector;

constexpr float kLetterDelay = 0.05f; //!< seconds between the entrances of two letters

//! Sets the keys of the style, t seconds being the letter's entrance and x its place; returns the last key's time,
//! or 0 for an unknown style.
float SetStyleKeys(CAnimationEffector& effector, int style, float t, float x)
{
    // Each channel's first key is at time 0, so a letter keeps its starting state until its
    // entrance. For example, letter 3 in DROP has t = 0.15: it is fully opaque at 0.15, lands on y
    // = 0 at 0.55 and fades out between 4.15 and 4.45, the time returned.
    switch (style)
    {
    // The y keys start at -180 and then bounce to -15 and -8, each time returning to 0, the last
    // time at t + 2.
    case CTitleEntity::STYLE_DROP:
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, 0.0f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 4.0f, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 4.3f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_X, 0.0f, x);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, 0.0f, -180.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 0.4f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 0.8f, -15.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 1.2f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 1.6f, -8.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 2.0f, 0.0f);
        return t + 4.3f;
    // Scale overshoots to 1.3 at t + 0.1 and settles at 1 by t + 0.2, while x moves by -3 and y by
    // +3 at the overshoot and both move back.
    case CTitleEntity::STYLE_POP:
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, 0.0f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 2.2f, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 2.5f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_SCALE, 0.0f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_SCALE, t + 0.1f, 1.3f);
        effector.SetKey(CAnimationEffector::CHANNEL_SCALE, t + 0.2f, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_X, 0.0f, x);
        effector.SetKey(CAnimationEffector::CHANNEL_X, t + 0.1f, x - 3.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_X, t + 0.2f, x);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, 0.0f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 0.1f, 3.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_Y, t + 0.2f, 0.0f);
        return t + 2.5f;
    // Holds opacity at 0 both at time 0 and at t, then rises to 1 over the 0.2 s after t.
    case CTitleEntity::STYLE_FADE:
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, 0.0f, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t, 0.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 0.2f, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 2.5f, 1.0f);
        effector.SetKey(CAnimationEffector::CHANNEL_OPACITY, t + 2.8f, 0.0f);
        return t + 2.8f;
    // No keys are set, so the letter keeps the position and scale given in ShowTitle.
    default:
        return 0.0f;
    }
}

} // namespace

CTitleEntity::CTitleEntity() = default;

CTitleEntity::~CTitleEntity() = default;

float CTitleEntity::ShowTitle(const std::string& text, const std::string& fontName, int style)
{
    const Bellwright::CFontHandle font = Bellwright::CResourceManager::Instance()->GetFont(fontName, true);
    // The start is 20 minus half the string's width; a 100-pixel string starts at -30 and reaches
    // 70.
    float x = 20.0f - font.GetValue()->GetStringWidth(text.c_str(), true) * 0.5f;
    float endTime = 0.0f;
    // Played once per call, even for an empty text, and only when an audio manager exists.
    if (m_engine->audioManager)
        m_engine->audioManager->PlaySound("OnTitleLetterAppear", false);

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const float t = kLetterDelay * static_cast<float>(i);
        auto* letter = new CLetterEntity(text[i], fontName);
        // The letter is recorded and attached before it is positioned and registered with the
        // entity manager.
        m_letters.push_back(letter);
        letter->AttachTo(this);
        letter->SetXY(x, 0.0f);
        letter->SetScale(1.0f);
        TarnFramework::AddToEntityManager(letter);

        auto* effector = new CAnimationEffector();
        effector->AttachTo(letter);
        effector->SetMode(0);
        // Overwritten for each letter. Every style ends at t plus a fixed time, so the last
        // letter, with the largest t, gives the latest end.
        endTime = SetStyleKeys(*effector, style, t, x);
        effector->Play();
        TarnFramework::AddToEntityManager(effector);

        // The advance is the width of this character measured on its own.
        const char single[2] = {text[i], '\0'};
        x += font.GetValue()->GetStringWidth(single, true);
    }
    return endTime;
}

CTitleEntity* CreateTitleEntity(TarnFramework::CEntity* parent)
{
    auto* title = new CTitleEntity();
    TarnFramework::AddToEntityManager(title);
    // Registered first, then attached only when a parent is given.
    if (parent)
        title->AttachTo(parent);
    return title;
}
