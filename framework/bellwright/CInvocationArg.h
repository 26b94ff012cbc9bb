#pragma once

#include "framework/bellwright/CRefCounter.h"

namespace Bellwright
{

//! A callback that receives one argument later: a control's action, a sequence's end action, a notification
//! observer. Counted; the count starts at 0 and the holder takes the first reference.
template <class T> class CInvocationArg : public CRefCounter
{
public:
    //! The object this invocation is bound to, compared when observers are removed; null for script invocations.
    virtual CRefCounter* GetTarget() { return nullptr; }

    virtual void Invoke(T /*argument*/) {}
};

} // namespace Bellwright
