#pragma once

#include "engine/OAK.h"

//! Holds one reference to the shared engine for as long as it lives, for code that uses the engine for the length
//! of one call.
class CEngineReference
{
public:
    CEngineReference() : m_oak(oakCreate(OAK_VERSION)) {}
    CEngineReference(const CEngineReference&) = delete;
    CEngineReference& operator=(const CEngineReference&) = delete;
    ~CEngineReference()
    {
        if (m_oak)
            m_oak->Release();
    }

    OAK* operator->() const { return m_oak; }
    explicit operator bool() const { return m_oak != nullptr; }

private:
    OAK* m_oak; //!< one reference, given back by the destructor; null when no engine can be had
};
