#pragma once

// How script values of bound classes convert, both ways, in one place. Part of ScriptBinding.h, which every file
// that converts between script values and C++ objects includes, so all of them agree on it.
//
// To a script, an object that tells of its deletion (HasLifeToken) goes as a CScriptHandle, which resolves to null
// once the object is deleted. From a script, a value that resolves to null although it is not nil is such a
// deleted object: a call that gets one as an argument (its own object included) fails with a script error that
// names the call, instead of running on freed memory.

#include "framework/services/CScriptHandle.h"
#include "framework/services/CScriptOwned.h"

#include <luabind/back_reference.hpp>
#include <luabind/detail/make_instance.hpp>
#include <luabind/detail/policy.hpp>

#include <lua.hpp>

#include <type_traits>

namespace Bellwright
{

//! Raises the script error for the deleted object at stack index argument of the running bound call.
[[noreturn]] void RaiseDeletedObjectError(lua_State* L, int argument);
//! Raises the script error for an object at stack index argument that a call would take over although the script
//! does not own it.
[[noreturn]] void RaiseNotScriptOwnedError(lua_State* L, int argument);

//! Classes whose script values are checked: those that tell of their deletion, and every polymorphic class, since
//! a script may reach a deleted object through any of its bases.
template <class T>
constexpr bool kScriptChecked = std::is_class_v<T> && (std::is_polymorphic_v<T> || HasLifeToken<T>::value);

//! The binding library's converter Base for T (const or not) by pointer or reference, checked as described above.
template <class T, class Base> class CCheckedObjectConverter : public Base
{
public:
    using type = CCheckedObjectConverter;

    template <class Decorated> int match(lua_State* L, Decorated decorated, int index)
    {
        const int score = Base::match(L, decorated, index);
        if (score < 0 || this->result || lua_isnil(L, index))
            return score;
        // A negative index is a conversion C++ asked for (a cast, a script function's result): there a deleted
        // object simply does not convert. A call's arguments have positive indexes.
        if (index < 0)
            return -1;
        m_deleted = true;
        return score;
    }

    template <class Decorated> decltype(auto) apply(lua_State* L, Decorated decorated, int index)
    {
        if (m_deleted)
            RaiseDeletedObjectError(L, index);
        return Base::apply(L, decorated, index);
    }

    void apply(lua_State* L, T* object) { Push(L, object); }
    void apply(lua_State* L, T& object) { Push(L, &object); }

private:
    static void Push(lua_State* L, T* object)
    {
        if (!object)
        {
            lua_pushnil(L);
            return;
        }
        // An object made by a script class that derives from a bound class is that script object.
        if (luabind::get_back_reference(L, object))
            return;
        if constexpr (HasLifeToken<T>::value)
            luabind::detail::make_instance(L, CScriptHandle<T>(object));
        else
            luabind::detail::make_instance(L, object);
    }

    bool m_deleted = false;
};

//! Converts a script-owned object (CScriptOwned) that a call takes over: the script value lets go of it but keeps
//! watching its life, so using the value after the new owner deleted the object is a script error, not a use of
//! freed memory. The binding library's own adopt keeps a plain pointer in the value instead.
template <class Pointer> class CHandOverConverter : public luabind::default_converter<Pointer>
{
public:
    using type = CHandOverConverter;

    template <class Decorated> Pointer apply(lua_State* L, Decorated decorated, int index)
    {
        Pointer object = luabind::default_converter<Pointer>::apply(L, decorated, index);
        if (object)
            Release(L, index);
        return object;
    }

private:
    using Owned = CScriptOwned<std::remove_pointer_t<Pointer>>;

    static void Release(lua_State* L, int index)
    {
        luabind::detail::object_rep* value = luabind::detail::get_instance(L, index);
        void* owned = value ? value->get_instance(luabind::detail::registered_class<Owned>::id).first : nullptr;
        if (!owned)
            RaiseNotScriptOwnedError(L, index);
        static_cast<Owned*>(owned)->Release();
    }
};

template <int N> struct CHandOverPolicy : luabind::conversion_policy<N>
{
    static void precall(lua_State*, const luabind::index_map&) {}
    static void postcall(lua_State*, const luabind::index_map&) {}

    template <class T, class Direction> struct apply
    {
        using type = CHandOverConverter<T>;
    };
};

//! The call takes over the script-owned object given as argument N (in place of luabind::adopt).
template <int N> luabind::detail::policy_cons<CHandOverPolicy<N>, luabind::detail::null_type> HandOver(boost::arg<N>)
{
    return {};
}

} // namespace Bellwright

namespace luabind
{

template <class T>
struct default_converter<T*, std::enable_if_t<Bellwright::kScriptChecked<T> && !std::is_const_v<T>>>
    : Bellwright::CCheckedObjectConverter<T, detail::pointer_converter>
{
};

template <class T>
struct default_converter<const T*, std::enable_if_t<Bellwright::kScriptChecked<T>>>
    : Bellwright::CCheckedObjectConverter<const T, detail::const_pointer_converter>
{
};

// A pointer held in a const variable (what luabind::push and assigning to a global hand over) converts as the
// pointer does.
template <class T>
struct default_converter<T* const, std::enable_if_t<Bellwright::kScriptChecked<T>>> : default_converter<T*>
{
};

template <class T>
struct default_converter<T&, std::enable_if_t<Bellwright::kScriptChecked<T> && !std::is_const_v<T>>>
    : Bellwright::CCheckedObjectConverter<T, detail::ref_converter>
{
};

template <class T>
struct default_converter<const T&, std::enable_if_t<Bellwright::kScriptChecked<T>>>
    : Bellwright::CCheckedObjectConverter<const T, detail::const_ref_converter>
{
};

} // namespace luabind
