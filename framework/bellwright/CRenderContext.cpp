/*
 * Keeps one global pointer to the most recently constructed context, plus a stack of owned render
 * states.
 */
#include "framework/bellwright/CRenderContext.h"

namespace Bellwright
{

namespace
{

CRenderContext* s_instance = nullptr;

} // namespace

CRenderContext::CRenderContext()
{
    s_instance = this;
}

CRenderContext::~CRenderContext()
{
    // A newer context may already have taken over the pointer; only the current one clears it.
    if (s_instance == this)
        s_instance = nullptr;
}

CRenderContext* CRenderContext::GetInstance()
{
    return s_instance;
}

CRenderContext* CRenderContext::GetCurrent()
{
    return s_instance;
}

void CRenderContext::PushState()
{
    m_states.push_back(std::make_unique<CRenderState>());
}

void CRenderContext::PopState()
{
    // An unbalanced pop on an empty stack is ignored rather than failing.
    if (!m_states.empty())
        m_states.pop_back();
}

CRenderContext::CRenderState* CRenderContext::GetState() const
{
    return m_states.empty() ? nullptr : m_states.back().get();
}

void CRenderContext::SetStateRect(const Rect& rect)
{
    if (!m_states.empty())
        m_states.back()->SetRect(rect);
}

} // namespace Bellwright
