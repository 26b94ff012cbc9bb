#include "src/Screens/Level/CInventory.h"

#include "framework/services/ScriptBinding.h"

CInventory::CInventory(CLevelScreen* level) : CGameScreen(""), m_levelScreen(level), m_objectUnderMouse(nullptr)
{
    SetXY(-4.0f, -4.0f);
    Bellwright::CScriptManager* scripts = Bellwright::CScriptManager::Instance();
    scripts->RunFile("data/Scripts/screens/inventory.lua");
    scripts->CallFunction<void>("InventoryOnSceneLoad", this);
}

CInventory::~CInventory() = default;

void CInventory::Render() {}

void CInventory::OnFocusGained() {}

void CInventory::OnFocusLost()
{
    m_objectUnderMouse = nullptr;
}
