/*
 * Reads a path-move XML description through ParseFile, with this object receiving the element
 * callbacks. The attributes of a PathMove element fill the settings, and each Point element adds
 * one point from its first two attribute values. A value that cannot be read is logged and
 * skipped, keeping the earlier value; unknown attribute names are ignored.
 */
#include "game/entities/PathMoveParser.h"

#include "framework/services/CGameLog.h"
#include "framework/services/TextUtils.h"

#include <cstring>
#include <locale>
#include <sstream>

namespace
{

//! The text starts with a number of that type (leading blanks allowed), as stream extraction reads it.
template <typename Number> bool ReadNumber(const std::string& text, Number& value)
{
    std::istringstream stream(text);
    // The classic locale makes '.' the decimal point whatever the user's locale is.
    stream.imbue(std::locale::classic());
    Number read{};
    if (!(stream >> read))
        return false;
    // Only a leading number is checked: "12abc" read as an int gives 12, and "1.5" gives 1. A
    // failed read leaves value unchanged.
    value = read;
    return true;
}

bool ReadFloat(const std::string& text, float& value)
{
    // A trailing 'd' is stripped only when it is the only 'd' in the text, as in "90d". The check
    // reads the rest, but the value comes from StringToFloat on the whole text.
    const bool degrees = !text.empty() && text.find('d') == text.size() - 1;
    double number = 0.0;
    if (!ReadNumber(degrees ? text.substr(0, text.size() - 1) : text, number))
        return false;
    value = StringToFloat(text);
    return true;
}

bool ReadBool(const std::string& text, bool& value)
{
    if (text == "true" || text == "false")
    {
        // The comparison is case-sensitive, so "True" falls through to the number check.
        value = text == "true";
        return true;
    }
    long number = 0;
    // Only 0 and 1 are accepted; "1.0" reads as 1 and passes.
    if (!ReadNumber(text, number) || (number != 0 && number != 1))
        return false;
    value = number == 1;
    return true;
}

} // namespace

PathMoveParser::PathMoveParser()
{
    ClearText();
}

PathMoveParser::~PathMoveParser() = default;

bool PathMoveParser::Read(const std::string& fileName)
{
    m_fileName = fileName;
    return ParseFile(fileName, *this);
}

void PathMoveParser::StartElement(const XML_Char* name, const XML_Char** attributes)
{
    ClearText();
    if (std::strcmp(name, "Point") == 0)
    {
        ReadPoint(attributes);
        return;
    }
    if (std::strcmp(name, "PathMove") != 0)
        return;
    // Attributes arrive as name and value pairs ending at a null name.
    for (const XML_Char** attribute = attributes; attribute[0] && attribute[1]; attribute += 2)
        ReadSetting(attribute[0], attribute[1]);
}

void PathMoveParser::EndElement(const XML_Char*)
{
    ClearText();
}

void PathMoveParser::ReadPoint(const XML_Char** attributes)
{
    // The first two attributes give x and y, in that order, whatever their names; a point lacking
    // either is logged and dropped.
    if (!attributes[0] || !attributes[2])
    {
        CGameLog::Instance()->Error("Failed to read path point in " + m_fileName + ": it needs two attributes");
        return;
    }
    oakVector point;
    if (!ReadFloat(attributes[1], point.x))
        return LogUnreadable(attributes[0], attributes[1]);
    if (!ReadFloat(attributes[3], point.y))
        return LogUnreadable(attributes[2], attributes[3]);
    m_points.push_back(point);
}

void PathMoveParser::ReadSetting(const std::string& name, const std::string& value)
{
    bool read = true;
    if (name == "PathSmoothType")
        read = ReadNumber(value, m_settings.smoothType);
    else if (name == "IsCyclic")
        read = ReadBool(value, m_settings.isCyclic);
    else if (name == "ConcatenateFirstAndLast")
        read = ReadBool(value, m_settings.concatenateFirstAndLast);
    else if (name == "Resolution")
        read = ReadNumber(value, m_settings.resolution);
    else if (name == "Velocity")
        read = ReadFloat(value, m_settings.velocity);
    else if (name == "Acceleration")
        read = ReadFloat(value, m_settings.acceleration);
    else if (name == "PolynomialDegree")
        read = ReadNumber(value, m_settings.polynomialDegree);
    // An unknown name leaves read true and logs nothing.
    if (!read)
        LogUnreadable(name, value);
}

void PathMoveParser::LogUnreadable(const std::string& what, const std::string& value) const
{
    CGameLog::Instance()->Error("Failed to read path description " + m_fileName + ": " + what + "=\"" + value +
                                "\" is not a value of its kind; it is skipped");
}
