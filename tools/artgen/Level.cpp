/*
 * Turns a composed Level into files. WriteLevel saves the background, each object picture and the
 * extra pictures into the level's texture folder. It then has WriteLayout write a Lua table giving
 * each picture's texture path, rounded centre, size, role and task links. Last, when a folder is
 * given, it composes a preview of the scene. PlaceArt is the step that prepares an object picture
 * before it is stored in a LevelObject, so the size written to the layout is the padded one.
 */
#include "Level.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

Canvas PlaceArt(const Canvas& raw, float angle, float light)
{
    // An angle of exactly zero keeps the drawing as it is and skips the call to Rotated.
    const Canvas turned = angle == 0.0f ? raw : raw.Rotated(angle);
    // The tint warms the light a little by lowering green and blue more than red, e.g. light 1.0
    // gives (1.0, 0.98, 0.94).
    const Canvas lit = turned.Tinted(Color{light, light * 0.98f, light * 0.94f, 1.0f});
    // Five pixels of padding on every side leave room for the shadow that is drawn next.
    Canvas out(lit.Width() + 10, lit.Height() + 10);
    DrawWithShadow(out, lit, out.Width() / 2.0f - 1, out.Height() / 2.0f - 2, 2, 3, 2, 0.55f);
    return out;
}

namespace
{
std::string TexturePath(const Level& level, const std::string& file)
{
    // The doubled backslashes in the C++ source put two backslashes into the Lua text, which Lua
    // reads back as a single separator.
    return "data\\\\Textures\\\\levels\\\\" + level.id + "\\\\" + file;
}

std::string Quote(const std::string& s)
{
    return "\"" + s + "\"";
}

void WriteLayout(const Level& level, const std::string& path)
{
    std::ostringstream out;
    out << "-- Where the pictures of the level \"" << level.id << "\" stand, as composed by tools/artgen.\n"
        << "-- Generated: run tools/make_demo_data.sh instead of editing. x and y are the centre of the picture in\n"
        << "-- play-field pixels (1024 x 600); every picture is drawn with its hot spot at its centre.\n"
        << level.table << " = {\n"
        << "    background = " << Quote(TexturePath(level, "background.png")) << ",\n"
        << "    objects = {\n";
    for (const LevelObject& o : level.objects)
    {
        // x and y go out rounded to the nearest whole pixel, e.g. 312.5 becomes 313. Width and
        // height come from the finished art, padding included.
        out << "        { name = " << Quote(o.name) << ", texture = " << Quote(TexturePath(level, o.file))
            << ", x = " << std::lround(o.x) << ", y = " << std::lround(o.y) << ", width = " << o.art.Width()
            << ", height = " << o.art.Height();
        // Optional fields are left out when empty, so the script simply has no such key.
        if (!o.task.empty())
            out << ", task = " << Quote(o.task);
        out << ", role = " << Quote(o.role);
        if (!o.openFile.empty())
            out << ", open_texture = " << Quote(TexturePath(level, o.openFile));
        if (!o.tool.empty())
            out << ", tool = " << Quote(o.tool);
        if (!o.revealedBy.empty())
            out << ", revealed_by = " << Quote(o.revealedBy);
        out << " },\n";
    }
    out << "    },\n    tasks = {\n";
    for (const LevelTask& t : level.tasks)
    {
        out << "        { name = " << Quote(t.name) << ", key = " << Quote(t.key);
        if (!t.plural.empty())
            out << ", plural = " << Quote(t.plural);
        out << ", objects = {";
        for (size_t i = 0; i < t.objects.size(); ++i)
            out << (i ? ", " : " ") << Quote(t.objects[i]);
        out << " } },\n";
    }
    out << "    },\n}\n";
    // The whole text is built first, so the file is written in one go. The stream check afterwards
    // catches both a failed open and a failed write.
    std::ofstream file(path);
    file << out.str();
    if (!file)
        throw std::runtime_error("Cannot write " + path);
}
} // namespace

void WriteLevel(const Level& level, const std::string& root, const std::string& previewDir)
{
    const std::string dir = root + "/data/Textures/levels/" + level.id + "/";
    level.background.SavePng(dir + "background.png", false);
    // The preview starts as a copy of the background, so drawing on it leaves the saved background
    // untouched.
    Canvas preview = level.background;
    for (const LevelObject& o : level.objects)
    {
        o.art.SavePng(dir + o.file);
        // Objects with the role "reveal" are saved but left out of the preview, which shows the
        // scene as it looks before any tool is used.
        if (o.role != "reveal")
            preview.DrawCentred(o.art, o.x, o.y);
    }
    // extraArt and extraFiles are paired by index, so extraFiles must have at least as many
    // entries.
    for (size_t i = 0; i < level.extraArt.size(); ++i)
        level.extraArt[i].SavePng(dir + level.extraFiles[i]);
    WriteLayout(level, root + "/data/Scripts/levels/" + level.id + "_layout.lua");
    if (!previewDir.empty())
    {
        preview.SavePng(previewDir + "/" + level.id + "_preview.png", false);
        // 512 x 300 is half of the 1024 x 600 play field.
        preview.Resized(512, 300).SavePng(previewDir + "/" + level.id + "_preview_small.png", false);
    }
}
