// Draws every picture of the demo game and writes the levels' layout scripts.
//
// Usage: artgen <repository root> [--previews <folder>] [--movie-frames <folder>]
//   --previews      also writes each level's composed scene (background with its objects) there
//   --movie-frames  draws only the intro movie's frames (640 x 480, 25 per second) into that folder

#include "Generators.h"
#include "Level.h"
#include "TextPainter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace
{
const char* const TitleFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
const char* const PlainFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int MovieFrames = 175; // seven seconds
constexpr float MovieFps = 25.0f;
} // namespace

std::string Output::Texture(const std::string& path) const
{
    const std::filesystem::path full = std::filesystem::path(root) / "data" / "Textures" / path;
    std::filesystem::create_directories(full.parent_path());
    return full.string();
}

int main(int argc, char** argv)
{
    try
    {
        if (argc < 2)
        {
            std::fprintf(stderr, "usage: artgen <repository root> [--previews <folder>] [--movie-frames <folder>]\n");
            return 2;
        }
        std::string previews, movieFrames;
        for (int i = 2; i + 1 < argc; i += 2)
        {
            const std::string option = argv[i];
            (option == "--previews" ? previews : movieFrames) = argv[i + 1];
        }
        const TextPainter title(TitleFontFile), plain(PlainFontFile);
        const Output out{argv[1], title, plain};
        if (!movieFrames.empty())
        {
            std::filesystem::create_directories(movieFrames);
            MakeMovieFrames(out, movieFrames, MovieFrames, MovieFps);
            return 0;
        }
        if (!previews.empty())
            std::filesystem::create_directories(previews);
        std::filesystem::create_directories(out.root + "/data/Scripts/levels");
        out.Texture("levels/attic/x");
        out.Texture("levels/workshop/x");
        MakeScreens(out);
        MakeLogos(out);
        MakeUi(out);
        MakeCursors(out);
        MakeParticles(out);
        WriteLevel(MakeAttic(), out.root, previews);
        WriteLevel(MakeWorkshop(), out.root, previews);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
