#pragma once

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"
#include "framework/services/ScriptBinding.h"

#include "tests/framework/tarn/AudioTestSupport.h"
#include "tests/support/TestFiles.h"

#include <memory>
#include <string>

// Sound and music entity tests: the audio manager on a virtual device and an entity manager of their own, both
// installed as the engine owner's, and the game log in the temporary folder.

class AudioEntityTest : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        m_logPath = m_folder.Path() + "/Log.html";
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->SetFileName(m_logPath);
        CGameLog::Instance()->Start();
        entities = std::make_unique<TarnFramework::CEntityManager>();
        TarnFramework::EngineServices()->entityManager = entities.get();
        TarnFramework::EngineServices()->audioManager = &m_manager;
    }

    void TearDown() override
    {
        Bellwright::CScriptManager::Instance()->RunString("entity = nil collectgarbage()");
        entities.reset();
        TarnFramework::EngineServices()->entityManager = nullptr;
        TarnFramework::EngineServices()->audioManager = nullptr;
        CGameLog::Instance()->SetFileName("");
    }

    //! One frame: the entity manager's update, then the audio manager's.
    void Frame(float dt = 0.01f)
    {
        entities->Update(dt);
        m_manager.Update(dt);
    }

    void RunLua(const std::string& code) { Bellwright::CScriptManager::Instance()->RunString(code); }

    template <class T> T LuaGlobal(const std::string& name)
    {
        lua_State* L = Bellwright::CScriptManager::Instance()->GetState();
        return luabind::object_cast<T>(luabind::globals(L)[name]);
    }

    std::string Log() const { return test_support::ReadFile(m_logPath); }

    std::unique_ptr<TarnFramework::CEntityManager> entities;

private:
    std::string m_logPath;
};
