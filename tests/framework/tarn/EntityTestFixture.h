#pragma once

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Entity tests run with an entity manager of their own installed as the engine owner's, and the game log
// writing to a temporary file so that tests can read what was logged.

namespace entity_test
{

//! Records every call the entity manager makes on it into a shared journal.
class CProbe : public TarnFramework::CEntity
{
public:
    CProbe(std::vector<std::string>* journal, const std::string& name) : m_journal(journal) { SetName(name); }
    ~CProbe() override { Note("deleted"); }

    void Update(float) override
    {
        Note("update");
        if (onUpdate)
            onUpdate();
    }
    void Render() override { Note("render"); }
    void OnFocusGained() override { Note("gained"); }
    void OnFocusLost() override { Note("lost"); }
    void OnAdded() override { Note("added"); }

    std::function<void()> onUpdate;

private:
    void Note(const std::string& what)
    {
        if (m_journal)
            m_journal->push_back(m_name + " " + what);
    }

    std::vector<std::string>* m_journal; //!< not owned
};

class EntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_logPath = std::filesystem::temp_directory_path() /
                    ("oak_entity_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
                     info->name() + ".html");
        CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
        CGameLog::Instance()->SetFileName(m_logPath.string());
        CGameLog::Instance()->Start();
        manager = std::make_unique<TarnFramework::CEntityManager>();
        TarnFramework::EngineServices()->entityManager = manager.get();
    }

    void TearDown() override
    {
        manager.reset();
        TarnFramework::EngineServices()->entityManager = nullptr;
        EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, 0) << "an entity leaked or was deleted twice";
        CGameLog::Instance()->SetFileName("");
        std::filesystem::remove(m_logPath);
    }

    //! A probe handed to the manager and joined by one update (which updates nothing yet).
    CProbe* AddJoined(const std::string& name)
    {
        auto* probe = new CProbe(&journal, name);
        manager->Add(probe);
        manager->Update(0.0f);
        journal.clear();
        return probe;
    }

    std::string Log() const
    {
        std::ifstream in(m_logPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<TarnFramework::CEntityManager> manager;
    std::vector<std::string> journal;

private:
    std::filesystem::path m_logPath;
};

} // namespace entity_test
