#include "fuzz/support/FuzzSupport.h"

#include "game/entities/PathMoveEffector.h"
#include "game/entities/PathMoveParser.h"
#include "framework/tarn/CEntity.h"
#include "framework/tarn/CEntityManager.h"
#include "framework/tarn/SEngineServices.h"

#include <cstdlib>

// A path-move description read by the parser, then moved along as a script makes it: an effector from the file
// on an entity, two seconds of frames, its length asked, and the entity destroyed with its effector.

namespace
{

constexpr int kFrames = 60;
constexpr float kFrameTime = 1.0f / 30.0f;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TarnFramework::CEntityManager manager;
    TarnFramework::EngineServices()->entityManager = &manager;
    const std::string path = fuzz::WriteInput("path.xml", data, size);

    PathMoveParser parser;
    const bool read = parser.Read(path);

    auto* moved = new TarnFramework::CEntity();
    manager.Add(moved);
    PathMoveEffector* effector = CreatePathMoveEffector(path, moved);
    // The effector takes the points the parser reads, and none from a file that is not well-formed.
    if (effector->GetControlPoints().size() != (read ? parser.GetPoints().size() : 0))
        std::abort();
    int ends = 0;
    effector->SetEndAction([&ends] { ++ends; });
    for (int frame = 0; frame < kFrames; ++frame)
        manager.Update(kFrameTime);
    effector->GetPathLength();
    if (ends > 1)
        std::abort();

    moved->Destroy();
    manager.Update(0.0f);
    return 0;
}
