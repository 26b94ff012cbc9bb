#pragma once

#include "engine/OAK.h"
#include "engine/ResDesc.h"

#include <memory>

class oakSprite;
class oakAnimation;
class oakFont;
class oakParticleSystem;
class oakDistortionMesh;
class oakStringTable;

//! Owns the resource descriptors that resource scripts declare and creates each resource when it is first
//! asked for (or ahead of use by group). Every resource it hands out belongs to it: callers never delete one,
//! and a resource must not be used after its group was freed.
class oakResourceManager
{
public:
    //! Loads script unless it is null.
    explicit oakResourceManager(const char* script = nullptr);
    ~oakResourceManager();
    oakResourceManager(const oakResourceManager&) = delete;
    oakResourceManager& operator=(const oakResourceManager&) = delete;

    //! Adds the descriptors of script (and of the scripts it includes); null adds nothing.
    void LoadScript(const char* script);
    //! Frees everything, then loads script.
    void ChangeScript(const char* script);
    //! Frees every resource and deletes every descriptor.
    void RemoveAll();
    //! Creates the resources of a group (0 = every group) and stops at the first that fails; false then.
    bool LoadGroup(int resgroup);
    //! Frees the resources of a group (0 = every group); their descriptors stay, so they can be created again.
    void FreeGroup(int resgroup);

    // File-backed kinds: a name no script declares is loaded as a file name and registered on success.
    void* GetResource(const char* name, int resgroup = 0);
    HTEXTURE GetTexture(const char* name, int resgroup = 0);
    HEFFECT GetEffect(const char* name, int resgroup = 0);
    HMUSIC GetMusic(const char* name, int resgroup = 0);
    HSTREAM GetStream(const char* name, int resgroup = 0);
    oakStringTable* GetStringTable(const char* name, int resgroup = 0); //!< a missing file gives an empty table

    // Kinds that only scripts declare: null (0) for a name no script declares.
    HTARGET GetTarget(const char* name);
    oakSprite* GetSprite(const char* name);
    oakAnimation* GetAnimation(const char* name);
    oakFont* GetFont(const char* name);
    oakParticleSystem* GetParticleSystem(const char* name);
    oakDistortionMesh* GetDistortionMesh(const char* name);

    //! The descriptor of that kind and exact name, or null.
    ResDesc* FindResDesc(int type, const char* name) const;
    //! Puts desc at the head of its kind's list and takes ownership.
    void AddResDesc(int type, std::unique_ptr<ResDesc> desc);

private:
    std::uintptr_t GetDeclared(int type, const char* name);
    //! The resource of a declared descriptor, else create(name) registered under a new descriptor.
    template <class Kind, class Create>
    std::uintptr_t GetOrRegister(int type, const char* name, int resgroup, Create create);

    ResDesc* res[RES_TYPE_COUNT]; //!< list heads, newest first; the lists own their descriptors

    static OAK* engine;
};
