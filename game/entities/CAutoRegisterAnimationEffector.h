#pragma once

#include "framework/bellwright/CAnimationEffectorEx.h"

#include <string>

//! The key-framed effector that hands itself to the entity manager when constructed and attaches to an entity
//! given by its full name.
class CAutoRegisterAnimationEffector : public Bellwright::CAnimationEffectorEx
{
public:
    CAutoRegisterAnimationEffector();
    ~CAutoRegisterAnimationEffector() override;

    using Bellwright::CAnimationEffectorEx::AttachTo;
    //! Attaches to the registered entity of that full name (the ancestors' names and its own, joined by dots).
    //! When there is none, the warning "Attaching to a NULL object" is logged and the effector stays where it is.
    void AttachTo(const std::string& fullName);
};

//! A new effector; its constructor has handed it to the entity manager, which owns it.
CAutoRegisterAnimationEffector* CreateAnimationEffector();
