#include "fuzz/support/FuzzSupport.h"

#include "platform/image/ImageDecoders.h"

// One image decoder, named by OAK_FUZZ_DECODER at build time (DecodePng, DecodeJpeg, ...), on raw file bytes.
// A decoded image must be exactly as large as it says.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::Image image;
    std::string error;
    if (platform::image::OAK_FUZZ_DECODER(data, size, image, error))
    {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            __builtin_trap();
    }
    else if (error.empty())
        __builtin_trap();
    return 0;
}
