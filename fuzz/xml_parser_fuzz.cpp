#include "fuzz/support/FuzzSupport.h"

#include "framework/tarn/XMLParser.h"

#include <string>

// The event-driven XML parser reading a file. Elements named "Nest" hand their subtree to a child parser, and a
// child meeting "Drop" deletes itself without handing control back, the two ways readers use nesting.

namespace
{
class ChildReader : public expatppNesting
{
public:
    explicit ChildReader(expatppNesting* parent) : expatppNesting(parent) {}

    void StartElement(const XML_Char* name, const XML_Char** attributes) override
    {
        const std::string element(name);
        if (element == "Drop")
        {
            delete this;
            return;
        }
        if (element == "Nest")
        {
            new ChildReader(this);
            return;
        }
        for (const XML_Char** a = attributes; *a; a += 2)
            m_text += a[1];
    }
    void CharacterData(const XML_Char* data, int length) override { m_text.append(data, length); }
    void EndElement(const XML_Char*) override { m_text.clear(); }

private:
    std::string m_text;
};

class TopReader : public TarnFramework::XMLParser
{
public:
    void StartElement(const XML_Char* name, const XML_Char** attributes) override
    {
        if (std::string(name) == "Nest")
            new ChildReader(this);
        else
            XMLParser::StartElement(name, attributes);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteInput("parse.xml", data, size);
    TopReader reader;
    TarnFramework::XMLParser::ParseFile(path, reader);
    return 0;
}
