/*
 * Reads XML files through expat in fixed blocks and keeps the text of the element being read.
 * ParseFile opens the resolved path, FeedBlocks hands each block to the parser and logs failures
 * to both the engine log and the game log, and the element handlers clear the buffer that
 * CharacterData fills, so a derived reader sees only the text since the last tag.
 */
#include "framework/tarn/XMLParser.h"

#include "framework/services/CGameLog.h"
#include "engine/OAK.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdio>

namespace TarnFramework
{
namespace
{

constexpr std::size_t kBlockSize = 1024;

template <typename... Args> void EngineLog(const char* format, Args... args)
{
    // One engine interface per message; nothing is logged when it cannot be made.
    OAK* engine = oakCreate(OAK_VERSION);
    if (!engine)
        return;
    engine->System_Log(format, args...);
    engine->Release();
}

bool IsXmlSpace(XML_Char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the blocks and feeds them on; false after logging an XML error.
bool FeedBlocks(std::FILE* file, const std::string& path, XMLParser& parser)
{
    char block[kBlockSize];
    for (;;)
    {
        const std::size_t length = std::fread(block, 1, sizeof block, file);
        // A short read marks the last block, so a 2048-byte file is fed as 1024, 1024 and then an
        // empty final block.
        const bool last = length < sizeof block;
        if (parser.Parse(block, static_cast<int>(length), last) == XML_STATUS_ERROR)
        {
            const char* error = XML_ErrorString(parser.GetErrorCode());
            const unsigned long line = parser.GetCurrentLineNumber();
            EngineLog("ERROR: XML Error (%s): %s at line %d\n", path.c_str(), error, static_cast<int>(line));
            CGameLog::Instance()->Error("XML Error (" + path + "):" + error + "at line" + std::to_string(line));
            return false;
        }
        if (last)
            return true;
    }
}

} // namespace

XMLParser::XMLParser()
{
    // Appends stop at kMaxText, so this reservation holds every text without reallocating.
    m_textBuffer.reserve(kMaxText);
}

void XMLParser::StartElement(const XML_Char*, const XML_Char**)
{
    ClearText();
}

void XMLParser::EndElement(const XML_Char*)
{
    ClearText();
}

void XMLParser::CharacterData(const XML_Char* data, int length)
{
    // A chunk that starts with a tab is dropped whole, even when text follows the tab.
    if (length <= 0 || data[0] == '\t')
        return;
    bool blank = true;
    for (int i = 0; i < length && blank; ++i)
        blank = IsXmlSpace(data[i]);
    if (blank)
        return;
    // Never underflows because appends stop at kMaxText; with 500 characters kept and a
    // 20-character chunk, 11 are added.
    const std::size_t room = kMaxText - m_textBuffer.size();
    m_textBuffer.append(data, std::min(room, static_cast<std::size_t>(length)));
}

bool XMLParser::ParseFile(const std::string& path, XMLParser& parser)
{
    std::FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "r");
    if (!file)
    {
        EngineLog("ERROR: Can't open XML file (%s)", path.c_str());
        return false;
    }
    bool parsed = false;
    // Exceptions from handlers, rethrown by Parse, are caught here so the file is still closed.
    try
    {
        parsed = FeedBlocks(file, path, parser);
    }
    catch (...)
    {
        EngineLog("ERROR: Unknown XML error (%s)", path.c_str());
        CGameLog::Instance()->Error("ERROR: Unknown XML error" + path);
    }
    std::fclose(file);
    return parsed;
}

} // namespace TarnFramework
