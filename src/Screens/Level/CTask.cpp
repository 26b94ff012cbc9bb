/*
 * Keeps each task's objects in two sets, remaining and flying. Finding an object moves its name
 * from the first set to the second, and its arrival drops it, so the panel shows their sum. The
 * constructors check the keys and report missing or empty texts on the console.
 */
#include "src/Screens/Level/CTask.h"

#include "framework/bellwright/CConsole.h"
#include "framework/services/CLocalization.h"

CTask::CTask(const std::string& singularText) : m_singularText(singularText)
{
    CheckLocalizationKey(m_singularText);
}

CTask::CTask(const std::string& singularText, const std::string& pluralText)
    : m_singularText(singularText), m_pluralText(pluralText)
{
    CheckLocalizationKey(m_singularText);
    CheckLocalizationKey(m_pluralText);
}

void CTask::AddObject(const std::string& name)
{
    // Adding a name twice leaves a single entry.
    m_remainingObjects.insert(name);
}

bool CTask::HasObject(const std::string& name) const
{
    return m_remainingObjects.count(name) != 0;
}

void CTask::RemoveObject(const std::string& name)
{
    m_remainingObjects.erase(name);
}

void CTask::OnObjectFound(const std::string& name)
{
    m_remainingObjects.erase(name);
    // The name is counted as flying even if it was not among the remaining objects.
    m_flyingObjects.insert(name);
}

void CTask::OnObjectArrived(const std::string& name)
{
    m_flyingObjects.erase(name);
}

void CheckLocalizationKey(const std::string& key)
{
    if (key.empty())
        return;
    const CLocalization* texts = CLocalization::Instance();
    std::string problem;
    // A missing key is reported as an error, and a key with an empty text as a warning.
    if (!texts->HasString(key))
        problem = "ERROR: String \"" + key + "\" was not found in localization";
    else if (texts->GetString(key).empty())
        problem = "WARNING: String \"" + key + "\" has empty localization";
    if (problem.empty())
        return;
    Bellwright::ConsoleLog(problem);
    // The console is opened so that the report is seen at once.
    Bellwright::ShowConsole();
}
