#include "Level.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    try
    {
        const std::string root = argc > 1 ? argv[1] : ".";
        const std::string previews = argc > 2 ? argv[2] : "";
        for (const char* dir : {"data/Textures/levels/attic", "data/Textures/levels/workshop", "data/Scripts/levels"})
            std::filesystem::create_directories(root + "/" + dir);
        WriteLevel(MakeAttic(), root, previews);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
