#pragma once

class oakResourceManager;

namespace TarnFramework
{

class CAudioManager;
class CEntityManager;

//! What entities reach of the engine owner: its entity manager and its resource-script manager. The engine owner
//! fills the fields in when it creates its managers and clears them when it deletes them; tests fill them with
//! managers of their own. A null field means that manager does not exist, and entities then skip what needs it.
struct SEngineServices
{
    CEntityManager* entityManager = nullptr;       //!< not owned
    oakResourceManager* resourceManager = nullptr; //!< not owned; null when no resource script is used
    CAudioManager* audioManager = nullptr;         //!< not owned; plays the sounds of GUI controls
};

//! The process's one set of services; never null.
SEngineServices* EngineServices();

} // namespace TarnFramework
