/*
 * Binds CButtonEntity to scripts. It has three constructors and three CreateButton overloads,
 * which take resource names, sprites or animations for the up, over and down states, plus a
 * caption and a listener. Each sprite setter goes through one SetSpriteFromScript instantiation,
 * which inspects the script value and calls the matching member overload. The registration is
 * queued at static initialisation in the ButtonEntity slot.
 */
#include "framework/bellwright/CButtonEntity.h"
#include "framework/tarn/CButtonListener.h"
#include "framework/services/ScriptBinding.h"

#include "engine/oakSprite.h"

namespace
{

using Bellwright::CButtonEntity;
using TarnFramework::CButtonListener;

using NamesForm = CButtonEntity* (*)(const std::string&, const std::string&, const std::string&, const std::string&,
                                     CButtonListener*);
using SpritesForm = CButtonEntity* (*)(oakSprite*, oakSprite*, oakSprite*, const std::string&, CButtonListener*);
using AnimationsForm = CButtonEntity* (*)(Bellwright::CAnimation*, Bellwright::CAnimation*, Bellwright::CAnimation*,
                                          const std::string&, CButtonListener*);
using ByName = void (CButtonEntity::*)(const std::string&);
using BySprite = void (CButtonEntity::*)(oakSprite*);
using ByAnimation = void (CButtonEntity::*)(Bellwright::CAnimation*);

// One script method per slot: a name picks the resource script's sprite, an animation keeps its texture alive in
// the button, any other sprite is copied plainly and nil is refused. Separate overloads would make nil ambiguous.
template <ByName byName, BySprite bySprite, ByAnimation byAnimation>
void SetSpriteFromScript(CButtonEntity* button, const luabind::object& sprite)
{
    // The order of the tests matters. A string is checked first, and the CAnimation cast is tried
    // before the plain sprite cast, because an animation would also pass as an oakSprite and would
    // then miss its own overload. *animation unwraps the optional that object_cast_nothrow
    // returns. For example, SetSpriteUp("name") takes the name form, and an animation from
    // CreateAnimationByTextureName takes the animation form. Nil, or any other value, fails both
    // casts and reaches the sprite form as nullptr.
    if (luabind::type(sprite) == LUA_TSTRING)
        (button->*byName)(luabind::object_cast<std::string>(sprite));
    else if (const auto animation = luabind::object_cast_nothrow<Bellwright::CAnimation*>(sprite))
        (button->*byAnimation)(*animation);
    else
        (button->*bySprite)(luabind::object_cast_nothrow<oakSprite*>(sprite).get_value_or(nullptr));
}

void RegisterButtonEntity()
{
    // The static_casts to NamesForm, SpritesForm and AnimationsForm each pick one overload of
    // Bellwright::CreateButton, and all three are bound under the single Lua name "CreateButton",
    // so luabind chooses by argument types. Each SetSpriteFromScript instantiation names the same
    // member three times, and the template parameter types select its string, sprite and animation
    // overloads.
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // The constructors give the button to the entity manager, which deletes it: the script value only refers to it.
    luabind::module(
        L)[luabind::class_<CButtonEntity, luabind::bases<Bellwright::CGUIControl>,
                           Bellwright::CScriptHandle<CButtonEntity>>("CButtonEntity")
               .def(luabind::constructor<const std::string&, const std::string&, const std::string&, const std::string&,
                                         CButtonListener*>())
               .def(luabind::constructor<oakSprite*, oakSprite*, oakSprite*, const std::string&, CButtonListener*>())
               .def(luabind::constructor<Bellwright::CAnimation*, Bellwright::CAnimation*, Bellwright::CAnimation*,
                                         const std::string&, CButtonListener*>())
               .def("GetCaption", &CButtonEntity::GetCaption)
               .def("GetName", &CButtonEntity::GetName)
               .def("SetMouseOverScale", &CButtonEntity::SetMouseOverScale)
               .def("SetTitle", &CButtonEntity::SetTitle)
               .def("GetTitle", &CButtonEntity::GetTitle)
               .def("DestroyChildren", &CButtonEntity::DestroyChildren)
               .def("SetSpriteUp", &SetSpriteFromScript<&CButtonEntity::SetSpriteUp, &CButtonEntity::SetSpriteUp,
                                                        &CButtonEntity::SetSpriteUp>)
               .def("SetSpriteOver", &SetSpriteFromScript<&CButtonEntity::SetSpriteOver, &CButtonEntity::SetSpriteOver,
                                                          &CButtonEntity::SetSpriteOver>)
               .def("SetSpriteDown", &SetSpriteFromScript<&CButtonEntity::SetSpriteDown, &CButtonEntity::SetSpriteDown,
                                                          &CButtonEntity::SetSpriteDown>)
               .def("SetPressed", &CButtonEntity::SetPressed)
               .def("GetSpriteUp", &CButtonEntity::GetSpriteUp)
               .def("GetSpriteOver", &CButtonEntity::GetSpriteOver)
               .def("GetSpriteDown", &CButtonEntity::GetSpriteDown)
               .def("UseRectAndTextureTestpoint", &CButtonEntity::UseRectAndTextureTestpoint)
               .def("DisableIfHidden", &CButtonEntity::DisableIfHidden),
           luabind::def("CreateButton", static_cast<NamesForm>(&Bellwright::CreateButton)),
           luabind::def("CreateButton", static_cast<SpritesForm>(&Bellwright::CreateButton)),
           luabind::def("CreateButton", static_cast<AnimationsForm>(&Bellwright::CreateButton))];
}

// Runs at static initialisation; the flag only forces the registration call.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterButtonEntity, Bellwright::EScriptBindingOrder::ButtonEntity);

} // namespace
