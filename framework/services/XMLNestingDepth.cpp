#include "framework/services/XMLNestingDepth.h"

#include <cctype>
#include <cstring>

namespace
{

//! Where the first occurrence of token at or after from ends, or the end of the text.
std::size_t After(const std::string& text, std::size_t from, const char* token)
{
    const std::size_t found = text.find(token, from);
    return found == std::string::npos ? text.size() : found + std::strlen(token);
}

bool StartsWith(const std::string& text, std::size_t at, const char* token)
{
    return text.compare(at, std::strlen(token), token) == 0;
}

//! A name starts as the reader starts an element's: a letter, an underscore or any byte above the ASCII range.
bool StartsName(const std::string& text, std::size_t at)
{
    if (at >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= 127 || c == '_' || std::isalpha(c);
}

//! The end of the start tag at begin (past its '>'), quoted attribute values skipped; selfClosing tells "/>".
std::size_t EndOfStartTag(const std::string& text, std::size_t begin, bool& selfClosing)
{
    char quote = 0;
    for (std::size_t i = begin; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = false;
    return text.size();
}

} // namespace

int XMLNestingDepth(const std::string& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    std::size_t at = text.find('<');
    while (at < text.size() && deepest <= limit)
    {
        if (StartsWith(text, at, "<!--"))
        {
            at = After(text, at + 4, "-->");
        }
        else if (StartsWith(text, at, "<![CDATA["))
        {
            at = After(text, at + 9, "]]>");
        }
        else if (StartsWith(text, at, "</"))
        {
            depth = depth > 0 ? depth - 1 : 0;
            at = After(text, at + 2, ">");
        }
        else if (StartsName(text, at + 1))
        {
            bool selfClosing = false;
            at = EndOfStartTag(text, at + 1, selfClosing);
            if (depth + 1 > deepest)
                deepest = depth + 1;
            if (!selfClosing)
                ++depth;
        }
        else
        {
            at = After(text, at + 1, ">"); // a declaration, a document type or another markup the reader skips
        }
        at = text.find('<', at);
    }
    return deepest;
}
