/*
 * Creates, frees, measures and locks render targets and textures on the graphics device. m_targets
 * lists the live target ids, with the newest first. m_textures maps a texture handle to a
 * TextureRecord holding ownership, the original image size and lock state. Before a target or
 * texture is freed, the pending batch is flushed if it uses that object, and the object is unbound
 * from both texture stages. Texture_Lock copies a rectangle into a buffer kept per texture, and
 * Texture_Unlock writes that buffer back; each Lock must be followed by an Unlock before the
 * texture can be locked again.
 */
#include "engine/OAK_Impl.h"

#include "platform/image/Image.h"

#include <algorithm>

// ---- Render targets and textures ----

namespace
{

// Doubles from 1 until the result reaches value, so 100 gives 128, 128 stays 128, and any value of
// 1 or less gives 1.
int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

} // namespace

// Returns 0 when there is no device or the device refuses; the device's own error goes to the log.
HTARGET OAK_Impl::Target_Create(int width, int height, bool zbuffer)
{
    if (!m_device)
        return 0;
    const platform::TargetId target = m_device->CreateTarget(width, height, zbuffer);
    if (!target)
    {
        System_Log("Failed to create render target: %s", m_device->LastError().c_str());
        PostError("Can't create render target texture");
        return 0;
    }
    // The new target is inserted at the front, so the list runs from newest to oldest.
    m_targets.insert(m_targets.begin(), target);
    return target;
}

// Handles not in m_targets are ignored, so freeing twice does nothing.
void OAK_Impl::Target_Free(HTARGET target)
{
    const auto it = std::find(m_targets.begin(), m_targets.end(), target);
    if (it == m_targets.end())
        return;
    // The batch is drawn before the target it renders into is deleted.
    if (m_vertArray && m_curTarget == target)
        RenderBatch(false);
    // The target's texture is looked up while the target still exists, so it can be unbound and
    // its record dropped.
    const HTEXTURE texture = m_device->TargetTexture(static_cast<platform::TargetId>(target));
    for (int stage = 0; stage < 2; ++stage)
        if (texture && (stage == 0 ? m_curTexture : m_curTexture2) == texture)
            BindTexture(stage, 0);
    // Texture_Lock can create a record for a target texture through operator[], and this erase
    // removes it.
    m_textures.erase(texture);
    m_device->DeleteTarget(static_cast<platform::TargetId>(target));
    m_targets.erase(it);
    // Clearing the current target keeps m_curTarget from holding a deleted id.
    if (m_curTarget == target)
        m_curTarget = 0;
}

HTEXTURE OAK_Impl::Target_GetTexture(HTARGET target)
{
    // Gives 0 for target 0 or when there is no device.
    return target && m_device ? m_device->TargetTexture(static_cast<platform::TargetId>(target)) : 0;
}

HTEXTURE OAK_Impl::Texture_Create(int width, int height)
{
    if (!m_device)
        return 0;
    const platform::TextureId texture = m_device->CreateTexture(width, height, false);
    if (!texture)
    {
        System_Log("Failed to create texture: %s", m_device->LastError().c_str());
        PostError("Can't create texture");
        return 0;
    }
    // Setting owned lets Texture_Free and ReleaseTextureRecords delete this texture. listed is not
    // set here, unlike in Texture_Load.
    m_textures[texture].owned = true;
    return texture;
}

// When size is 0, filename is a path read through Resource_Load; otherwise filename points at size
// bytes of encoded image already in memory.
HTEXTURE OAK_Impl::Texture_Load(const char* filename, DWORD size, bool bMipmap)
{
    if (!filename)
        return 0;
    const void* data = filename;
    void* loaded = nullptr;
    if (size == 0)
    {
        // Read first, also before System_Initiate: a missing file is reported as such.
        loaded = Resource_Load(filename, &size);
        if (!loaded)
            return 0;
        data = loaded;
    }
    if (!m_device)
    {
        Resource_Free(loaded);
        System_Log("Failed to create texture: no graphics device");
        PostError("Can't create texture");
        return 0;
    }
    platform::Image image;
    std::string error;
    const bool decoded = platform::DecodeImage(data, size, image, error);
    // The file buffer is freed right after decoding, whether or not decoding succeeded.
    if (loaded)
        Resource_Free(loaded);
    if (!decoded)
    {
        // The file name is added to the log only when the data came from a file.
        if (loaded)
            System_Log("%s (%s)", error.c_str(), filename);
        else
            System_Log("%s", error.c_str());
        PostError("Can't create texture");
        return 0;
    }
    // Loaded images get power-of-two surfaces with the image in the top left corner; the image size is kept.
    const platform::TextureId texture =
        m_device->CreateTextureFrom(NextPowerOfTwo(image.width), NextPowerOfTwo(image.height), bMipmap,
                                    image.pixels.data(), image.width, image.height);
    if (!texture)
    {
        System_Log("Failed to create texture: %s", m_device->LastError().c_str());
        PostError("Can't create texture");
        return 0;
    }
    // Recording the image size lets Texture_GetWidth and Texture_GetHeight report it. For example,
    // a 100x60 image gets a 128x64 surface: GetWidth(tex, true) gives 100 and GetWidth(tex, false)
    // gives 128.
    TextureRecord& record = m_textures[texture];
    record.owned = true;
    record.listed = true;
    record.imageWidth = image.width;
    record.imageHeight = image.height;
    return texture;
}

// Only owned textures are deleted on the device. Target textures and records made by a lock are
// just forgotten. The current bindings are zeroed without calling BindTexture.
void OAK_Impl::ReleaseTextureRecords()
{
    for (const auto& entry : m_textures)
        if (entry.second.owned)
            m_device->DeleteTexture(static_cast<platform::TextureId>(entry.first));
    m_textures.clear();
    m_curTexture = m_curTexture2 = 0;
}

void OAK_Impl::Texture_Free(HTEXTURE tex)
{
    const auto it = m_textures.find(tex);
    // Only textures created by Texture_Create or Texture_Load are freed here; a target's texture
    // goes with Target_Free.
    if (it == m_textures.end() || !it->second.owned)
        return;
    // The batch is drawn first, because it may still reference this texture on either stage.
    if (m_vertArray && (m_curTexture == tex || m_curTexture2 == tex))
        RenderBatch(false);
    for (int stage = 0; stage < 2; ++stage)
        if ((stage == 0 ? m_curTexture : m_curTexture2) == tex)
            BindTexture(stage, 0);
    m_device->DeleteTexture(static_cast<platform::TextureId>(tex));
    m_textures.erase(it);
}

int OAK_Impl::Texture_GetWidth(HTEXTURE tex, bool bOriginal)
{
    // With bOriginal set, the answer is the image size recorded by Texture_Load, or 0 for other
    // textures; otherwise it is the surface size reported by the device.
    if (bOriginal)
    {
        const auto it = m_textures.find(tex);
        return it != m_textures.end() && it->second.listed ? it->second.imageWidth : 0;
    }
    int width = 0, height = 0;
    return m_device && m_device->TextureSize(static_cast<platform::TextureId>(tex), width, height) ? width : 0;
}

int OAK_Impl::Texture_GetHeight(HTEXTURE tex, bool bOriginal)
{
    // Works like Texture_GetWidth, but for the height.
    if (bOriginal)
    {
        const auto it = m_textures.find(tex);
        return it != m_textures.end() && it->second.listed ? it->second.imageHeight : 0;
    }
    int width = 0, height = 0;
    return m_device && m_device->TextureSize(static_cast<platform::TextureId>(tex), width, height) ? height : 0;
}

DWORD* OAK_Impl::Texture_Lock(HTEXTURE tex, bool bReadOnly, int left, int top, int width, int height)
{
    int surfaceWidth = 0, surfaceHeight = 0;
    if (!m_device || !m_device->TextureSize(static_cast<platform::TextureId>(tex), surfaceWidth, surfaceHeight))
    {
        PostError("Can't lock texture");
        return nullptr;
    }
    // A zero width or height means the whole surface, starting at 0,0.
    if (width == 0 || height == 0)
    {
        left = top = 0;
        width = surfaceWidth;
        height = surfaceHeight;
    }
    // operator[] creates a record for a texture that has none yet, such as a target's texture.
    TextureRecord& record = m_textures[tex];
    // The rows of a locked rectangle are Texture_GetWidth pixels apart.
    const bool inside = left >= 0 && top >= 0 && width > 0 && height > 0 && width <= surfaceWidth - left &&
                        height <= surfaceHeight - top;
    // A texture that is already locked, or a rectangle reaching outside the surface, is refused.
    if (record.locked || !inside)
    {
        PostError("Can't lock texture");
        return nullptr;
    }
    // The buffer covers the whole surface, so the surface width serves as the row pitch. Locking
    // at left 10, top 5 on a 256-wide surface returns data + 5*256 + 10.
    record.lockBuffer.resize(static_cast<std::size_t>(surfaceWidth) * surfaceHeight);
    DWORD* first = record.lockBuffer.data() + static_cast<std::size_t>(top) * surfaceWidth + left;
    // When the read fails, the record stays unlocked and nothing is returned.
    if (!m_device->ReadTexture(static_cast<platform::TextureId>(tex), left, top, width, height, first, surfaceWidth))
    {
        PostError("Can't lock texture");
        return nullptr;
    }
    record.locked = true;
    record.lockReadOnly = bReadOnly;
    record.lockRect[0] = left;
    record.lockRect[1] = top;
    record.lockRect[2] = width;
    record.lockRect[3] = height;
    return first;
}

void OAK_Impl::Texture_Unlock(HTEXTURE tex)
{
    const auto it = m_textures.find(tex);
    // Unlocking a texture that is not locked does nothing.
    if (it == m_textures.end() || !it->second.locked)
        return;
    TextureRecord& record = it->second;
    record.locked = false;
    // A read-only lock only clears the flag and uploads nothing.
    if (record.lockReadOnly)
        return;
    int surfaceWidth = 0, surfaceHeight = 0;
    // The surface size is queried again to find the same start pixel that Texture_Lock returned.
    m_device->TextureSize(static_cast<platform::TextureId>(tex), surfaceWidth, surfaceHeight);
    const int* r = record.lockRect;
    const DWORD* first = record.lockBuffer.data() + static_cast<std::size_t>(r[1]) * surfaceWidth + r[0];
    // The texture keeps its old pixels; the caller has no result to check.
    if (!m_device->WriteTexture(static_cast<platform::TextureId>(tex), r[0], r[1], r[2], r[3], first, surfaceWidth))
        System_Log("Failed to upload texture: %s", m_device->LastError().c_str());
}
