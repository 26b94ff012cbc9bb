#pragma once

namespace Bellwright
{

//! The order in which the registrations queued at start-up bind their script classes. The binding library needs
//! a base class bound before every class derived from it, and the static initializers that queue registrations
//! run in link order, which no one controls; so each registration is queued with its place in this list.
enum class EScriptBindingOrder
{
    Timer = 1,
    Animation,
    RenderClipper,
    Entity,
    AutoRegisterEntity,
    RegionEntity,
    Sprite,
    CompositionElement,
    CompositionSequence,
    MouseHolder,
    AnimationEffector,
    AutoRegAnimationEffector,
    TextureEffector,
    AnimEntity,
    GUIControl,
    Slider,
    CheckBox,
    ProgressBar,
    Text,
    TextEntity,
    ButtonEntity,
    ScreenEntity,
    ScreenEx,
    Console,
    MovieScreen,
    LogoScreen,
    ScreenController,
    MenuScreen,
    CreditsScreen,
    LoadScreen,
    PlayersScreen,
    Player,
    GameScreen,
    LevelScreen,
    Panel,
    Task,
    Inventory,
    GameState,
    PlayField,
    GameObject,
    SoundEntity,
    MusicEntity,
    ParticleSystemEntity,
    NotificationCenter,
    GameManager,
    MovieEntity,
    FlashEntity,
    DesktopExtras,
    //! registrations without a place of their own run after all of the above, in the order they were queued
    Last
};

} // namespace Bellwright
