#pragma once

#include "src/Screens/CScreenEx.h"

#include "framework/tarn/CEntityRef.h"

#include "framework/tarn/CListboxListener.h"

#include <string>

namespace TarnFramework
{
class CListboxEntity;
}

//! The player selection: a list box of the profiles' names (the game manager's players, in list order), ten rows
//! at a time, with scrolling and a remembered selection, and the operation that makes the selected profile the
//! current player. Its buttons, texts and pictures come from the scripts, which also show the screen.
class CPlayersScreen : public CScreenEx, public TarnFramework::CListboxListener
{
public:
    //! Rows shown at a time.
    static constexpr int kRows = 10;

    //! The list box "PL" (450 x 370, centred on the screen's middle, font "IngameMenu"), filled with the current
    //! player selected and in view.
    explicit CPlayersScreen(const std::string& name);
    ~CPlayersScreen() override;

    //! Takes over a row the player clicked, then the screen's update.
    void Update(float dt) override;
    //! Plays "OnButtonPress"; the next update takes over the clicked row.
    void OnListboxClick(const std::string& listName, const std::string& text) override;

    //! Reads the profiles again: the current player becomes the selection, which is scrolled into view.
    void ReloadData();
    //! Scroll by one row; the window never leaves the list (scripts ask ScrollUpEnabled / ScrollDownEnabled).
    void ScrollUp();
    void ScrollDown();
    bool ScrollUpEnabled() const;
    bool ScrollDownEnabled() const;
    //! Empty when nothing was ever selected.
    const std::string& GetSelectedPlayer() const { return m_selectedPlayer; }
    //! Makes the selected profile the current player and applies its preferences (an empty name: none).
    void PerformOK();

    //! Index in the players list of the first row shown.
    int GetScrollOffset() const { return m_scrollOffset; }
    //! Index in the players list of the selection.
    int GetSelectedIndex() const { return m_selectedIndex; }
    //! Null once a script has deleted it.
    TarnFramework::CListboxEntity* GetListBox() const { return m_listBox.Get(); }

private:
    //! The row the list box has selected becomes the selected player.
    void UpdateSelection();
    //! Shows the names from the player at first on, at most ten, with the selection highlighted when in view.
    void FillList(int first);
    //! The scroll offset moved into 0 .. players - 10 (0 with ten players or fewer).
    void ClampScrollOffset();
    static int PlayerCount();
    //! The list box, or null (logged once) when a script has deleted it: the screen then shows no list.
    TarnFramework::CListboxEntity* ListBox();

    TarnFramework::CEntityRef<TarnFramework::CListboxEntity> m_listBox; //!< a child entity of the screen
    std::string m_selectedPlayer;
    int m_scrollOffset;
    int m_selectedIndex;
};

//! A new players screen with an empty name, registered with the entity manager; the script shows it.
CPlayersScreen* CreatePlayersScreen();
