#include "fuzz/support/FuzzSupport.h"

#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/CMovieEntity.h"
#include "framework/tarn/SEngineServices.h"

// An Ogg file played silent by a movie entity: opened, then updated and drawn for up to three seconds of frames.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    OAK* oak = fuzz::Engine();
    static TarnFramework::CEntityManager manager;
    TarnFramework::EngineServices()->entityManager = &manager;
    const std::string path = fuzz::WriteInput("movie.ogv", data, size);

    auto* movie = new TarnFramework::CMovieEntity();
    movie->PlayMovie(path, "");
    for (int frame = 0; frame < 60 && movie->IsPlaying(); ++frame)
    {
        movie->Update(0.05f);
        if (oak->Gfx_BeginScene())
        {
            movie->Render();
            oak->Gfx_EndScene();
        }
    }
    delete movie;
    fuzz::ClearDeviceRecords();
    return 0;
}
