#include "framework/services/XMLDocument.h"

#include "framework/services/CGameLog.h"
#include "platform/Paths.h"

#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{

const char* const kIndentStep = "    ";

// Escaping &, <, >, " and carriage returns lets any text and attribute value come back unchanged through TinyXML.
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
        default:
            out += c;
        }
    }
    return out;
}

void ConvertTiXmlElement(XMLDocument::XMLElement& element, const TiXmlElement& source)
{
    if (const char* text = source.GetText())
        element.GetText() = text;
    for (const TiXmlAttribute* attribute = source.FirstAttribute(); attribute; attribute = attribute->Next())
        element.AddAttribute(attribute->Name(), attribute->Value());
    for (const TiXmlElement* child = source.FirstChildElement(); child; child = child->NextSiblingElement())
    {
        auto converted = std::make_shared<XMLDocument::XMLElement>(child->Value());
        ConvertTiXmlElement(*converted, *child);
        element.AddElement(converted);
    }
}

bool CreateFolderOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return true;
    std::error_code error;
    const std::string folder = platform::ResolvePath(path.substr(0, separator));
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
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
    const char* failure = nullptr;
    if (!CreateFolderOf(path))
        failure = "its folder cannot be created";
    else if (!platform::WriteFileAtomically(path, m_root->GetString(std::string())))
        failure = "the file cannot be written";
    if (failure)
        CGameLog::Instance()->Error("Failed to save XML document: " + std::string(failure) + " (" + path + ")");
    return failure == nullptr;
}
