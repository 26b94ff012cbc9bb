/*
 * Defines the shared live-object counter, which starts at zero.
 */
#include "framework/tarn/CCountBase.h"

namespace TarnFramework
{

int CCountBase::s_liveCount = 0;

} // namespace TarnFramework
