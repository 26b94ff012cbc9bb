/*
 * Lays out and refreshes the task list on the panel back. FillTaskList destroys the old entries
 * and builds one text entity per task, parented to "background" and keyed by the singular key. It
 * uses an order and column widths that MeasureTaskOrder computes only while that order is empty.
 * SetTaskText and the Update functions rewrite an entry's text from the task's remaining and
 * flying counts, and CrossOutTaskText dims an entry and lays a single line over it.
 */
#include "src/Screens/Level/CPanel.h"

#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/CTask.h"
#include "src/Screens/Level/PlayField/CGameObject.h"

#include "framework/bellwright/CTextEntity.h"
#include "framework/tarn/AddToEntityManager.h"
#include "framework/tarn/CSpriteEntity.h"
#include "framework/services/CGameLog.h"
#include "framework/services/CLocalization.h"
#include "framework/services/CResourceManager.h"

#include "engine/oakSprite.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace
{

constexpr float kEntryScale = 0.9f;
constexpr float kEntryStep = 20.0f;
constexpr float kFirstColumnX = -300.0f;
constexpr float kThirdColumnX = 10.0f;
constexpr float kColumnTop = -10.0f;
//! How far below the back's own Y a column of three ends, with the back's parent at the screen's top.
constexpr float kColumnDepth = 40.0f;
constexpr float kHalfPanelWidth = 295.0f;
constexpr std::size_t kEntriesPerColumn = 3;
constexpr std::size_t kMeasuredColumns = 4;
const char* const kEntryFont = "data/Font/items.fnt";
// The position returned for an unknown task.
const oakVector kPanelMiddle(512.0f, 692.0f);

// The caller owns the entry until it is attached and added to the entity manager, or until it is
// freed as a probe.
Bellwright::CTextEntity* NewEntry(const std::string& name)
{
    auto* entry = new Bellwright::CTextEntity(name);
    entry->SetFont(Bellwright::CResourceManager::Instance()->GetFont(kEntryFont, true));
    return entry;
}

} // namespace

Bellwright::CTextEntity* CPanel::GetTaskText(const std::string& name) const
{
    const auto entry = m_taskTexts.find(name);
    return entry != m_taskTexts.end() ? entry->second.Get() : nullptr;
}

oakVector CPanel::GetTaskTextPos(const std::string& name) const
{
    const Bellwright::CTextEntity* entry = GetTaskText(name);
    if (!entry)
    {
        CGameLog::Instance()->Error("Failed to find the panel's entry of task \"" + name + "\"");
        return kPanelMiddle;
    }
    return oakVector(entry->GetScrX(), entry->GetScrY());
}

std::string CPanel::TaskText(const CTask& task)
{
    // Flying objects still count, so an entry is crossed out only once every found object has
    // reached the panel.
    const std::size_t count = task.GetNumberOfObjects() + task.GetNumberOfFlyingObjects();
    CLocalization* texts = CLocalization::Instance();
    if (count > 1)
        return std::to_string(count) + " " + texts->GetString(task.GetTextPlural());
    const std::string text = texts->GetString(task.GetTextSingular());
    if (text.empty())
        CGameLog::Instance()->Warning("Task text is empty for " + task.GetTextSingular());
    return text;
}

void CPanel::SetTaskText(const CTask& task, Bellwright::CTextEntity* entry)
{
    entry->SetText(TaskText(task));
    if (task.GetNumberOfObjects() + task.GetNumberOfFlyingObjects() == 0)
        CrossOutTaskText(entry);
    entry->SetFontScale(kEntryScale);
}

void CPanel::CrossOutTaskText(Bellwright::CTextEntity* entry)
{
    // The RGB is kept and the subtraction wraps, so the alpha byte always ends as 0xAA, whatever
    // it was.
    entry->SetColor(static_cast<DWORD>((entry->GetColor() & 0x00FFFFFFu) - 0x56000000u));
    // One line is enough: an entry that is crossed out already only keeps its colour.
    for (const TarnFramework::CEntity* child : entry->GetChildren())
    {
        if (dynamic_cast<const TarnFramework::CSpriteEntity*>(child))
            return;
    }
    auto* line = new TarnFramework::CSpriteEntity();
    line->CreateSpriteFromTexture("");
    line->AttachTo(entry);
    line->SetY(0.0f);
    line->SetZ(2.0f);
    // The line is stretched to the entry's scaled width.
    line->SetScaleX(entry->GetWidth() * kEntryScale);
    if (oakSprite* sprite = line->GetSprite())
        sprite->SetColor(0xFF000000);
    TarnFramework::AddToEntityManager(line);
}

void CPanel::UpdateTaskText(CTask& task)
{
    if (Bellwright::CTextEntity* entry = GetTaskText(task.GetTextSingular()))
        SetTaskText(task, entry);
    else
        CGameLog::Instance()->Error("Failed to update the panel's entry of task \"" + task.GetTextSingular() +
                                    "\": it has none");
}

void CPanel::UpdateTaskTexts(const std::string& name)
{
    if (!m_levelScreen)
        return;
    for (const CTask& task : m_levelScreen->GetTasks())
    {
        // An empty name matches every task; tasks without an entry are skipped silently.
        if (!name.empty() && task.GetTextSingular() != name)
            continue;
        if (Bellwright::CTextEntity* entry = GetTaskText(task.GetTextSingular()))
            SetTaskText(task, entry);
    }
}

void CPanel::SetTaskTextsVisible(bool show)
{
    m_taskTextsVisible = show;
    for (const auto& entry : m_taskTexts)
    {
        // References whose entity has been deleted are skipped, but the flag still sets how later
        // entries start.
        if (!entry.second)
            continue;
        if (show)
            entry.second->Show();
        else
            entry.second->Hide();
    }
}

void CPanel::MeasureTaskOrder()
{
    // A multimap keeps tasks of equal width, sorted from narrowest to widest.
    std::multimap<float, const CTask*> byWidth;
    for (const CTask& task : m_levelScreen->GetTasks())
    {
        // Measured on an entry of its own that never joins the scene.
        std::unique_ptr<Bellwright::CTextEntity> probe(NewEntry(task.GetTextSingular()));
        probe->SetText(TaskText(task));
        byWidth.emplace(probe->GetWidth() * kEntryScale, &task);
    }
    // With twelve tasks or more, columns 0 and 2 take the three widest still left, and 1 and 3 the
    // three narrowest.
    if (byWidth.size() >= kMeasuredColumns * kEntriesPerColumn)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            for (const bool widest : {true, false})
            {
                float columnWidth = 0.0f;
                for (std::size_t i = 0; i < kEntriesPerColumn; ++i)
                {
                    const auto pick = widest ? std::prev(byWidth.end()) : byWidth.begin();
                    columnWidth = std::max(columnWidth, pick->first);
                    m_taskOrder.push_back(pick->second);
                    byWidth.erase(pick);
                }
                m_columnWidths.push_back(columnWidth);
            }
        }
    }
    // The rest follow in ascending width.
    std::vector<float> widths;
    for (const auto& pair : byWidth)
    {
        m_taskOrder.push_back(pair.second);
        widths.push_back(pair.first);
    }
    // Fewer than twelve tasks: the widths of the columns actually used, so that every column finds its width.
    for (std::size_t first = 0; m_columnWidths.size() < kMeasuredColumns; first += kEntriesPerColumn)
    {
        float columnWidth = 0.0f;
        for (std::size_t i = first; i < std::min(widths.size(), first + kEntriesPerColumn); ++i)
            columnWidth = std::max(columnWidth, widths[i]);
        m_columnWidths.push_back(columnWidth);
    }
}

void CPanel::FillTaskList()
{
    for (const auto& entry : m_taskTexts)
    {
        if (entry.second)
            entry.second->Destroy();
    }
    m_taskTexts.clear();
    if (!m_levelScreen || m_levelScreen->GetTasks().empty())
        return;
    // The order holds pointers into the level's tasks and is measured once, so later fills reuse
    // it unchanged.
    if (m_taskOrder.empty())
        MeasureTaskOrder();
    if (!m_background)
    {
        CGameLog::Instance()->Error("Failed to lay out the task list: the panel has no \"background\"");
        return;
    }

    float x = kFirstColumnX;
    float y = kColumnTop;
    std::size_t column = 0;
    // This subtracts the offset of the back's parent, so columnEnd is 40 when that parent is at
    // the screen's top.
    const float columnEnd = m_background->GetY() + kColumnDepth - m_background->GetScrY();
    for (const CTask* task : m_taskOrder)
    {
        Bellwright::CTextEntity* entry = NewEntry(task->GetTextSingular());
        if (m_taskTextsVisible)
            entry->Show();
        else
            entry->Hide();
        entry->SetZ(1.0f);
        entry->SetTextAlignment(0);
        entry->AttachTo(m_background.Get());
        TarnFramework::AddToEntityManager(entry);
        // Entries are keyed by the singular key, so a second task with the same key is not added
        // to the map.
        m_taskTexts.emplace(task->GetTextSingular(), entry);
        // Every listed entry is rewritten after each addition, including the one just added.
        UpdateTaskTexts("");
        entry->SetXY(x, y);
        y += kEntryStep;
        if (y > columnEnd)
        {
            ++column;
            if (column > 3)
            {
                x = -500.0f;
                y = -680.0f;
            }
            else if (column == 1 || column == 3)
            {
                const float previous = m_columnWidths[column - 1];
                // Centres the column in the room left of the 295-pixel half after the two widths.
                // For example, from -300 with widths 100 and 80, x becomes -300 + 100 + 57.5 =
                // -142.5.
                x = x + previous + (kHalfPanelWidth - previous - m_columnWidths[column]) / 2.0f;
                y = kColumnTop;
            }
            else
            {
                // The third column starts at a fixed X on the right half.
                x = kThirdColumnX;
                y = kColumnTop;
            }
        }
        if (task->GetNumberOfObjects() == 0)
            CrossOutTaskText(entry);
    }
}
