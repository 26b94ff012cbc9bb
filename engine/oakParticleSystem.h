#pragma once

#include "engine/OAK.h"
#include "engine/oakColor.h"
#include "engine/oakRect.h"
#include "engine/oakVector.h"

class oakSprite;

#define MAX_PARTICLES 500

//! The description of a particle system. A ".psi" file holds it as 128 little-endian bytes, whose first 4
//! (the sprite slot) are ignored.
struct oakParticleSystemInfo
{
    oakSprite* sprite; //!< not owned; null draws nothing
    int nEmission;     //!< particles per second
    float fLifetime;   //!< seconds of emission after Fire, -1 without end

    float fParticleLifeMin, fParticleLifeMax; //!< seconds

    float fDirection; //!< radians, 0 points up the screen
    float fSpread;    //!< width of the emission cone, radians
    bool bRelative;   //!< direction relative to the emitter's movement

    float fSpeedMin, fSpeedMax;                     //!< pixels per second
    float fGravityMin, fGravityMax;                 //!< pixels per second squared, downwards
    float fRadialAccelMin, fRadialAccelMax;         //!< away from the emitter
    float fTangentialAccelMin, fTangentialAccelMax; //!< across the direction to the emitter

    float fSizeStart, fSizeEnd, fSizeVar; //!< size factors; Var 0..1 moves the birth size towards the end
    float fSpinStart, fSpinEnd, fSpinVar; //!< radians per second

    oakColor colColorStart; //!< r below 0: keep the sprite's own colour and take only the alpha
    oakColor colColorEnd;
    float fColorVar, fAlphaVar; //!< 0..1
};

struct oakParticle
{
    oakVector vecLocation;
    oakVector vecVelocity;

    float fGravity;
    float fRadialAccel;
    float fTangentialAccel;

    float fSpin;
    float fSpinDelta;

    float fSize;
    float fSizeDelta;

    oakColor colColor;
    oakColor colColorDelta;

    float fAge;
    float fTerminalAge;
};

//! A particle emitter: spawns up to MAX_PARTICLES particles at a set rate from a point that may move, moves
//! and ages them every update and draws them all with the description's sprite. All randomness comes from
//! the engine's generator, so a seeded generator reproduces the same system.
class oakParticleSystem
{
public:
    //! Reads the description from a ".psi" file and draws with sprite (not owned). A missing or short file is
    //! logged and leaves an all-zero description: the system then never emits.
    oakParticleSystem(const char* filename, oakSprite* sprite);
    explicit oakParticleSystem(const oakParticleSystemInfo* psi);
    oakParticleSystem(const oakParticleSystem& other);
    oakParticleSystem& operator=(const oakParticleSystem& other) = default;
    ~oakParticleSystem();

    void Render();
    //! Draws with every particle's alpha multiplied by alpha.
    void Render(float alpha);
    void FireAt(float x, float y);
    void Fire();
    void Stop(bool bKillParticles = false);
    void Update(float dt);
    //! With bMoveParticles the live particles move along; otherwise new particles spread along the path.
    void MoveTo(float x, float y, bool bMoveParticles = false);
    void Transpose(float x, float y)
    {
        fTx = x;
        fTy = y;
    }
    void SetScale(float scale) { fScale = scale; }
    void TrackBoundingBox(bool bTrack) { bUpdateBoundingBox = bTrack; }

    int GetParticlesAlive() const { return nParticlesAlive; }
    float GetAge() const { return fAge; } //!< -2 stopped, -1 emitting without end, else seconds since Fire
    //! The box of the live particles (tracking on) scaled by the drawing scale; the offset is not added.
    oakRect* GetBoundingBox(oakRect* rect) const;

    oakParticleSystemInfo info;

private:
    void Reset();
    void UpdateParticles(float dt);
    void Emit(float dt);
    void SpawnParticle(oakParticle& par);
    void RenderParticles(float alpha);

    float fAge;
    float fEmissionResidue;

    oakVector vecPrevLocation;
    oakVector vecLocation;
    float fTx, fTy;
    float fScale;

    int nParticlesAlive;
    oakRect rectBoundingBox;
    bool bUpdateBoundingBox;

    oakParticle particles[MAX_PARTICLES]; //!< the first nParticlesAlive are alive

    static OAK* engine;
};
