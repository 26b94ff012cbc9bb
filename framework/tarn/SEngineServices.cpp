/*
 * Holds the process's one services instance, built on first call.
 */
#include "framework/tarn/SEngineServices.h"

namespace TarnFramework
{

SEngineServices* EngineServices()
{
    static SEngineServices services;
    return &services;
}

} // namespace TarnFramework
