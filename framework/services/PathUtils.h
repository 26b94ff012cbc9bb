#pragma once

#include <string>

// Taking file paths apart. Both "/" and "\\" separate the elements of a path.

//! A relative path gets the executable's folder in front; every "\\" then becomes "/". An absolute path (one
//! that starts with a separator) keeps its place.
void GetAbsolutePath(std::string& path);

//! The path without its last element and the separators before it: "data/Textures/wall.png" gives
//! "data/Textures", "wall.png" the empty text, "/wall.png" gives "/".
std::string ExtractFilePath(const std::string& path);

//! The last element: "data/Textures/wall.png" gives "wall.png".
std::string ExtractFileName(const std::string& path);

//! The text after the last "." of the last element, without the dot; empty when it has none.
std::string ExtractFileExtention(const std::string& path);

//! True when the file or folder exists (letter case ignored, as for every data path).
bool FileExists(const std::string& path);
