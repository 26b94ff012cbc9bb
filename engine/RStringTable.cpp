/*
 * Creates an oakStringTable from a file on first Get and deletes it on Free.
 */
#include "engine/RStringTable.h"

#include "engine/ResourceScriptParser.h"
#include "engine/ResourceScriptTokenizer.h"
#include "engine/oakStringTable.h"

std::uintptr_t RStringTable::Get(oakResourceManager*)
{
    // The table is allocated here, so handle is nonzero after the first Get and the table is built
    // only once.
    if (!handle)
        handle = reinterpret_cast<std::uintptr_t>(new oakStringTable(filename.c_str()));
    return handle;
}

void RStringTable::Free()
{
    delete reinterpret_cast<oakStringTable*>(handle);
    handle = 0;
}

std::unique_ptr<ResDesc> RStringTable::Clone() const
{
    return std::make_unique<RStringTable>(*this);
}

bool RStringTable::ParseParameter(ResourceScriptTokenizer& tz)
{
    if (tz.TokenType() != TT_PAR_FILENAME)
        return ResDesc::ParseParameter(tz);
    filename = ResourceScriptParser::ReadString(tz);
    return true;
}
