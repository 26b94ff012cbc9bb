/*
 * Tests existence by loading the whole resource and freeing it at once; a failed load or no engine
 * gives false.
 */
#include "framework/services/ResourceFile.h"

#include "framework/services/CEngineReference.h"

bool ResourceFileExists(const std::string& name)
{
    CEngineReference oak;
    if (!oak)
        return false;
    DWORD size = 0;
    void* data = oak->Resource_Load(name.c_str(), &size);
    if (data == nullptr)
        return false;
    oak->Resource_Free(data);
    return true;
}
