#pragma once

#include "framework/services/CValueHolder.h"
#include "framework/services/CValueHolderPointer.h"

#include "engine/OAK.h"

#include <map>
#include <string>

class oakFont;

namespace Bellwright
{

class CResourceManager;

using CTextureHolder = CValueHolder<HTEXTURE>;
using CFontHolder = CValueHolder<oakFont*>;
//! A counted handle to a cached texture; the texture is freed when the last handle of an entry not kept goes.
using CTextureHandle = CValueHolderPointer<HTEXTURE, CResourceManager>;
//! A counted handle to a cached font; fonts stay cached for the whole run.
using CFontHandle = CValueHolderPointer<oakFont*, CResourceManager>;

//! Shares fonts and textures by name: the first request for a name loads it, later ones share it. Also owns the
//! built-in font "SystemFont", which needs no file. Separate from the resource script's manager: this one serves
//! names that classes and scripts pass directly (font files, texture files).
class CResourceManager
{
public:
    //! The instance, created on first call (building "SystemFont"); never null. Lives until the process ends.
    static CResourceManager* Instance();

    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    //! A handle to the texture loaded from the file name (see TextureLoad), shared with every other request for
    //! that name; with keep the texture stays loaded when the last handle goes. An empty handle when the engine
    //! cannot create the texture. Throws std::runtime_error("Specified wrong texture file name") when no file is
    //! found.
    CTextureHandle GetTexture(const std::string& name, bool keep);
    //! A handle to the font built from the font file name (a file that cannot be read still gives a font, one
    //! that draws nothing), or to the built-in font for "SystemFont". Never empty.
    CFontHandle GetFont(const std::string& name, bool keep);

    //! Release callback of texture handles: forgets the entry, frees the texture and deletes the holder.
    void ReleaseTexture(CTextureHolder* holder);
    //! Release callback of font handles: fonts stay cached, so nothing happens.
    void ReleaseFont(CFontHolder* holder);

    //! The texture TextureLoad makes of name (0 when the engine could not create it); may throw as TextureLoad.
    HTEXTURE LoadTexture(const std::string& name);
    void FreeTexture(HTEXTURE texture);

    //! Frees every cached texture and font and empties the cache. Handles still held become dangling. The built-in
    //! font is built again when next asked for.
    void ReleaseAll();

private:
    CResourceManager();
    ~CResourceManager();

    void CreateSystemFont();

    std::map<std::string, CTextureHolder*> m_textures; //!< owns the holders; null after a failed load
    std::map<std::string, CFontHolder*> m_fonts;       //!< owns the holders and their fonts
};

} // namespace Bellwright
