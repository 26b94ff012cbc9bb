/*
 * Keeps one singly linked list of resource descriptors per kind, filled through AddResDesc while
 * scripts load and emptied by RemoveAll. Getters search a kind's list by exact name and take the
 * resource from the descriptor's Get; the file-backed kinds fall back to loading the name as a
 * file and registering a new descriptor for it. LoadGroup and FreeGroup walk every list and act on
 * descriptors whose group matches, with 0 matching all. The engine pointer is static: each manager
 * assigns it in its constructor and calls Release on it in its destructor.
 */
#include "engine/oakResourceManager.h"

#include "engine/REffect.h"
#include "engine/RMusic.h"
#include "engine/RResource.h"
#include "engine/RStream.h"
#include "engine/RStringTable.h"
#include "engine/RTexture.h"
#include "engine/ResourceScriptParser.h"
#include "engine/oakStringTable.h"

OAK* oakResourceManager::engine = nullptr;

// res{} sets every list head to null before the script loads, so each list starts empty.
oakResourceManager::oakResourceManager(const char* script) : res{}
{
    engine = oakCreate(OAK_VERSION);
    LoadScript(script);
}

oakResourceManager::~oakResourceManager()
{
    // Descriptors are freed while this manager still holds its engine reference.
    RemoveAll();
    engine->Release();
}

void oakResourceManager::LoadScript(const char* script)
{
    if (!script)
        return;
    // The temporary parser adds the script's descriptors to this manager; the RES_SCRIPT ones
    // among them are removed below.
    ResourceScriptParser(this, nullptr, script);

    // The script markers only guard one load against double includes; dropping them lets the same script be
    // loaded again later.
    while (ResDesc* desc = res[RES_SCRIPT])
    {
        res[RES_SCRIPT] = desc->next;
        desc->Free();
        delete desc;
    }
}

void oakResourceManager::ChangeScript(const char* script)
{
    RemoveAll();
    LoadScript(script);
}

void oakResourceManager::RemoveAll()
{
    // The head is taken by reference, so each removal advances the stored head; afterwards every
    // head is null.
    for (ResDesc*& head : res)
    {
        while (ResDesc* desc = head)
        {
            head = desc->next;
            desc->Free();
            delete desc;
        }
    }
}

bool oakResourceManager::LoadGroup(int resgroup)
{
    bool result = true;
    // Because result is part of the inner loop condition, each list stops at the first failure,
    // and every later list is skipped at once, so nothing after the failure is created.
    for (ResDesc* head : res)
        for (ResDesc* desc = head; desc && result; desc = desc->next)
            if ((resgroup == 0 || desc->resgroup == resgroup) && !desc->Get(this))
                result = false;
    return result;
}

void oakResourceManager::FreeGroup(int resgroup)
{
    for (ResDesc* head : res)
        for (ResDesc* desc = head; desc; desc = desc->next)
            if (resgroup == 0 || desc->resgroup == resgroup)
                desc->Free();
}

ResDesc* oakResourceManager::FindResDesc(int type, const char* name) const
{
    if (type < 0 || type >= RES_TYPE_COUNT || !name)
        return nullptr;
    // The search stops at the first match in newest-first order, so a descriptor added later hides
    // an older one with the same name.
    for (ResDesc* desc = res[type]; desc; desc = desc->next)
        if (desc->name == name)
            return desc;
    return nullptr;
}

void oakResourceManager::AddResDesc(int type, std::unique_ptr<ResDesc> desc)
{
    // Adding at the head takes constant time and makes the newest descriptor the one FindResDesc
    // meets first.
    desc->next = res[type];
    res[type] = desc.release();
}

std::uintptr_t oakResourceManager::GetDeclared(int type, const char* name)
{
    ResDesc* desc = FindResDesc(type, name);
    // An undeclared name gives 0 with no attempt to load anything.
    return desc ? desc->Get(this) : 0;
}

template <class Kind, class Create>
std::uintptr_t oakResourceManager::GetOrRegister(int type, const char* name, int resgroup, Create create)
{
    if (!name)
        return 0;
    // A declared name wins over a file of the same name, and the descriptor keeps its own group;
    // resgroup is ignored then.
    if (ResDesc* desc = FindResDesc(type, name))
        return desc->Get(this);

    const std::uintptr_t handle = create(name);
    // On failure nothing is registered, so a later call with the same name tries the load again.
    if (!handle)
        return 0;
    // The name doubles as the file name, and the descriptor already holds the handle, so later
    // lookups find this entry.
    auto desc = std::make_unique<Kind>();
    desc->name = name;
    desc->filename = name;
    desc->resgroup = resgroup;
    desc->handle = handle;
    AddResDesc(type, std::move(desc));
    return handle;
}

void* oakResourceManager::GetResource(const char* name, int resgroup)
{
    // Handles travel as std::uintptr_t; pointer kinds are cast to it when created and back when
    // returned.
    return reinterpret_cast<void*>(GetOrRegister<RResource>(
        RES_RESOURCE, name, resgroup,
        [](const char* file) { return reinterpret_cast<std::uintptr_t>(engine->Resource_Load(file, nullptr)); }));
}

HTEXTURE oakResourceManager::GetTexture(const char* name, int resgroup)
{
    return GetOrRegister<RTexture>(RES_TEXTURE, name, resgroup,
                                   [](const char* file) { return engine->Texture_Load(file, 0, false); });
}

HEFFECT oakResourceManager::GetEffect(const char* name, int resgroup)
{
    return GetOrRegister<REffect>(RES_EFFECT, name, resgroup,
                                  [](const char* file) { return engine->Effect_Load(file, 0); });
}

HMUSIC oakResourceManager::GetMusic(const char* name, int resgroup)
{
    return GetOrRegister<RMusic>(RES_MUSIC, name, resgroup,
                                 [](const char* file) { return engine->Music_Load(file, 0); });
}

HSTREAM oakResourceManager::GetStream(const char* name, int resgroup)
{
    return GetOrRegister<RStream>(RES_STREAM, name, resgroup,
                                  [](const char* file) { return engine->Stream_Load(file, 0); });
}

oakStringTable* oakResourceManager::GetStringTable(const char* name, int resgroup)
{
    return reinterpret_cast<oakStringTable*>(GetOrRegister<RStringTable>(
        RES_STRTABLE, name, resgroup,
        [](const char* file) { return reinterpret_cast<std::uintptr_t>(new oakStringTable(file)); }));
}

HTARGET oakResourceManager::GetTarget(const char* name)
{
    // Targets come only from scripts; an undeclared name has no file fallback.
    return GetDeclared(RES_TARGET, name);
}

oakSprite* oakResourceManager::GetSprite(const char* name)
{
    return reinterpret_cast<oakSprite*>(GetDeclared(RES_SPRITE, name));
}

oakAnimation* oakResourceManager::GetAnimation(const char* name)
{
    return reinterpret_cast<oakAnimation*>(GetDeclared(RES_ANIMATION, name));
}

oakFont* oakResourceManager::GetFont(const char* name)
{
    return reinterpret_cast<oakFont*>(GetDeclared(RES_FONT, name));
}

oakParticleSystem* oakResourceManager::GetParticleSystem(const char* name)
{
    return reinterpret_cast<oakParticleSystem*>(GetDeclared(RES_PARTICLE, name));
}

oakDistortionMesh* oakResourceManager::GetDistortionMesh(const char* name)
{
    return reinterpret_cast<oakDistortionMesh*>(GetDeclared(RES_DISTORT, name));
}
