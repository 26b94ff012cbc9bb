/*
 * Exposes CMovieScreen to Lua as "MovieScreen", derived from CScreenEx, together with the global
 * factory CreateMovieScreen. Registration is queued through AddScriptBinding at static
 * initialisation.
 */
#include "src/Screens/Movie/CMovieScreen.h"
#include "framework/services/ScriptBinding.h"

namespace
{

void RegisterMovieScreen()
{
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // Only SetDuration is bound, so scripts can set the remaining time but not read it. Precache
    // and Purge take a resource-group number.
    luabind::module(L)[luabind::class_<CMovieScreen, CScreenEx>("MovieScreen")
                           .def("Finish", &CMovieScreen::Finish)
                           .def("Precache", &CMovieScreen::Precache)
                           .def("Purge", &CMovieScreen::Purge)
                           .def("SetDuration", &CMovieScreen::SetDuration)
                           .def("TerminatesOnAnyKey", &CMovieScreen::TerminatesOnAnyKey)
                           .def("SetTerminatesOnAnyKey", &CMovieScreen::SetTerminatesOnAnyKey)
                           .def("FadesOutOnEnd", &CMovieScreen::FadesOutOnEnd)
                           .def("SetFadesOutOnEnd", &CMovieScreen::SetFadesOutOnEnd),
                       luabind::def("CreateMovieScreen", &CreateMovieScreen)];
}

const bool s_registered =
    Bellwright::AddScriptBinding(&RegisterMovieScreen, Bellwright::EScriptBindingOrder::MovieScreen);

} // namespace
