#pragma once

#include "framework/tarn/CAnimEntity.h"

#include "engine/OAK.h"

#include <string>

//! An animation entity with the play controls, flip, blend mode, colour and hot spot that scripts use. The
//! animation operations do nothing while the entity has no animation.
class CAnimExEntity : public TarnFramework::CAnimEntity
{
public:
    CAnimExEntity();
    ~CAnimExEntity() override;

    //! Uses the animation of that name from the resource script without owning it. When no resource script
    //! declares it, the failure is logged and the entity is left without an animation.
    void SetAnimRef(const std::string& name);
    //! Writes the animation's hot spot as given (no flip adjustment).
    void SetHotSpot(float x, float y);
    void Play();
    void SetFrame(int frame);
    void SetFlip(bool x, bool y, bool hotSpot);
    void SetPosXY(float x, float y);
    //! Scale X first, then scale Y (each notifies the children).
    void SetScaleXY(float scaleX, float scaleY);
    void SetPosZ(float z);
    //! Tints all four corners of the animation and makes color the entity colour.
    void SetColor(DWORD color);
    void SetBlendMode(int mode);
    void SetMode(int mode);
};

//! A new animation entity without an animation, handed to the entity manager, which owns it.
CAnimExEntity* CreateAnimationEntity();
