/*
 * Queues, during static initialisation, a registration that binds three desktop functions as
 * global Lua functions under their C++ names, ordered by EScriptBindingOrder::DesktopExtras.
 */
#include "src/Base/DesktopExtras.h"
#include "framework/services/ScriptBinding.h"

namespace
{

// Global functions, in no script table.
void RegisterDesktopExtras()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    luabind::module(L)[luabind::def("SaveResourceIntoMyDocumetsFolder", &SaveResourceIntoMyDocumetsFolder),
                       luabind::def("SetSystemScreenSaver", &SetSystemScreenSaver),
                       luabind::def("SetSystemWallpaper", &SetSystemWallpaper)];
}

// Initialising this constant is what queues the registration; its value is not read.
const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterDesktopExtras, Bellwright::EScriptBindingOrder::DesktopExtras);

} // namespace
