#pragma once

#include "src/Screens/Level/CGameScreen.h"

class CLevelScreen;

//! The level's tool inventory: a game screen owned by its level (a child entity) whose appearance comes from the
//! script "data/Scripts/screens/inventory.lua". The script's "InventoryOnSceneLoad" receives the inventory once
//! it is built; the script creates the anchor that will carry the tools.
class CInventory : public CGameScreen
{
public:
    //! Placed at (-4, -4); runs the inventory script and calls "InventoryOnSceneLoad" with the inventory.
    //! level: not owned; the level that owns the inventory.
    explicit CInventory(CLevelScreen* level);
    ~CInventory() override;

    //! Draws nothing: the inventory's objects draw themselves.
    void Render() override;
    void OnFocusGained() override;
    //! Forgets the object under the mouse.
    void OnFocusLost() override;

    //! The inventory object under the mouse; null when none.
    CGameObject* GetObjectUnderMouse() const { return m_objectUnderMouse; }
    CLevelScreen* GetLevelScreen() const { return m_levelScreen; }

private:
    CLevelScreen* m_levelScreen;     //!< not owned
    CGameObject* m_objectUnderMouse; //!< not owned; null when none
};
