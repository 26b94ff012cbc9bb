/*
 * Resolves a texture name to an existing file and loads it through the engine, probing the name's
 * folder with each known extension when the named file is missing. When the probe settles on
 * "rgb.jpg", the "<leaf>.alpha.jpg" beside it is loaded, merged into the colour texture's alpha by
 * MergeAlphaTexture, and freed again. The merge locks the colour texture first and then the alpha
 * one, and unlocks them in the reverse order.
 */
#include "framework/services/TextureLoader.h"

#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/PathUtils.h"

#include "engine/oakSprite.h"

#include <algorithm>
#include <stdexcept>

namespace
{

const char* const kWrongNameText = "Specified wrong texture file name";
// Order matters: FindTextureFile keeps the last existing match, so "rgb.jpg" beats a plain "jpg"
// of the same leaf and its alpha image gets used.
const char* const kExtensions[] = {"png", "jpg", "rgb.jpg", "dds", "bmp", "dib", "jpeg", "tga"};
const char* const kColourExtension = "rgb.jpg";
const char* const kAlphaSuffix = ".alpha.jpg";

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

void LogWrongName(const std::string& name, bool exists, const std::string& extension, const std::string& leaf,
                  const std::string& folder)
{
    // Every part the name was split into is logged, so a failed lookup shows which part went
    // wrong.
    CGameLog::Instance()->Error("TextureLoad: " + std::string(kWrongNameText) + " " + Quoted(name) + " \n" +
                                "fileExists: " + (exists ? "true" : "false") + "\n" + "fileExt:\t " +
                                Quoted(extension) + "\n" + "fileName:\t " + Quoted(leaf) + "\n" + "filePath:\t " +
                                Quoted(folder) + "\n");
}

// A rectangle coordinate accumulated in single precision may land on the far edge; stay inside the image.
int SampleIndex(int size, float coordinate)
{
    // For size 4, coordinate 0.999 gives index 3, and a sum that reached 1.0 would give 4, which
    // is clamped to 3.
    return std::min(static_cast<int>(static_cast<float>(size) * coordinate), size - 1);
}

void MergeLocked(DWORD* colour, int w1, int h1, const DWORD* alpha, int w2, int h2)
{
    const float du = 1.0f / static_cast<float>(w1);
    const float dv = 1.0f / static_cast<float>(h1);
    float v = 0.0f;
    for (int y = 0; y < h1; ++y)
    {
        const DWORD* alphaRow = alpha + static_cast<std::size_t>(SampleIndex(h2, v)) * w2;
        DWORD* colourRow = colour + static_cast<std::size_t>(y) * w1;
        float u = 0.0f;
        for (int x = 0; x < w1; ++x)
        {
            // Columns sample the alpha row at u = x / w1: a colour row 4 wide over an alpha row 2
            // wide reads alpha texels 0, 0, 1, 1.
            const DWORD mask = GETR(alphaRow[SampleIndex(w2, u)]);
            colourRow[x] = SETA(colourRow[x], mask);
            u += du;
        }
        v += dv;
    }
}

// Merges the alpha image into the loaded colour texture; without the alpha file the colour texture stays as it is.
void AddAlphaImage(STextureLoadResult& result, const std::string& alphaPath)
{
    if (!FileExists(alphaPath))
        return;
    // The alpha file's name is appended even when the engine cannot load that file.
    result.path += " (" + alphaPath + ")";
    CEngineReference oak;
    const HTEXTURE alpha = oak->Texture_Load(alphaPath.c_str(), 0, false);
    if (result.texture != 0 && alpha != 0)
        MergeAlphaTexture(result.texture, alpha);
    // The alpha texture only serves as the merge source and is freed here, while the colour
    // texture goes to the caller.
    if (alpha != 0)
        oak->Texture_Free(alpha);
}

} // namespace

bool FindTextureFile(const std::string& folder, const std::string& leaf, std::string& path, std::string& extension)
{
    bool found = false;
    for (const char* candidateExtension : kExtensions)
    {
        const std::string candidate = folder + "/" + leaf + "." + candidateExtension;
        if (!FileExists(candidate))
            continue;
        path = candidate;
        extension = candidateExtension;
        found = true;
    }
    return found;
}

void MergeAlphaTexture(HTEXTURE colourTexture, HTEXTURE alphaTexture)
{
    CEngineReference oak;
    const int w1 = oak->Texture_GetWidth(colourTexture, false);
    const int h1 = oak->Texture_GetHeight(colourTexture, false);
    const int w2 = oak->Texture_GetWidth(alphaTexture, false);
    const int h2 = oak->Texture_GetHeight(alphaTexture, false);
    if (w1 <= 0 || h1 <= 0 || w2 <= 0 || h2 <= 0)
        return;

    DWORD* colour = oak->Texture_Lock(colourTexture, false, 0, 0, 0, 0);
    if (colour == nullptr)
        return;
    // The colour texture, already locked, is still unlocked when the alpha texture cannot be
    // locked.
    const DWORD* alpha = oak->Texture_Lock(alphaTexture, true, 0, 0, 0, 0);
    if (alpha != nullptr)
    {
        MergeLocked(colour, w1, h1, alpha, w2, h2);
        oak->Texture_Unlock(alphaTexture);
    }
    oak->Texture_Unlock(colourTexture);
}

void MergeAlphaTexture(const oakSprite* colourSprite, const oakSprite* alphaSprite)
{
    MergeAlphaTexture(colourSprite->GetTexture(), alphaSprite->GetTexture());
}

STextureLoadResult TextureLoad(const std::string& name)
{
    const bool exists = FileExists(name);
    const std::string leaf = ExtractFileName(name);
    const std::string folder = ExtractFilePath(name);
    std::string path = name;
    std::string extension = ExtractFileExtention(name);

    // An existing name is loaded as given, without probing; a missing name needs both a folder and
    // a leaf before the probe can run.
    if (!exists && (leaf.empty() || folder.empty() || !FindTextureFile(folder, leaf, path, extension)))
    {
        LogWrongName(name, exists, extension, leaf, folder);
        throw std::runtime_error(kWrongNameText);
    }

    CEngineReference oak;
    STextureLoadResult result;
    // A load failure is not treated as an error here: texture 0 comes back together with the path.
    result.texture = oak->Texture_Load(path.c_str(), 0, false);
    result.path = path;

    // Only the probe finds "rgb.jpg": an existing name ending in it has the extension "jpg" and loads as it is.
    if (extension == kColourExtension)
        AddAlphaImage(result, folder + "/" + leaf + kAlphaSuffix);
    return result;
}
