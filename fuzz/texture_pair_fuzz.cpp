#include "fuzz/support/FuzzSupport.h"

#include "framework/services/TextureLoader.h"

#include <algorithm>

// A colour JPEG and its alpha JPEG, loaded as one texture by name. The input is the colour file's length as two
// little-endian bytes, the colour file, then the alpha file.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    OAK* oak = fuzz::Engine();
    const std::size_t colourSize = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
    fuzz::WriteInput("pair.rgb.jpg", data + 2, colourSize);
    fuzz::WriteInput("pair.alpha.jpg", data + 2 + colourSize, size - 2 - colourSize);
    const STextureLoadResult result = TextureLoad(fuzz::InputFolder() + "pair");
    if (result.texture != 0)
        oak->Texture_Free(result.texture);
    fuzz::ClearDeviceRecords();
    return 0;
}
