#pragma once

#include <memory>

namespace Bellwright
{

//! The flag behind an object's LifeToken(): true from the object's construction until its destruction. A class
//! keeps one as a member and hands out Get(); whoever keeps a copy of that learns when the object is gone. A copy
//! of the object is another object, so copying or assigning the owner leaves each token with its own object.
//! It lives with the engine so that the engine's own objects that scripts reach (sprites, animations) carry one.
class CLifeToken
{
public:
    CLifeToken() : m_alive(std::make_shared<bool>(true)) {}
    CLifeToken(const CLifeToken&) : CLifeToken() {}
    CLifeToken& operator=(const CLifeToken&) { return *this; }
    ~CLifeToken() { End(); }

    //! Marks the owner gone before the token itself goes, for an owner whose own teardown must not count as alive.
    void End() { *m_alive = false; }

    //! True until the owner is destroyed.
    std::shared_ptr<const bool> Get() const { return m_alive; }

private:
    std::shared_ptr<bool> m_alive;
};

} // namespace Bellwright
