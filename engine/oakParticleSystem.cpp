/*
 * Simulates a 2D particle emitter whose parameters come from a 128-byte ".psi" description or from
 * a given info struct. Update advances the emitter's age, ages and moves each live particle, then
 * emits new ones for the elapsed time, carrying the fractional remainder to the next call. Live
 * particles stay packed at the front of a fixed array. fAge also holds the state: -2 is stopped,
 * -1 emits without end, and 0 or more counts toward fLifetime. New particles spawn at random
 * points between the previous and current locations, so a fast MoveTo leaves a trail; Render draws
 * the one shared sprite at each particle and then restores the sprite's colour.
 */
#include "engine/oakParticleSystem.h"

#include "engine/oakSprite.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Shared by all systems; each constructor takes one engine reference and the destructor releases
// it.
OAK* oakParticleSystem::engine = nullptr;

namespace
{

// The smallest readable description; bytes beyond it are ignored.
constexpr DWORD PsiFileSize = 128;
constexpr float HalfPi = 1.5707964f;

// Little-endian regardless of the host, so a file reads the same on any byte order.
std::uint32_t ReadU32(const unsigned char* data, int offset)
{
    const unsigned char* p = data + offset;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// memcpy gives the float with the same bits without breaking type-aliasing rules.
float ReadFloat(const unsigned char* data, int offset)
{
    const std::uint32_t bits = ReadU32(data, offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

oakColor ReadColor(const unsigned char* data, int offset)
{
    return oakColor(ReadFloat(data, offset), ReadFloat(data, offset + 4), ReadFloat(data, offset + 8),
                    ReadFloat(data, offset + 12));
}

// The ".psi" layout; offset 0 holds a 32-bit sprite slot that means nothing outside the program that wrote it.
void ReadInfo(const unsigned char* data, oakParticleSystemInfo& info)
{
    info.nEmission = static_cast<std::int32_t>(ReadU32(data, 4));
    info.fLifetime = ReadFloat(data, 8);
    info.fParticleLifeMin = ReadFloat(data, 12);
    info.fParticleLifeMax = ReadFloat(data, 16);
    info.fDirection = ReadFloat(data, 20);
    info.fSpread = ReadFloat(data, 24);
    // A one-byte flag; bytes 29 to 31 are skipped.
    info.bRelative = data[28] != 0;
    info.fSpeedMin = ReadFloat(data, 32);
    info.fSpeedMax = ReadFloat(data, 36);
    info.fGravityMin = ReadFloat(data, 40);
    info.fGravityMax = ReadFloat(data, 44);
    info.fRadialAccelMin = ReadFloat(data, 48);
    info.fRadialAccelMax = ReadFloat(data, 52);
    info.fTangentialAccelMin = ReadFloat(data, 56);
    info.fTangentialAccelMax = ReadFloat(data, 60);
    info.fSizeStart = ReadFloat(data, 64);
    info.fSizeEnd = ReadFloat(data, 68);
    info.fSizeVar = ReadFloat(data, 72);
    info.fSpinStart = ReadFloat(data, 76);
    info.fSpinEnd = ReadFloat(data, 80);
    info.fSpinVar = ReadFloat(data, 84);
    // Each colour is four floats r, g, b, a, taking 16 bytes.
    info.colColorStart = ReadColor(data, 88);
    info.colColorEnd = ReadColor(data, 104);
    info.fColorVar = ReadFloat(data, 120);
    info.fAlphaVar = ReadFloat(data, 124);
}

// Clamps to 0..255; NaN fails the first test and gives 0. Example: 0.5 gives 127.
DWORD AlphaByte(float a)
{
    if (!(a > 0.0f))
        return 0;
    return a >= 1.0f ? 255 : static_cast<DWORD>(a * 255.0f);
}

} // namespace

// info is zeroed first, so after a failed load nEmission is 0 and nothing is ever emitted.
oakParticleSystem::oakParticleSystem(const char* filename, oakSprite* sprite) : info()
{
    engine = oakCreate(OAK_VERSION);

    DWORD size = 0;
    void* data = engine->Resource_Load(filename, &size);
    if (!data)
        engine->System_Log("Failed to load particle system: cannot read \"%s\"", filename ? filename : "");
    else if (size < PsiFileSize)
        engine->System_Log("Failed to load particle system: \"%s\" holds %u bytes, a description needs %u", filename,
                           static_cast<unsigned>(size), static_cast<unsigned>(PsiFileSize));
    else
        ReadInfo(static_cast<const unsigned char*>(data), info);
    engine->Resource_Free(data);

    // The sprite slot stored in the file is ignored; the sprite passed in is used instead.
    info.sprite = sprite;
    // The system starts stopped; Fire or FireAt starts emission.
    Reset();
}

oakParticleSystem::oakParticleSystem(const oakParticleSystemInfo* psi) : info(*psi)
{
    engine = oakCreate(OAK_VERSION);
    Reset();
}

oakParticleSystem::oakParticleSystem(const oakParticleSystem& other)
    : info(other.info), fAge(other.fAge), fEmissionResidue(other.fEmissionResidue),
      vecPrevLocation(other.vecPrevLocation), vecLocation(other.vecLocation), fTx(other.fTx), fTy(other.fTy),
      fScale(other.fScale), nParticlesAlive(other.nParticlesAlive), rectBoundingBox(other.rectBoundingBox),
      bUpdateBoundingBox(other.bUpdateBoundingBox)
{
    engine = oakCreate(OAK_VERSION);
    // Only the live particles are copied.
    std::memcpy(particles, other.particles, sizeof(oakParticle) * static_cast<std::size_t>(nParticlesAlive));
}

oakParticleSystem::~oakParticleSystem()
{
    engine->Release();
}

void oakParticleSystem::Reset()
{
    fAge = -2.0f;
    fEmissionResidue = 0.0f;
    vecPrevLocation = oakVector(0.0f, 0.0f);
    vecLocation = oakVector(0.0f, 0.0f);
    fTx = fTy = 0.0f;
    fScale = 1.0f;
    nParticlesAlive = 0;
    rectBoundingBox.Clear();
    bUpdateBoundingBox = false;
}

void oakParticleSystem::Update(float dt)
{
    // Only non-negative ages advance, so -1 never reaches the lifetime. Once the lifetime passes,
    // emission stops but live particles keep moving.
    if (fAge >= 0.0f)
    {
        fAge += dt;
        if (fAge >= info.fLifetime)
            fAge = -2.0f;
    }
    // With the flag set, the box is rebuilt each update from the particles' current positions.
    if (bUpdateBoundingBox)
        rectBoundingBox.Clear();

    // Particles are moved before emitting, so new particles are not advanced in the frame they are
    // born.
    UpdateParticles(dt);
    if (fAge != -2.0f)
        Emit(dt);
    // The spawn segment of the next update then spans only the movement made since this one.
    vecPrevLocation = vecLocation;
}

void oakParticleSystem::UpdateParticles(float dt)
{
    for (int i = 0; i < nParticlesAlive;)
    {
        oakParticle& par = particles[i];
        par.fAge += dt;
        if (par.fAge >= par.fTerminalAge)
        {
            // The last live particle takes this slot, which is then processed again.
            --nParticlesAlive;
            par = particles[nParticlesAlive];
            continue;
        }

        // Radial and tangential acceleration act about the emitter's current location; the
        // tangential vector is the radial one turned a quarter turn.
        oakVector radial = par.vecLocation - vecLocation;
        radial.Normalize();
        const oakVector tangential(-radial.y, radial.x);
        oakVector accel = radial * par.fRadialAccel;
        accel += tangential * par.fTangentialAccel;
        par.vecVelocity += accel * dt;
        par.vecVelocity.y += par.fGravity * dt;
        par.vecLocation += par.vecVelocity * dt;

        par.fSpin += par.fSpinDelta * dt;
        // The deltas set at spawn bring size and colour to their end values at the terminal age.
        par.fSize += par.fSizeDelta * dt;
        par.colColor += par.colColorDelta * dt;

        if (bUpdateBoundingBox)
            rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
        ++i;
    }
}

void oakParticleSystem::Emit(float dt)
{
    // Example: nEmission 100, dt 0.016 give 1.6, so 1 particle and a residue of 0.6; the next
    // frame gives 2.2, so 2 particles and 0.2.
    const float needed = static_cast<float>(info.nEmission) * dt + fEmissionResidue;
    const float whole = std::trunc(needed);
    fEmissionResidue = needed - whole;
    // Particles beyond the free slots are dropped.
    const int count = !(whole > 0.0f) ? 0 : whole >= MAX_PARTICLES ? MAX_PARTICLES : static_cast<int>(whole);

    // Emission also stops when the array is full, and dropped particles are not carried in the
    // residue.
    for (int i = 0; i < count && nParticlesAlive < MAX_PARTICLES; ++i)
    {
        oakParticle& par = particles[nParticlesAlive];
        SpawnParticle(par);
        if (bUpdateBoundingBox)
            rectBoundingBox.Encapsulate(par.vecLocation.x, par.vecLocation.y);
        ++nParticlesAlive;
    }
}

// The random draws happen in this order, so a seeded engine generator reproduces the same system.
void oakParticleSystem::SpawnParticle(oakParticle& par)
{
    par.fAge = 0.0f;
    par.fTerminalAge = engine->Random_Float(info.fParticleLifeMin, info.fParticleLifeMax);

    par.vecLocation = vecPrevLocation + (vecLocation - vecPrevLocation) * engine->Random_Float(0.0f, 1.0f);
    par.vecLocation.x += engine->Random_Float(-2.0f, 2.0f);
    par.vecLocation.y += engine->Random_Float(-2.0f, 2.0f);

    // The angle is fDirection minus a quarter turn plus an even spread of fSpread about it.
    // Example: fDirection 0 and fSpread 0 give velocity (0, -1).
    float angle = info.fDirection - HalfPi + engine->Random_Float(0.0f, info.fSpread) - info.fSpread / 2.0f;
    if (info.bRelative)
        angle += std::atan2(vecPrevLocation.y - vecLocation.y, vecPrevLocation.x - vecLocation.x) + HalfPi;
    par.vecVelocity = oakVector(std::cos(angle), std::sin(angle));
    par.vecVelocity *= engine->Random_Float(info.fSpeedMin, info.fSpeedMax);

    par.fGravity = engine->Random_Float(info.fGravityMin, info.fGravityMax);
    par.fRadialAccel = engine->Random_Float(info.fRadialAccelMin, info.fRadialAccelMax);
    par.fTangentialAccel = engine->Random_Float(info.fTangentialAccelMin, info.fTangentialAccelMax);

    // A var of 0 fixes the start value at fSizeStart. Example: start 1, end 3, var 0.5 draw from 1
    // to 2; a start of 1.5 and a life of 2 give a delta of 0.75.
    par.fSize =
        engine->Random_Float(info.fSizeStart, info.fSizeStart + (info.fSizeEnd - info.fSizeStart) * info.fSizeVar);
    par.fSizeDelta = (info.fSizeEnd - par.fSize) / par.fTerminalAge;

    par.fSpin =
        engine->Random_Float(info.fSpinStart, info.fSpinStart + (info.fSpinEnd - info.fSpinStart) * info.fSpinVar);
    par.fSpinDelta = (info.fSpinEnd - par.fSpin) / par.fTerminalAge;

    const oakColor& start = info.colColorStart;
    const oakColor& end = info.colColorEnd;
    par.colColor.r = engine->Random_Float(start.r, start.r + (end.r - start.r) * info.fColorVar);
    par.colColor.g = engine->Random_Float(start.g, start.g + (end.g - start.g) * info.fColorVar);
    par.colColor.b = engine->Random_Float(start.b, start.b + (end.b - start.b) * info.fColorVar);
    // Alpha varies by fAlphaVar, the colour channels by fColorVar.
    par.colColor.a = engine->Random_Float(start.a, start.a + (end.a - start.a) * info.fAlphaVar);

    par.colColorDelta.r = (end.r - par.colColor.r) / par.fTerminalAge;
    par.colColorDelta.g = (end.g - par.colColor.g) / par.fTerminalAge;
    par.colColorDelta.b = (end.b - par.colColor.b) / par.fTerminalAge;
    par.colColorDelta.a = (end.a - par.colColor.a) / par.fTerminalAge;
}

void oakParticleSystem::FireAt(float x, float y)
{
    Stop();
    // Both locations are set so that the first spawn segment is a point, not a trail from the old
    // location.
    vecPrevLocation = oakVector(x, y);
    vecLocation = oakVector(x, y);
    Fire();
}

void oakParticleSystem::Fire()
{
    // A lifetime of -1 marks endless emission, since Update never advances a negative age.
    fAge = info.fLifetime == -1.0f ? -1.0f : 0.0f;
}

void oakParticleSystem::Stop(bool bKillParticles)
{
    fAge = -2.0f;
    // Without killing, the live particles keep moving and fading until they expire.
    if (bKillParticles)
    {
        nParticlesAlive = 0;
        rectBoundingBox.Clear();
    }
}

void oakParticleSystem::MoveTo(float x, float y, bool bMoveParticles)
{
    if (bMoveParticles)
    {
        const oakVector shift = oakVector(x, y) - vecLocation;
        for (int i = 0; i < nParticlesAlive; ++i)
            particles[i].vecLocation += shift;
        vecPrevLocation += shift;
    }
    else if (fAge == -2.0f)
        vecPrevLocation = oakVector(x, y);
    else
        vecPrevLocation = vecLocation;
    vecLocation = oakVector(x, y);
}

void oakParticleSystem::Render()
{
    RenderParticles(1.0f);
}

void oakParticleSystem::Render(float alpha)
{
    RenderParticles(alpha);
}

void oakParticleSystem::RenderParticles(float alpha)
{
    oakSprite* sprite = info.sprite;
    if (!sprite)
        return;

    // The sprite may be shared, so the colour of its vertex 0 is saved and written back after
    // drawing.
    const DWORD spriteColor = sprite->GetColor(0);
    // A negative start red keeps the sprite's own RGB and takes only alpha from each particle.
    const bool keepSpriteColor = info.colColorStart.r < 0.0f;
    for (int i = 0; i < nParticlesAlive; ++i)
    {
        const oakParticle& par = particles[i];
        oakColor color = par.colColor;
        color.a *= alpha;
        sprite->SetColor(keepSpriteColor ? SETA(spriteColor, AlphaByte(color.a)) : color.GetHWColor(), -1);
        const float size = par.fSize * fScale;
        // The position is scaled by fScale and then offset by fTx, fTy; the angle is fSpin times
        // the particle's age.
        sprite->RenderEx(par.vecLocation.x * fScale + fTx, par.vecLocation.y * fScale + fTy, par.fSpin * par.fAge, size,
                         size);
    }
    sprite->SetColor(spriteColor, -1);
}

// Copies the stored box into rect and scales its corners by fScale, then returns rect.
oakRect* oakParticleSystem::GetBoundingBox(oakRect* rect) const
{
    *rect = rectBoundingBox;
    rect->x1 *= fScale;
    rect->y1 *= fScale;
    rect->x2 *= fScale;
    rect->y2 *= fScale;
    return rect;
}
