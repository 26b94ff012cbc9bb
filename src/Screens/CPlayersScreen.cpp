/*
 * Builds the player-selection screen around one list box that shows a ten-row window onto the game
 * manager's player list. The window is kept as m_scrollOffset, the index of the first row shown,
 * and the selection as m_selectedIndex, an index into the whole list, so list-box row r stands for
 * player m_scrollOffset + r. ReloadData and the scroll methods move the window, clamp it and
 * refill the box through FillList. UpdateSelection runs on each Update and before each scroll, and
 * reads the clicked row back into the index and the name. PerformOK hands the remembered name to
 * the game manager.
 */
#include "src/Screens/CPlayersScreen.h"

#include "framework/services/CGameLog.h"

#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/SPlayer.h"

#include "framework/bellwright/CSingleton.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CAudioManager.h"
#include "framework/tarn/CListboxEntity.h"
#include "framework/tarn/SEngineServices.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr float kListX = 512.0f;
constexpr float kListY = 384.0f;
constexpr float kListWidth = 450.0f;
constexpr float kListHeight = 370.0f;
constexpr DWORD kHighlightColour = 0x96B4AD92;

// Returns the game manager's list as a vector of pointers by value, so every count and index is
// read fresh from the current list.
std::vector<SPlayer*> Players()
{
    return Bellwright::CSingleton<CGameManager>::Instance()->GetPlayers();
}

} // namespace

CPlayersScreen::CPlayersScreen(const std::string& name)
    : CScreenEx(name), m_scrollOffset(0), m_selectedIndex(0)
{
    // The screen is passed as the listener, so clicks on rows reach OnListboxClick; attached to
    // the screen, the box is stopped and drawn along with it.
    auto* listBox = new TarnFramework::CListboxEntity("PL", this);
    listBox->SetXY(kListX, kListY);
    listBox->AttachTo(this);
    listBox->SetZ(1.0f);
    listBox->SetSize(kListWidth, kListHeight);
    listBox->SetFont("IngameMenu");
    listBox->SetHighlightColor(kHighlightColour);
    // m_listBox is an entity reference, so ListBox can tell when a script has deleted the box.
    TarnFramework::AddToEntityManager(listBox);
    m_listBox = listBox;
    // Both indexes start at 0, so if the current player is not in the list the first ten names
    // show with row 0 selected.
    ReloadData();
}

CPlayersScreen::~CPlayersScreen() = default;

int CPlayersScreen::PlayerCount()
{
    return static_cast<int>(Players().size());
}

void CPlayersScreen::Update(float dt)
{
    UpdateSelection();
    CScreenEx::Update(dt);
}

TarnFramework::CListboxEntity* CPlayersScreen::ListBox()
{
    // A deleted box is noticed here, and from then on Get returns null, so every caller does
    // nothing.
    if (m_listBox.ResetIfCleared())
        CGameLog::Instance()->Warning("The players screen's list box was deleted: the screen shows no list");
    return m_listBox.Get();
}

void CPlayersScreen::UpdateSelection()
{
    TarnFramework::CListboxEntity* listBox = ListBox();
    const TarnFramework::SListboxItem* item = listBox ? listBox->GetSelectedItem() : nullptr;
    // With no box or no selected row, the remembered index and name stay as they were.
    if (!item)
        return;
    // The window start plus the row in the box gives the index in the whole list: with offset 12
    // and row 3 selected, the index is 15.
    m_selectedIndex = m_scrollOffset + listBox->GetSelection();
    m_selectedPlayer = item->m_text;
}

void CPlayersScreen::OnListboxClick(const std::string&, const std::string&)
{
    // The audio manager may be null; the click is then silent.
    if (TarnFramework::CAudioManager* audio = m_engine->audioManager)
        audio->PlaySound("OnButtonPress", false);
}

void CPlayersScreen::ReloadData()
{
    const std::vector<SPlayer*> players = Players();
    const SPlayer* current = Bellwright::CSingleton<CGameManager>::Instance()->GetCurrPlayer();
    const auto found = std::find(players.begin(), players.end(), current);
    // A current player that is null or not in the list keeps the previous selection.
    if (current && found != players.end())
    {
        m_selectedPlayer = current->name;
        m_selectedIndex = static_cast<int>(found - players.begin());
    }
    // This scrolls just enough to bring the selection into view. With offset 0 and index 14, the
    // offset becomes 14 - 9 = 5, making the selection the last row; with index 3 and offset 5, the
    // offset becomes 3.
    if (m_selectedIndex < m_scrollOffset)
        m_scrollOffset = m_selectedIndex;
    else if (m_selectedIndex > m_scrollOffset + kRows - 1)
        m_scrollOffset = m_selectedIndex - (kRows - 1);
    ClampScrollOffset();
    FillList(m_scrollOffset);
}

void CPlayersScreen::ClampScrollOffset()
{
    // PlayerCount - kRows is the last offset that still fills ten rows. With 25 players the range
    // is 0..15; with 7 players the bound is -3 and max makes it 0.
    m_scrollOffset = std::max(0, std::min(m_scrollOffset, PlayerCount() - kRows));
}

void CPlayersScreen::FillList(int first)
{
    TarnFramework::CListboxEntity* listBox = ListBox();
    if (!listBox)
        return;
    listBox->Clear();
    const std::vector<SPlayer*> players = Players();
    const int count = static_cast<int>(players.size());
    // Starting at max(0, first) keeps a negative first from indexing before the list; the loop
    // stops at the list's end or after ten rows.
    for (int i = std::max(0, first); i < count && i < first + kRows; ++i)
        listBox->AddItem(players[static_cast<std::size_t>(i)]->name, 0);
    // This is the selection as a row of the window; a selection outside the window gives a row
    // outside 0..9.
    listBox->SetSelection(m_selectedIndex - first);
}

// The scripts ask ScrollUpEnabled and ScrollDownEnabled first; a call past the end still leaves the window on the
// list, so the rows never show names that are not there nor an empty list.
void CPlayersScreen::ScrollUp()
{
    // The row clicked before scrolling is saved as a whole-list index before the rows change under
    // it.
    UpdateSelection();
    --m_scrollOffset;
    ClampScrollOffset();
    FillList(m_scrollOffset);
}

void CPlayersScreen::ScrollDown()
{
    UpdateSelection();
    ++m_scrollOffset;
    ClampScrollOffset();
    FillList(m_scrollOffset);
}

bool CPlayersScreen::ScrollUpEnabled() const
{
    return PlayerCount() > kRows && m_scrollOffset > 0;
}

bool CPlayersScreen::ScrollDownEnabled() const
{
    // True while a player lies past the last visible row: with 25 players and offset 15, rows show
    // players 15..24 and 25 > 25 is false.
    return PlayerCount() > m_scrollOffset + kRows;
}

void CPlayersScreen::PerformOK()
{
    // The remembered name is passed, not the index.
    Bellwright::CSingleton<CGameManager>::Instance()->SetCurrPlayer(m_selectedPlayer, true);
}

CPlayersScreen* CreatePlayersScreen()
{
    // The CScreenEx constructor already hands the new screen to the entity manager.
    return new CPlayersScreen("");
}
