#pragma once

#include <string>

class TextPainter;

//! Where the generators write: the repository root, and the title font.
struct Output
{
    std::string root;
    const TextPainter& titleFont;
    const TextPainter& plainFont;

    //! root + "/data/Textures/" + path, with the folders made.
    std::string Texture(const std::string& path) const;
};

void MakeScreens(const Output& out);
void MakeLogos(const Output& out);
void MakeUi(const Output& out);
void MakeCursors(const Output& out);
void MakeParticles(const Output& out);
//! Draws the intro movie's frames as frame_0001.png ... into dir.
void MakeMovieFrames(const Output& out, const std::string& dir, int frames, float fps);
