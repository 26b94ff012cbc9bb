/*
 * A probe entity writes each callback it gets, as its name followed by the event, into a journal
 * vector the test owns, and runs an optional hook on update. The entity fixture sends the game log
 * to a file for each test and installs a fresh entity manager. At teardown it checks that no
 * entity counted by CCountBase is still alive.
 */
#include "tests/framework/tarn/EntityTestFixture.h"

#include "tests/support/TestFiles.h"

namespace entity_test
{

CProbe::CProbe(std::vector<std::string>* journal, const std::string& name) : m_journal(journal)
{
    SetName(name);
}

CProbe::~CProbe()
{
    Note("deleted");
}

void CProbe::Update(float)
{
    Note("update");
    if (onUpdate)
        onUpdate();
}

void CProbe::Render()
{
    Note("render");
}

void CProbe::OnFocusGained()
{
    Note("gained");
}

void CProbe::OnFocusLost()
{
    Note("lost");
}

void CProbe::OnAdded()
{
    Note("added");
}

void CProbe::Note(const std::string& what)
{
    // A null journal makes the probe record nothing.
    if (m_journal)
        m_journal->push_back(m_name + " " + what);
}

void EntityTest::SetUp()
{
    m_logPath = test_support::CurrentTestFolder("oak_entity_").string() + ".html";
    CGameLog::Instance()->SetMachineDescriber([] { return SMachineDescription(); });
    CGameLog::Instance()->SetFileName(m_logPath.string());
    CGameLog::Instance()->Start();
    manager = std::make_unique<TarnFramework::CEntityManager>();
    TarnFramework::EngineServices()->entityManager = manager.get();
}

void EntityTest::TearDown()
{
    manager.reset();
    TarnFramework::EngineServices()->entityManager = nullptr;
    EXPECT_EQ(TarnFramework::CCountBase::s_liveCount, 0) << "an entity leaked or was deleted twice";
    CGameLog::Instance()->SetFileName("");
    std::filesystem::remove(m_logPath);
}

CProbe* EntityTest::AddJoined(const std::string& name)
{
    auto* probe = new CProbe(&journal, name);
    manager->Add(probe);
    manager->Update(0.0f);
    // The journal is cleared after the joining update, so checks see only the events that come
    // after the probe joined.
    journal.clear();
    return probe;
}

std::string EntityTest::Log() const
{
    return test_support::ReadFile(m_logPath);
}

} // namespace entity_test
