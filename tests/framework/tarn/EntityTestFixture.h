#pragma once

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"
#include "framework/services/CGameLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    CProbe(std::vector<std::string>* journal, const std::string& name);
    ~CProbe() override;

    void Update(float) override;
    void Render() override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnAdded() override;

    std::function<void()> onUpdate;

private:
    void Note(const std::string& what);

    std::vector<std::string>* m_journal; //!< not owned
};

class EntityTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    //! A probe handed to the manager and joined by one update (which updates nothing yet).
    CProbe* AddJoined(const std::string& name);
    std::string Log() const;

    std::unique_ptr<TarnFramework::CEntityManager> manager;
    std::vector<std::string> journal;

private:
    std::filesystem::path m_logPath;
};

} // namespace entity_test
