#include "src/Base/GameApp.h"
#include "framework/services/ScriptBinding.h"

template <>
struct Bellwright::ScriptEnumRange<Bellwright::ECursorDisplayMode>
    : ScriptEnumValues<Bellwright::CURSOR_HIDDEN, Bellwright::CURSOR_SYSTEM_WITH_COPY>
{
};

// Bound by the application's start-up itself, not through the queue of registrations: the class exists only
// once the application runs. A second application in the same process finds it bound already.
void GameApp::RegisterScriptClass()
{
    static bool s_bound = false;
    if (s_bound)
        return;
    s_bound = true;
    using Bellwright::CApplication;
    using SetCursorNow = void (GameApp::*)(const std::string&);
    using SetCursorLater = void (GameApp::*)(const std::string&, float);
    lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
    // As the engine owner it also answers the "Engine" methods, which "GetEngine" hands out on the same object.
    luabind::module(L)[luabind::class_<GameApp, TarnFramework::CEngine>("GameApp")
                           .def("SetCustomCursor", static_cast<SetCursorNow>(&GameApp::SetCustomCursor))
                           .def("SetCustomCursor", static_cast<SetCursorLater>(&GameApp::SetCustomCursor))
                           .def("SetCursorMode", &CApplication::SetCursorMode)
                           .def("GetCursorMode", &CApplication::GetCursorMode)
                           .def("GetCurrentTime", &GameApp::GetCurrentTime)
                           .def("Exit", &CApplication::Exit)
                           .def("PerformExit", &GameApp::PerformExit)
                           .def("IsFullScreen", &CApplication::IsFullScreen)
                           .def("OpenUrlFromFile", &CApplication::OpenUrlFromFile)
                           .def("Minimize", &CApplication::Minimize),
                       luabind::def("GetGameApp", &GetGameApp)];
}
