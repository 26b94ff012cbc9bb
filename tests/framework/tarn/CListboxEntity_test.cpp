/*
 * Tests CListboxEntity as a GUI entity: row height from its font, selection by mouse press,
 * listener calls, and keeping the selection through removals, finds and clears. ListboxEntityTest
 * builds lists on GuiEntityTest with the main font and a listener that records each click as the
 * list's name and a text. ListboxPixelTest draws lists on the OpenGL device. Its resource manager
 * is made from a main font written into a per-test folder. It checks which rows, which bar and
 * which faded colours reach the screen.
 */
#include "framework/tarn/CListboxEntity.h"

#include "framework/tarn/CEntity.h"
#include "framework/tarn/CListboxListener.h"

#include "tests/engine/oakPixelTest.h"
#include "tests/framework/tarn/GuiEntityTestFixture.h"
#include "tests/support/TestFiles.h"

#include <filesystem>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{

using gui_entity_test::GuiEntityTest;
using TarnFramework::CListboxEntity;

class CRecordingListener : public TarnFramework::CListboxListener
{
public:
    void OnListboxClick(const std::string& listName, const std::string& text) override
    {
        // Stores the list name and the text passed on each click, in call order.
        clicks.emplace_back(listName, text);
    }

    std::vector<std::pair<std::string, std::string>> clicks;
};

//! Rows "A" with data 10, 20, 30 ...
void Fill(CListboxEntity& list, int rows)
{
    // Row i has i + 1 letters A and data 10 x (i + 1), so every text and every data value is
    // distinct.
    for (int i = 0; i < rows; ++i)
        list.AddItem(std::string(static_cast<std::size_t>(i + 1), 'A'), static_cast<std::uint32_t>(10 * (i + 1)));
}

class ListboxEntityTest : public GuiEntityTest
{
protected:
    //! "list" at (400, 300), 200 x 100: its rectangle is (300, 250) - (500, 350); rows 30 pixels high.
    CListboxEntity* MakeList(int rows)
    {
        UseMainFont();
        auto* list = Add(new CListboxEntity("list", &listener));
        list->SetXY(400.0f, 300.0f);
        list->SetSize(200.0f, 100.0f);
        Fill(*list, rows);
        // Moves the mouse to a corner away from the list, so a later move over it is fresh.
        Move(0, 0);
        return list;
    }

    CRecordingListener listener;
};

using Click = std::pair<std::string, std::string>;

//! A listener that is an entity, as the players screen is.
class CListenerEntity : public TarnFramework::CEntity, public CRecordingListener
{
};

TEST_F(ListboxEntityTest, AListenerDeletedBeforeTheClickIsToldNothing)
{
    UseMainFont();
    // The deleted screen's memory goes to a new screen, as the allocator often hands it out again: a click told to
    // the old address reaches the new screen, which records it in any build.
    alignas(CListenerEntity) unsigned char place[sizeof(CListenerEntity)];
    // The screen is built in local storage so that a successor can later take exactly the same
    // address.
    auto* screen = new (place) CListenerEntity;
    auto* list = Add(new CListboxEntity("list", screen));
    list->SetXY(400.0f, 300.0f);
    list->SetSize(200.0f, 100.0f);
    Fill(*list, 3);
    // Ends the screen's life while the list still holds it as its listener.
    screen->~CListenerEntity();
    auto* successor = new (place) CListenerEntity;
    // y 281 lies 31 pixels below the top at 250, which is row 1 of 30-pixel rows.
    Move(400, 281);
    Press(1, 400, 281);
    Release(1, 400, 281);
    EXPECT_TRUE(successor->clicks.empty()) << "told " << successor->clicks.size() << " clicks";
    EXPECT_EQ(list->GetSelection(), 1) << "the list itself goes on working";
    successor->~CListenerEntity();
}

TEST_F(ListboxEntityTest, RowsTakeTheirHeightFromTheFont)
{
    CListboxEntity* list = MakeList(0);
    // The main font gives 30-pixel rows; the 200 x 100 list centred on (400, 300) spans (300, 250)
    // to (500, 350).
    EXPECT_EQ(list->GetItemHeight(), 30.0f);
    EXPECT_EQ(list->GetRect().x1, 300.0f);
    EXPECT_EQ(list->GetRect().y1, 250.0f);
    EXPECT_EQ(list->GetRect().x2, 500.0f);
    EXPECT_EQ(list->GetRect().y2, 350.0f);
    list->SetXY(410.0f, 300.0f);
    EXPECT_EQ(list->GetRect().x1, 310.0f) << "the rectangle stays centred";
}

TEST_F(ListboxEntityTest, APressSelectsTheRowAndTellsTheListenerAReleaseOnlySelects)
{
    CListboxEntity* list = MakeList(3);
    Move(400, 281);
    // The press picks row 1, text "AA", and the listener is told once.
    Press(1, 400, 281);
    EXPECT_EQ(list->GetSelection(), 1);
    ASSERT_NE(list->GetSelectedItem(), nullptr);
    EXPECT_EQ(list->GetSelectedItem()->m_text, "AA");
    EXPECT_EQ(listener.clicks, std::vector<Click>{Click("list", "11111")});

    list->SetSelection(0);
    // The release reselects the row under the mouse but tells the listener nothing more.
    Release(1, 400, 281);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(listener.clicks.size(), 1u);
}

TEST_F(ListboxEntityTest, APressBelowTheRowsKeepsTheSelectionButStillTellsTheListener)
{
    CListboxEntity* list = MakeList(2);
    list->SetSelection(0);
    Move(400, 345);
    // y 345 falls in row 3, past the two rows, so the selection stays at 0, though the listener is
    // still told.
    Press(1, 400, 345);
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(listener.clicks.size(), 1u);
    Release(1, 400, 345);
}

TEST_F(ListboxEntityTest, ACoveredListGetsNoClicks)
{
    CListboxEntity* list = MakeList(3);
    auto* cover = Add(new TarnFramework::CGUIEntity());
    // Covers x 350 to 450 and y 260 to 300 on layer 3, over the press point.
    cover->SetRect(350.0f, 260.0f, 100.0f, 40.0f);
    cover->SetLayer(3);
    Frame();
    Move(400, 281);
    Press(1, 400, 281);
    Release(1, 400, 281);
    EXPECT_EQ(list->GetSelection(), -1);
    EXPECT_TRUE(listener.clicks.empty());
}

TEST_F(ListboxEntityTest, RemovingRowsKeepsTheSelectionOnItsRow)
{
    CListboxEntity* list = MakeList(4);
    const struct
    {
        int selected, removed, expected;
    } cases[] = {{2, 2, -1}, {2, 0, 1}, {2, 3, 2}, {2, 7, 2}, {2, -1, 2}, {-1, 1, -1}};
    // Removing the selected row clears the selection, and removing a row above it shifts it down
    // by one. Removing a row below, or an index out of range, leaves it alone; with none selected
    // it stays -1.
    for (const auto& c : cases)
    {
        list->Clear();
        Fill(*list, 4);
        list->SetSelection(c.selected);
        const std::string selectedText = c.selected >= 0 ? list->GetItem(c.selected).m_text : "";
        list->RemoveItem(c.removed);
        EXPECT_EQ(list->GetSelection(), c.expected) << "selected " << c.selected << " removed " << c.removed;
        if (c.expected >= 0)
        {
            // The selection still points at the same text after any shift.
            EXPECT_EQ(list->GetSelectedItem()->m_text, selectedText);
        }
    }
}

TEST_F(ListboxEntityTest, ClearEmptiesTheListAndItsSelection)
{
    CListboxEntity* list = MakeList(3);
    list->SetSelection(1);
    list->Clear();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelectedItem(), nullptr);
    // y 260 would be row 0 if the rows had been kept.
    Move(400, 260);
    Press(1, 400, 260);
    Release(1, 400, 260);
    EXPECT_EQ(list->GetSelection(), -1) << "no row to select after Clear";
    // Selecting a row that does not exist is ignored.
    list->SetSelection(0);
    EXPECT_EQ(list->GetSelection(), -1);
}

TEST_F(ListboxEntityTest, ItemsAreFoundByTextAndByData)
{
    CListboxEntity* list = MakeList(3);
    // Data 99 belongs to the empty text, which is refused, so a search for it fails; the second
    // "AA" becomes index 3.
    list->AddItem("", 99);
    list->AddItem("AA", 40);
    EXPECT_EQ(list->GetItemCount(), 4) << "an empty text is not added";
    // FindItem returns the first match, index 1, not the later duplicate.
    EXPECT_EQ(list->FindItem("AA"), 1);
    EXPECT_EQ(list->FindItem(""), -1);
    EXPECT_EQ(list->FindItem("B"), -1);
    EXPECT_EQ(list->FindItemByData(30), 2);
    EXPECT_EQ(list->FindItemByData(99), -1);
    // Out-of-range indices in either direction leave no selection.
    list->SetSelection(9);
    list->SetSelection(-2);
    EXPECT_EQ(list->GetSelection(), -1);
}

TEST_F(ListboxEntityTest, AMissingFontIsLoggedAndGivesRowsOfFifteenPixels)
{
    UseMainFont();
    CListboxEntity list("players", &listener);
    list.SetFont("Nowhere");
    // With no font found the row height falls back to 15, and the failure is logged with the
    // list's name.
    EXPECT_EQ(list.GetItemHeight(), 15.0f);
    EXPECT_NE(GameLog().find("Failed to find font \"Nowhere\" for list box \"players\""), std::string::npos);
    Fill(list, 2);
    list.SetSize(100.0f, 100.0f);
    // Render must still work with rows but no font.
    list.Render();
}

// Drawing, on the OpenGL device: rows of the glyph "A" (8 x 30 white pixels) centred on the list, the selected row
// behind the highlight bar.
class ListboxPixelTest : public pixel_test::oakPixelTest
{
protected:
    void SetUp() override
    {
        oakPixelTest::SetUp();
        m_folder = test_support::CurrentTestFolder("oak_listbox_");
        std::filesystem::create_directories(m_folder);
        // The resource manager reads the main font written into this test's own folder.
        resources = std::make_unique<oakResourceManager>(gui_entity_test::WriteMainFont(m_folder.string()).c_str());
        manager = std::make_unique<TarnFramework::CEntityManager>();
        // The entities find both managers through the engine services.
        TarnFramework::EngineServices()->resourceManager = resources.get();
        TarnFramework::EngineServices()->entityManager = manager.get();
    }

    void TearDown() override
    {
        // Both managers go before the services are cleared and the folder removed.
        manager.reset();
        resources.reset();
        TarnFramework::EngineServices()->entityManager = nullptr;
        TarnFramework::EngineServices()->resourceManager = nullptr;
        std::filesystem::remove_all(m_folder);
        oakPixelTest::TearDown();
    }

    //! Joined to the entity manager, so that it draws.
    template <class T> T* Add(T* e)
    {
        manager->Add(e);
        // A zero-length update joins the entity, so Render draws it.
        manager->Update(0.0f);
        return e;
    }

    void DrawEntities()
    {
        Frame([this] { manager->Render(); });
    }

    //! At (128, 128), 200 x 100: the rectangle is (28, 78) - (228, 178); row k's text spans y 74 + 30k to 104 + 30k.
    CListboxEntity* MakeList(int rows)
    {
        auto* list = Add(new CListboxEntity("list", &listener));
        list->SetXY(128.0f, 128.0f);
        list->SetSize(200.0f, 100.0f);
        for (int i = 0; i < rows; ++i)
            list->AddItem("A", 0);
        return list;
    }

    std::unique_ptr<TarnFramework::CEntityManager> manager;
    std::unique_ptr<oakResourceManager> resources;
    CRecordingListener listener;

private:
    std::filesystem::path m_folder;
};

TEST_F(ListboxPixelTest, OnlyRowsThatEndInsideTheRectangleAreDrawn)
{
    MakeList(5);
    DrawEntities();
    // Row 0's text spans y 74 to 104, and row 2's spans 134 to 164.
    EXPECT_EQ(Pixel(128, 90), 0xFFFFFFFFu) << "row 0";
    EXPECT_EQ(Pixel(128, 150), 0xFFFFFFFFu) << "row 2";
    EXPECT_EQ(Pixel(128, 170), kBackground) << "row 3 would end at 194, past the bottom at 178";
    EXPECT_EQ(Pixel(40, 120), kBackground) << "nothing selected";
}

TEST_F(ListboxPixelTest, TheSelectedRowLiesOnTheBarAndOpacityFadesBoth)
{
    CListboxEntity* list = MakeList(3);
    list->SetSelection(1);
    DrawEntities();
    // 0x64 grey at alpha 0x64 over black: 0x64 x 0x64 / 255 = 39.
    const DWORD bar = Pixel(40, 120);
    EXPECT_NEAR(static_cast<int>(bar & 0xFF), 39, 2);
    EXPECT_EQ(Pixel(40, 100), kBackground) << "the bar covers row 1 only: y 108 to 138";
    EXPECT_EQ(Pixel(128, 120), 0xFFFFFFFFu) << "text over the bar";

    // Half opacity halves both alphas: the bar's 0x64 (100) becomes 50, giving about 0x64 x 50 /
    // 255 = 20, and the white text's 255 becomes 127.
    list->SetOpacity(0.5f);
    DrawEntities();
    EXPECT_NEAR(static_cast<int>(Pixel(40, 120) & 0xFF), 20, 2) << "bar alpha 50";
    EXPECT_NEAR(static_cast<int>(Pixel(128, 90) & 0xFF), 127, 2) << "text alpha 127";
}

TEST_F(ListboxPixelTest, AnEmptyListDrawsNothing)
{
    CListboxEntity* list = MakeList(0);
    // With no rows the selection request is ignored, so neither text nor bar is drawn.
    list->SetSelection(0);
    DrawEntities();
    EXPECT_EQ(Pixel(128, 90), kBackground);
    EXPECT_EQ(Pixel(40, 90), kBackground);
}

} // namespace
