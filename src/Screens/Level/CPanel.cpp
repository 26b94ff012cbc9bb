#include "src/Screens/Level/CPanel.h"

#include "src/Screens/Level/CTask.h"

namespace
{

//! Where the task list stands on the screen: the middle of the panel.
const oakVector kTaskListCentre(512.0f, 692.0f);

} // namespace

CPanel::CPanel(CLevelScreen* level) : CGameScreen(""), m_levelScreen(level), m_objectUnderMouse(nullptr) {}

CPanel::~CPanel() = default;

void CPanel::FillTaskList() {}

oakVector CPanel::GetTaskTextPos(const std::string&) const
{
    return kTaskListCentre;
}

void CPanel::UpdateTaskText(CTask&) {}

void CPanel::OnFocusLost()
{
    m_objectUnderMouse = nullptr;
}
