#pragma once

#include "engine/OAK.h"

#include <string>

class oakSprite;

// Turning texture names into engine textures. A name may lack its extension or carry a wrong one: when the named
// file does not exist, its folder is probed for the name with each known image extension. A colour JPEG found as
// "<name>.rgb.jpg" takes its alpha channel from the grey image "<name>.alpha.jpg" beside it.

//! What TextureLoad made.
struct STextureLoadResult
{
    HTEXTURE texture = 0; //!< 0 when the engine could not create it; the caller owns it
    std::string path;     //!< the file loaded; for a colour and alpha pair followed by " (<alpha file>)"
};

//! Loads the texture called name. Throws std::runtime_error("Specified wrong texture file name") after an Error
//! entry in the game log when no file can be found; a file the engine cannot read gives texture 0.
STextureLoadResult TextureLoad(const std::string& name);

//! Probes folder/leaf.<extension> for the extensions "png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"
//! in that order. When several files exist the last one in that order wins. False when none exists; path and
//! extension are then left unchanged.
bool FindTextureFile(const std::string& folder, const std::string& leaf, std::string& path, std::string& extension);

//! Writes the colour texture's alpha from the red channel of the alpha texture (white opaque, black
//! transparent); an alpha texture of another size is sampled at the nearest lower texel. A texture that cannot
//! be locked leaves the colour texture unchanged.
void MergeAlphaTexture(HTEXTURE colourTexture, HTEXTURE alphaTexture);
//! The same for the textures of two sprites.
void MergeAlphaTexture(const oakSprite* colourSprite, const oakSprite* alphaSprite);
