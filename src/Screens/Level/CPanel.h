#pragma once

#include "src/Base/CQuestionListener.h"
#include "src/Screens/Level/CGameScreen.h"

#include "engine/oakVector.h"

#include <string>

class CLevelScreen;
class CTask;

//! The strip of user interface at the bottom of a level, with the task list. A game screen owned by its level
//! (a child entity), whose parts are named game objects that the panel script creates.
//!
//! This is the part of the panel that the level screen and the play field use; the panel itself (its script, its
//! modes, its buttons and the task list) is built on top of it.
class CPanel : public CGameScreen, public CQuestionListener
{
public:
    //! level: not owned; the level that owns the panel.
    explicit CPanel(CLevelScreen* level);
    ~CPanel() override;

    //! Builds the task list anew for the level's tasks.
    void FillTaskList();
    //! The screen position of the entry of the task with that singular text: where a found object flies to.
    oakVector GetTaskTextPos(const std::string& name) const;
    //! Sets the text of the task's entry (its count, or crossed out once nothing remains).
    void UpdateTaskText(CTask& task);

    //! The panel object under the mouse as found by the last update; null when none.
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse; }
    CLevelScreen* GetLevelScreen() const { return m_levelScreen; }

    //! Forgets the object under the mouse.
    void OnFocusLost() override;

private:
    CLevelScreen* m_levelScreen;     //!< not owned
    CGameObject* m_objectUnderMouse; //!< not owned; null when none
};
