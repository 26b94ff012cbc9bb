#pragma once

#include "engine/CLifeToken.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>

//! One task of a level: the objects the player is to find for it and the localization keys of its text. The
//! singular key is also the task's identity. A plain value: the level keeps its own copy of each task added, and a
//! script that keeps one of the level's tasks learns of its deletion with the level through the life token.
class CTask
{
public:
    //! Checks the key against the localized text table (see CheckLocalizationKey).
    explicit CTask(const std::string& singularText);
    //! Checks both keys; an empty plural key is not checked.
    CTask(const std::string& singularText, const std::string& pluralText);

    //! The object is to be found for this task.
    void AddObject(const std::string& name);
    //! The object remains to be found (false once it has been found).
    bool HasObject(const std::string& name) const;
    void RemoveObject(const std::string& name);
    const std::string& GetTextSingular() const { return m_singularText; }
    //! Empty for a task made without one.
    const std::string& GetTextPlural() const { return m_pluralText; }
    //! The objects that remain to be found.
    std::size_t GetNumberOfObjects() const { return m_remainingObjects.size(); }
    const std::set<std::string>& GetRemainingObjects() const { return m_remainingObjects; }

    //! The object was found: it leaves the remaining objects and flies to the panel.
    void OnObjectFound(const std::string& name);
    //! The object reached the panel.
    void OnObjectArrived(const std::string& name);
    //! Objects found and not yet at the panel.
    std::size_t GetNumberOfFlyingObjects() const { return m_flyingObjects.size(); }

    //! True until this task is deleted (a copy has its own).
    std::shared_ptr<const bool> LifeToken() const { return m_life.Get(); }

private:
    std::string m_singularText; //!< localization key; the task's identity
    std::string m_pluralText;   //!< localization key; empty when the task has none
    std::set<std::string> m_remainingObjects;
    std::set<std::string> m_flyingObjects;
    Bellwright::CLifeToken m_life;
};

//! Tells the console (and shows it) when the localized text table lacks key or holds an empty text for it. An
//! empty key is not checked.
void CheckLocalizationKey(const std::string& key);
