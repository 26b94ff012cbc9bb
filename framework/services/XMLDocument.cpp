#include "framework/services/XMLDocument.h"

#include "framework/services/CGameLog.h"
#include "framework/services/XMLNestingDepth.h"
#include "platform/Paths.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace
{

const char* const kIndentStep = "    ";

// Escaping &, <, >, ", carriage returns and zero bytes lets any text and attribute value come back unchanged through
// TinyXML.
std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;"; // the reader turns a raw carriage return into a line feed
            break;
        case '\0':
            out += "&#0;"; // the reader ends its text at a raw one, and the whole file with it
            break;
        default:
            out += c;
        }
    }
    return out;
}

void ConvertTiXmlElement(XMLDocument::XMLElement& element, const TiXmlElement& source)
{
    // The text as TinyXML's GetText finds it (the first child, when it is text), zero bytes included.
    if (const TiXmlText* text = source.FirstChild() ? source.FirstChild()->ToText() : nullptr)
        element.GetText() = text->ValueStr();
    for (const TiXmlAttribute* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next())
        element.AddAttribute(attribute->NameTStr(), attribute->ValueStr()); // the whole value, zero bytes too
    for (const TiXmlElement* child = source.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        auto converted = std::make_shared<XMLDocument::XMLElement>(child->Value());
        ConvertTiXmlElement(*converted, *child);
        element.AddElement(converted);
    }
}

//! The reader recurses into every element, so a file nested deeper than the limit is refused before it reads
//! it. Leaves the file at its start.
bool NestsTooDeeply(std::FILE* file)
{
    std::string text;
    char buffer[65536];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    std::rewind(file);
    return XMLNestingDepth(text, XMLDocument::kMaxDepth) > XMLDocument::kMaxDepth;
}

} // namespace

std::string XMLDocument::XMLAttribute::GetString() const
{
    return m_name + "=\"" + Escape(m_value) + "\"";
}

std::shared_ptr<XMLDocument::XMLAttribute> XMLDocument::XMLElement::FindAttribute(const std::string& name) const
{
    for (const auto& attribute : m_attributes)
    {
        if (attribute->GetName() == name)
            return attribute;
    }
    return nullptr;
}

void XMLDocument::XMLElement::AddAttribute(const std::string& name, const std::string& value)
{
    m_attributes.push_back(std::make_shared<XMLAttribute>(name, value));
}

void XMLDocument::XMLElement::AddElement(const std::shared_ptr<XMLElement>& element)
{
    m_children.push_back(element);
}

std::string XMLDocument::XMLElement::GetString(const std::string& indent) const
{
    std::string out = indent + "<" + m_name;
    for (const auto& attribute : m_attributes)
        out += " " + attribute->GetString();
    if (m_text.empty() && m_children.empty())
        return out + "/>";

    out += ">";
    out += m_text.empty() ? std::string("\n") : Escape(m_text);
    const std::string childIndent = indent + kIndentStep;
    for (const auto& child : m_children)
        out += child->GetString(childIndent) + "\n";
    if (m_text.empty())
        out += indent;
    return out + "</" + m_name + ">";
}

XMLDocument::XMLDocument(const std::string& rootName) : m_root(std::make_shared<XMLElement>(rootName)) {}

bool XMLDocument::Load(const std::string& path)
{
    // Only a regular file is read: a FIFO would never answer, a device never end.
    std::FILE* file = platform::OpenRegularFile(path, "rb");
    if (!file)
    {
        m_errorId = TiXmlBase::TIXML_ERROR_OPENING_FILE;
        return false;
    }
    if (NestsTooDeeply(file))
    {
        std::fclose(file);
        m_errorId = TiXmlBase::TIXML_ERROR;
        CGameLog::Instance()->Error("Failed to load XML document: its elements nest deeper than " +
                                    std::to_string(kMaxDepth) + " levels (" + path + ")");
        return false;
    }
    TiXmlDocument document;
    const bool loaded = document.LoadFile(file);
    std::fclose(file);
    m_errorId = document.ErrorId();
    const TiXmlElement* root = document.RootElement();
    if (!loaded || !root)
        return false;

    auto converted = std::make_shared<XMLElement>(root->Value());
    ConvertTiXmlElement(*converted, *root);
    m_root = converted;
    return true;
}

bool XMLDocument::Save(const std::string& path) const
{
    std::string failure;
    if (!platform::CreateFolderOf(path))
        failure = "its folder cannot be created: " + std::generic_category().message(errno);
    else if (!platform::WriteFileAtomically(path, GetText()))
        failure = "the file cannot be written: " + std::generic_category().message(errno);
    if (!failure.empty())
        CGameLog::Instance()->Error("Failed to save XML document: " + failure + " (" + path + ")");
    return failure.empty();
}

std::string XMLDocument::GetText() const
{
    return m_root->GetString(std::string());
}
