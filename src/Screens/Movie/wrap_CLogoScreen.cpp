/*
 * Exposes CLogoScreen to Lua as "LogoScreen", derived from the script class of CMovieScreen. It
 * adds SetLogo and the global factory CreateLogoScreen, which scripts use because no constructor
 * is bound.
 */
#include "src/Screens/Movie/CLogoScreen.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterLogoScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::class_<CLogoScreen, CMovieScreen>("LogoScreen").def("SetLogo", &CLogoScreen::SetLogo),
                       luabind::def("CreateLogoScreen", &CreateLogoScreen)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterLogoScreen, Bellwright::EScriptBindingOrder::LogoScreen);

} // namespace
