#pragma once

#include "engine/OAK.h"

#include <string>

class oakResourceManager;
class ResDesc;
class ResourceScriptTokenizer;

//! Reads one resource script, and the scripts it includes, into the descriptor lists of a resource manager.
//! Nothing is loaded while parsing; every problem is logged and parsing goes on.
class ResourceScriptParser
{
public:
    //! Parses scriptName; includer is the tokenizer of the including script, null at the top level.
    ResourceScriptParser(oakResourceManager* rm, ResourceScriptTokenizer* includer, const char* scriptName);
    ~ResourceScriptParser();
    ResourceScriptParser(const ResourceScriptParser&) = delete;
    ResourceScriptParser& operator=(const ResourceScriptParser&) = delete;

    // Helpers for the descriptor kinds' parameters. Each value follows one token that stands for "=" or ","
    // and is not checked.
    static std::string ReadString(ResourceScriptTokenizer& tz);
    static int ReadInt(ResourceScriptTokenizer& tz);
    static float ReadFloat(ResourceScriptTokenizer& tz);
    static bool ReadBool(ResourceScriptTokenizer& tz);
    static DWORD ReadHex(ResourceScriptTokenizer& tz);
    //! Reads "= x, y, w, h".
    static void ReadRect(ResourceScriptTokenizer& tz, float& x, float& y, float& w, float& h);
    //! Reads "= flag, flag ..." and sets or clears blend bits in blend.
    static void ReadBlendMode(ResourceScriptTokenizer& tz, int& blend);
    //! Reads "= flag, flag ..." and sets or clears animation mode bits in mode.
    static void ReadAnimationMode(ResourceScriptTokenizer& tz, int& mode);

private:
    void Parse(ResourceScriptTokenizer& tz);
    void ParseResource(ResourceScriptTokenizer& tz, int type);
    void ParseBlock(ResourceScriptTokenizer& tz, int type, const std::string& name, const ResDesc* base);
    static bool NextParameter(ResourceScriptTokenizer& tz);
    static void SkipUnsupportedParameter(ResourceScriptTokenizer& tz);
    static void SkipToNextResource(ResourceScriptTokenizer& tz);
    //! Steps over the "=" or "," and reads the value token after it.
    static const ResourceScriptTokenizer& NextValue(ResourceScriptTokenizer& tz);

    oakResourceManager* manager; //!< not owned

    static OAK* engine;
};
