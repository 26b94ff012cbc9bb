/*
 * Effectors start active but not visible, so they never join the render list.
 */
#include "framework/tarn/CEffector.h"

namespace TarnFramework
{

CEffector::CEffector()
{
    m_active = true;
    m_visible = false;
    UpdateRenderState();
}

CEffector::~CEffector() = default;

} // namespace TarnFramework
