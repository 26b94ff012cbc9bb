/*
 * Implements the logo screen: a movie screen that places each logo animation at the middle of the
 * 1024 x 768 screen. When shown, it fades itself from transparent to opaque and back over its
 * remaining time.
 */
#include "src/Screens/Movie/CLogoScreen.h"

#include "game/entities/CAnimExEntity.h"
#include "game/entities/CAutoRegisterAnimationEffector.h"

namespace
{

// The middle of the 1024 x 768 screen, as an x and y position.
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;

} // namespace

CLogoScreen::CLogoScreen(const std::string& name) : CMovieScreen(name) {}

CLogoScreen::~CLogoScreen() = default;

void CLogoScreen::SetLogo(const std::string& textureName)
{
    // CreateAnimation comes from CScreenEx and returns the new animation, which is moved to the
    // centre here.
    CreateAnimation(textureName)->SetPosXY(kCentreX, kCentreY);
}

void CLogoScreen::OnShow()
{
    // The base OnShow turns off the engine's cursor sprite.
    CMovieScreen::OnShow();
    auto* fade = new CAutoRegisterAnimationEffector();
    // The duration is read when the screen is shown, so a script must call SetDuration before
    // showing it. With 4 s the keys fall at 0, 2 and 4 s. With a duration of 0, all three keys sit
    // at time 0.
    const float duration = GetDuration();
    fade->SetKey(TarnFramework::CAnimationEffector::CHANNEL_OPACITY, 0.0f, 0.0f);
    fade->SetKey(TarnFramework::CAnimationEffector::CHANNEL_OPACITY, duration * 0.5f, 1.0f);
    fade->SetKey(TarnFramework::CAnimationEffector::CHANNEL_OPACITY, duration, 0.0f);
    fade->AttachTo(this);
    // An effector plays only once it has its parent.
    fade->Play();
}

CLogoScreen* CreateLogoScreen(const std::string& name)
{
    return new CLogoScreen(name);
}
