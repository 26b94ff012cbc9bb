#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

//! One picture placed in a level: a thing to find, the tool, the thing the tool is used on, or what that reveals.
struct LevelObject
{
    std::string name;
    std::string file;       //!< file name inside the level's texture folder
    Canvas art;             //!< finished picture (shadow and local light included)
    float x, y;             //!< centre in play-field pixels
    std::string task;       //!< the task it belongs to, empty for none
    std::string role;       //!< "find", "tool", "tool_target", "reveal"
    std::string openFile;   //!< for the tool target: its picture after the tool was used
    std::string tool;       //!< for the tool target: the tool it takes
    std::string revealedBy; //!< for a revealed object: the tool target that must open first
};

struct LevelTask
{
    std::string name;
    std::string key;    //!< localization key of the text for one object
    std::string plural; //!< localization key of the text for several objects, or empty
    std::vector<std::string> objects;
};

struct Level
{
    std::string id;    //!< folder and script name, e.g. "attic"
    std::string table; //!< name of the global table in the layout script
    Canvas background{1024, 600};
    std::vector<LevelObject> objects;
    std::vector<LevelTask> tasks;
    std::vector<Canvas> extraArt; //!< pictures written beside the objects (the open tool target)
    std::vector<std::string> extraFiles;
};

//! A drawn object made ready for its place: turned, lit by tint, given a soft shadow on a padded canvas.
Canvas PlaceArt(const Canvas& raw, float angle, float light);

Level MakeAttic();
Level MakeWorkshop();
//! Writes the level's pictures, its layout script and (when previewDir is not empty) a preview of the scene.
void WriteLevel(const Level& level, const std::string& root, const std::string& previewDir);
