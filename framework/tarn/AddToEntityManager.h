#pragma once

namespace TarnFramework
{

class CEntity;

//! Hands entity to the engine owner's entity manager (queued, then told OnAdded), which owns it from then on.
//! Without an entity manager the entity stays with the caller and an error is logged. False then.
bool AddToEntityManager(CEntity* entity);

} // namespace TarnFramework
