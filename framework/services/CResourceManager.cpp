/*
 * Caches textures and fonts by name in two maps of counted holders. It hands out handles that call
 * back into the manager when their count runs out. Texture handles call ReleaseTexture, which
 * drops the entry and frees the engine texture. Font handles call ReleaseFont, which does nothing,
 * so fonts stay until ReleaseAll. The built-in font is built from embedded data when the manager
 * is constructed, and again on request after ReleaseAll.
 */
#include "framework/services/CResourceManager.h"

#include "framework/services/CEngineReference.h"
#include "framework/services/CGameLog.h"
#include "framework/services/ResourceFile.h"
#include "framework/services/TextureLoader.h"

#include "engine/oakFont.h"
#include "engine/oakSystemFont.h"

#include <stdexcept>

namespace Bellwright
{

namespace
{

const char* const kSystemFontName = "SystemFont";

CResourceManager* s_instance = nullptr;

// A font that fails to load, or loads only in part, still serves, drawing what it has; the log says why texts are
// missing.
void LogFontProblem(const std::string& name, const oakFont& font)
{
    // When the file is missing, that is reported instead of the font's own problem text. An empty
    // problem means the font loaded fully, and nothing is logged.
    const std::string problem = ResourceFileExists(name) ? font.GetLoadProblem() : "the file is missing";
    if (!problem.empty())
        CGameLog::Instance()->Error("Failed to load the font \"" + name + "\": " + problem);
}

} // namespace

CResourceManager* CResourceManager::Instance()
{
    if (s_instance == nullptr)
        s_instance = new CResourceManager();
    return s_instance;
}

CResourceManager::CResourceManager()
{
    CreateSystemFont();
}

CResourceManager::~CResourceManager()
{
    ReleaseAll();
}

void CResourceManager::CreateSystemFont()
{
    CEngineReference oak;
    const oakEmbeddedFile image = oakSystemFontImage();
    const oakEmbeddedFile description = oakSystemFontDescription();
    const HTEXTURE texture = oak->Texture_Load(reinterpret_cast<const char*>(image.data), image.size, false);
    auto* font = new oakFont(kSystemFontName, texture, false, reinterpret_cast<const char*>(description.data),
                             static_cast<int>(description.size));
    auto* holder = new CFontHolder(font);
    // The cache's own reference: the system font lives for the whole run.
    holder->AddRef();
    m_fonts[kSystemFontName] = holder;
}

CTextureHandle CResourceManager::GetTexture(const std::string& name, bool keep)
{
    // operator[] inserts a null entry before loading. A failed load therefore leaves a null holder
    // under the name, and the next request for it tries to load again.
    CTextureHolder*& holder = m_textures[name];
    if (holder == nullptr)
    {
        HTEXTURE texture = 0;
        try
        {
            texture = LoadTexture(name);
        }
        catch (const std::exception& error)
        {
            CGameLog::Instance()->Info("Texture not found (1):" + name);
            // The error is rethrown as std::runtime_error with the same message, whatever
            // exception type LoadTexture threw.
            throw std::runtime_error(error.what());
        }
        if (texture == 0)
        {
            CGameLog::Instance()->Info("Texture not found (2):" + name);
            CGameLog::Instance()->Error("Failed to load the picture \"" + name + "\": the file cannot be read as one");
            return CTextureHandle();
        }
        holder = new CTextureHolder(texture);
        // keep only matters on the request that loads the texture. A later request with keep for
        // an already cached name adds no reference.
        if (keep)
            holder->AddRef();
    }
    return CTextureHandle(holder, this, &CResourceManager::ReleaseTexture);
}

CFontHandle CResourceManager::GetFont(const std::string& name, bool keep)
{
    // The built-in font is made again after ReleaseAll, for an engine started later in the process.
    if (name == kSystemFontName && m_fonts.count(name) == 0)
        CreateSystemFont();
    CFontHolder*& holder = m_fonts[name];
    if (holder == nullptr)
    {
        holder = new CFontHolder(new oakFont(name.c_str()));
        LogFontProblem(name, *holder->GetValue());
        if (keep)
            holder->AddRef();
    }
    return CFontHandle(holder, this, &CResourceManager::ReleaseFont);
}

void CResourceManager::ReleaseTexture(CTextureHolder* holder)
{
    // The callback gets only the holder, so the entry is found by a linear search.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
    {
        if (it->second == holder)
        {
            m_textures.erase(it);
            break;
        }
    }
    FreeTexture(holder->GetValue());
    delete holder;
}

void CResourceManager::ReleaseFont(CFontHolder*) {}

HTEXTURE CResourceManager::LoadTexture(const std::string& name)
{
    return TextureLoad(name).texture;
}

void CResourceManager::FreeTexture(HTEXTURE texture)
{
    CEngineReference oak;
    oak->Texture_Free(texture);
}

void CResourceManager::ReleaseAll()
{
    for (auto& entry : m_textures)
    {
        // Null entries left by failed loads are skipped.
        if (entry.second == nullptr)
            continue;
        FreeTexture(entry.second->GetValue());
        delete entry.second;
    }
    m_textures.clear();
    for (auto& entry : m_fonts)
    {
        if (entry.second == nullptr)
            continue;
        // Each font holder owns its font, so the font is deleted before its holder.
        delete entry.second->GetValue();
        delete entry.second;
    }
    m_fonts.clear();
}

} // namespace Bellwright
