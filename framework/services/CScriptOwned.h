#pragma once

#include <memory>
#include <utility>

namespace Bellwright
{

//! What a script value holds of an object that a script function made for the script (an animation from
//! "CreateAnimation"): the value owns the object until a call takes it over (HandOver in ScriptObjectConverter.h),
//! and from then on reaches it only while it lives, like a CScriptHandle. T tells of its deletion (LifeToken).
template <class T> class CScriptOwned
{
public:
    //! Takes ownership of object, which must not be null.
    explicit CScriptOwned(T* object) : m_object(object), m_life(object->LifeToken()) {}
    CScriptOwned(CScriptOwned&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)), m_life(std::move(other.m_life)), m_owned(other.m_owned)
    {
    }
    CScriptOwned(const CScriptOwned&) = delete;
    CScriptOwned& operator=(const CScriptOwned&) = delete;
    CScriptOwned& operator=(CScriptOwned&&) = delete;
    ~CScriptOwned()
    {
        if (m_owned && m_object && *m_life)
            delete m_object;
    }

    //! The object now belongs to whoever took it over; the value keeps watching its life.
    void Release() { m_owned = false; }

    friend T* get_pointer(const CScriptOwned& owned)
    {
        return owned.m_object && *owned.m_life ? owned.m_object : nullptr;
    }

private:
    T* m_object;                        //!< owned while m_owned; valid only while *m_life
    std::shared_ptr<const bool> m_life; //!< the object's token
    bool m_owned = true;
};

} // namespace Bellwright
