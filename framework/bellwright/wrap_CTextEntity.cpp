/*
 * Binds CTextEntity to Lua with a string constructor, adapters for its overloaded font, width and
 * colour setters, and ExplodeText converted to a Lua list. Each adapter fixes one C++ overload so
 * luabind can register it under the script name. GetWidth with a text measures that text; without
 * one, it measures the entity's own text. Both factories, with and without localization, are
 * registered alongside.
 */
#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/CScriptMade.h"
#include "framework/services/ScriptBinding.h"

namespace
{

using Bellwright::CGUIControl;
using Bellwright::CRenderClipper;
using Bellwright::CTextEntity;

//! Scripts name the font; all three colours follow it.
void SetFontByName(CTextEntity& entity, const std::string& name)
{
    entity.SetFont(Bellwright::CResourceManager::Instance()->GetFont(name, true));
}

float GetTextWidth(CTextEntity& entity, const std::string& text)
{
    return entity.GetWidth(text);
}

float GetOwnWidth(CTextEntity& entity)
{
    return entity.GetWidth();
}

// Fixes the string overload of SetColor for luabind.
void SetColorText(CTextEntity& entity, const std::string& color)
{
    entity.SetColor(color);
}

//! The pages as a list, numbered from 1.
luabind::object ExplodeText(CTextEntity& entity, const std::string& text, float width, float height, lua_State* L)
{
    // An empty page list yields an empty table. Three pages from ExplodeText land at keys 1, 2 and
    // 3, as Lua's # operator and ipairs expect.
    luabind::object pages = luabind::newtable(L);
    int index = 1;
    for (const std::string& page : entity.ExplodeText(text, width, height))
        pages[index++] = page;
    return pages;
}

void RegisterTextEntity()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // CScriptMade and CScriptHold go in as further class_ template arguments. The constructor lets
    // a script build an entity with CTextEntity("...").
    luabind::module(L)[luabind::class_<CTextEntity, luabind::bases<CGUIControl, CRenderClipper>,
                                       CScriptMade<CTextEntity>, CScriptHold<CTextEntity>>("CTextEntity")
                           .def(luabind::constructor<const std::string&>())
                           .def("SetFont", &SetFontByName)
                           .def("SetText", &CTextEntity::SetText)
                           .def("GetText", &CTextEntity::GetText)
                           .def("EnableClipping", &CTextEntity::EnableClipping)
                           .def("SetTextAlignment", &CTextEntity::SetTextAlignment)
                           .def("GetWidth", &GetTextWidth)
                           .def("GetWidth", &GetOwnWidth)
                           .def("SetTracking", &CTextEntity::SetTracking)
                           .def("SetBorderSize", &CTextEntity::SetBorderSize)
                           .def("SetColor", &SetColorText)
                           .def("SetVisible", &CTextEntity::SetVisible)
                           .def("SetSpacing", &CTextEntity::SetSpacing)
                           .def("GetSpacing", &CTextEntity::GetSpacing)
                           .def("ExplodeText", &ExplodeText)
                           .def("SetHighlightColor", &CTextEntity::SetHighlightColor),
                       luabind::def("CreateTextEntityWOLocalization", &Bellwright::CreateTextEntityWOLocalization),
                       luabind::def("CreateTextEntity", &Bellwright::CreateTextEntity)];
}

// Joins the ordered binding list when this constant is initialized.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterTextEntity, Bellwright::EScriptBindingOrder::TextEntity);

} // namespace
