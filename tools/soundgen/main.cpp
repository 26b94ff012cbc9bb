// Synthesises every sound and music loop of the demo game as Ogg Vorbis.
//
// Usage: soundgen <repository root>   writes data/Sounds/*.ogg, data/Music/*.ogg and data/Movies/intro.ogg

#include "Sounds.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

// Turns one command-line argument, a root directory, into a fixed set of Ogg files. It first
// creates the three output folders under that root, because every later write targets a path
// inside them, then renders and writes each buffer in turn. Four interface sounds use quality 0.5,
// the next seven sounds and the intro use 0.4, and the two music files use 0.3. A missing argument
// exits with 2 before anything is touched. Any std::exception stops the run, prints its message
// and exits with 1, keeping the files already written.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: soundgen <repository root>\n");
        return 2;
    }
    try
    {
        const std::string root = argv[1];
        for (const char* dir : {"/data/Sounds", "/data/Music", "/data/Movies"})
            std::filesystem::create_directories(root + dir);
        const std::string sounds = root + "/data/Sounds/";
        WriteOgg(sounds + "MouseOver.ogg", Tick(2400), 0.5f);
        WriteOgg(sounds + "BtnOver.ogg", Tick(2000), 0.5f);
        WriteOgg(sounds + "OnButtonPress.ogg", Click(900), 0.5f);
        WriteOgg(sounds + "BtnPress.ogg", Click(760), 0.5f);
        WriteOgg(sounds + "OnTitleLetterAppear.ogg", TitleChime(), 0.4f);
        WriteOgg(sounds + "hint.ogg", HintShimmer(), 0.4f);
        WriteOgg(sounds + "ObjectFound.ogg", ObjectFound(), 0.4f);
        WriteOgg(sounds + "WrongClick.ogg", WrongClick(), 0.4f);
        WriteOgg(sounds + "ToolPickUp.ogg", ToolPickUp(), 0.4f);
        WriteOgg(sounds + "MusicBox.ogg", MusicBoxMelody(), 0.4f);
        WriteOgg(sounds + "LevelComplete.ogg", LevelComplete(), 0.4f);
        WriteOgg(root + "/data/Music/MenuTheme.ogg", MenuTheme(), 0.3f);
        WriteOgg(root + "/data/Music/LevelTheme.ogg", LevelTheme(), 0.3f);
        WriteOgg(root + "/data/Movies/intro.ogg", IntroTrack(7.0f), 0.4f);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
