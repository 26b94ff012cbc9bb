#pragma once

#include "framework/tarn/XMLParser.h"
#include "engine/oakVector.h"

#include <string>
#include <vector>

//! How a path is moved along: the values of a path-move description, or the path-move effector's settings.
struct SPathMoveSettings
{
    int smoothType = 0;                   //!< 0: straight from point to point; 1: along the sampled B-spline
    bool isCyclic = false;                //!< after the last point the motion starts again at the first
    bool concatenateFirstAndLast = false; //!< closes the B-spline through the midpoint of the first and last points
    int resolution = 100;                 //!< points sampled from the B-spline
    float velocity = 100.0f;              //!< distance per second
    float acceleration = 0.0f;            //!< added to the velocity per second
    int polynomialDegree = 3;             //!< order of the B-spline
};

// Reads a path-move description:
//     <PathMove PathSmoothType="1" IsCyclic="false" ConcatenateFirstAndLast="false" Resolution="50"
//               Velocity="120" Acceleration="0" PolynomialDegree="3">
//         <Point x="10" y="20"/> ...
//     </PathMove>
// Element names are matched exactly wherever the elements stand. "PathMove" attributes are read by name, and a
// later "PathMove" overrides what it names; a value it leaves out keeps its default (SPathMoveSettings). Each
// "Point" adds the point made of its first and second attribute values, whatever their names. Numbers are decimal;
// a number ending in "d" is an angle in degrees, read in radians; booleans are "true", "false", 1 or 0. A value
// that does not read, or a "Point" of fewer than two attributes, is skipped with a log line.
class PathMoveParser : public TarnFramework::XMLParser
{
public:
    PathMoveParser();
    ~PathMoveParser() override;

    //! Parses the file; false (logged) when it cannot be opened or is not well-formed XML.
    bool Read(const std::string& fileName);

    void StartElement(const XML_Char* name, const XML_Char** attributes) override;
    void EndElement(const XML_Char* name) override;

    const std::vector<oakVector>& GetPoints() const { return m_points; }
    const SPathMoveSettings& GetSettings() const { return m_settings; }

private:
    void ReadPoint(const XML_Char** attributes);
    void ReadSetting(const std::string& name, const std::string& value);
    void LogUnreadable(const std::string& what, const std::string& value) const;

    std::string m_fileName; //!< for log lines
    std::vector<oakVector> m_points;
    SPathMoveSettings m_settings;
};
