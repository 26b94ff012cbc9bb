/*
 * Builds a particle system from the input file on one shared sprite, fires it, moves it through
 * twenty 0.05-second updates, reads its bounding box, draws one frame and stops it.
 */
#include "fuzz/support/FuzzSupport.h"

#include "engine/oakParticleSystem.h"
#include "engine/oakRect.h"
#include "engine/oakSprite.h"

// A ".psi" description read from a file, then fired, moved, updated for a second and drawn.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OAK* oak = fuzz::Engine();
    // Static, so the 16 by 16 texture and its sprite are created once per process and reused by
    // every input.
    static oakSprite sprite(oak->Texture_Create(16, 16), 0.0f, 0.0f, 16.0f, 16.0f);
    const std::string path = fuzz::WriteInput("fuzz.psi", data, size);
    oakParticleSystem system(path.c_str(), &sprite);
    system.TrackBoundingBox(true);
    system.FireAt(100.0f, 100.0f);
    for (int step = 0; step < 20; ++step)
    {
        system.MoveTo(100.0f + step * 5.0f, 100.0f, step % 2 == 0);
        system.Update(0.05f);
    }
    oakRect box;
    system.GetBoundingBox(&box);
    if (oak->Gfx_BeginScene())
    {
        system.Render(0.5f);
        oak->Gfx_EndScene();
    }
    system.Stop(true);
    fuzz::ClearDeviceRecords();
    return 0;
}
