#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Bellwright
{

//! Whether T tells of its deletion: it has LifeToken(), a shared flag that stays true until the object is deleted
//! (entities, timers, game state records).
template <class T, class = void> struct HasLifeToken : std::false_type
{
};
template <class T>
struct HasLifeToken<T, std::void_t<decltype(std::shared_ptr<const bool>(std::declval<const T&>().LifeToken()))>>
    : std::true_type
{
};

//! What a script value holds of an object that C++ owns and deletes. The binding library reaches the object only
//! through get_pointer, which gives null once the object is deleted; the script side turns that into a script
//! error where the value is converted (ScriptObjectConverter.h). The handle never deletes the object.
template <class T> class CScriptHandle
{
public:
    //! object must not be null.
    explicit CScriptHandle(T* object) : m_object(object), m_life(object->LifeToken()) {}

    friend T* get_pointer(const CScriptHandle& handle) { return *handle.m_life ? handle.m_object : nullptr; }

private:
    T* m_object;                        //!< not owned; valid only while *m_life
    std::shared_ptr<const bool> m_life; //!< the object's token
};

} // namespace Bellwright
