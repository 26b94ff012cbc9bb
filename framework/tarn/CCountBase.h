#pragma once

namespace TarnFramework
{

//! Counts the live objects of every class derived from it; the engine owner reports the count at shutdown.
class CCountBase
{
public:
    CCountBase() { ++s_liveCount; }
    CCountBase(const CCountBase&) { ++s_liveCount; }
    CCountBase& operator=(const CCountBase&) = default;
    virtual ~CCountBase() { --s_liveCount; }

    static int s_liveCount; //!< objects constructed and not yet destroyed
};

} // namespace TarnFramework
