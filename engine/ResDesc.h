#pragma once

#include "engine/OAK.h"

#include <cstdint>
#include <memory>
#include <string>

class oakResourceManager;
class ResourceScriptTokenizer;

//! Descriptor kinds; a kind's code is also the index of its list in the resource manager.
enum ResType
{
    RES_SCRIPT = 0,
    RES_RESOURCE = 1,
    RES_TEXTURE = 2,
    RES_EFFECT = 3,
    RES_MUSIC = 4,
    RES_STREAM = 5,
    RES_TARGET = 6,
    RES_SPRITE = 7,
    RES_ANIMATION = 8,
    RES_FONT = 9,
    RES_PARTICLE = 10,
    RES_DISTORT = 11,
    RES_STRTABLE = 12,
    RES_TYPE_COUNT = 13,
};

//! A resource that a resource script declares: its name, group and parameters, and the resource itself once
//! it has been created.
class ResDesc
{
public:
    virtual ~ResDesc();
    ResDesc& operator=(const ResDesc&) = delete;

    //! Creates the resource unless it exists, stores it in handle and returns it; 0 on failure (the next
    //! call tries again).
    virtual std::uintptr_t Get(oakResourceManager* rm) = 0;
    //! Releases the resource if there is one; handle becomes 0.
    virtual void Free() = 0;
    //! A copy of name, group and parameters, without the resource.
    virtual std::unique_ptr<ResDesc> Clone() const = 0;
    //! Reads the value of the parameter keyword just read; false when this kind has no such parameter.
    virtual bool ParseParameter(ResourceScriptTokenizer& tz);

    std::string name;      //!< unique within the kind
    int resgroup;          //!< 0 = none
    std::uintptr_t handle; //!< the engine handle or object pointer of the resource, 0 while not created
    ResDesc* next;         //!< the next descriptor of the same kind; the manager owns the list

protected:
    ResDesc();
    ResDesc(const ResDesc& other);

    //! Reads a blend mode, colour or depth parameter into the given fields, as sprites, distortion meshes and
    //! fonts have them; false for any other parameter.
    static bool ParseLookParameter(ResourceScriptTokenizer& tz, int& blend, DWORD& color, float& z);

    static OAK* engine;
};
