/*
 * Get always returns 0, and Free does nothing.
 */
#include "engine/RScript.h"

std::uintptr_t RScript::Get(oakResourceManager*)
{
    return 0;
}

void RScript::Free() {}

std::unique_ptr<ResDesc> RScript::Clone() const
{
    return std::make_unique<RScript>(*this);
}
