#pragma once

#include "engine/OAK.h"

#include <memory>
#include <string>

namespace Bellwright
{

class CAnimation;

//! The image of a control's texture setter: one frame over the whole texture of that name. Null, with an error
//! in the game log, when no file of that name exists.
std::unique_ptr<CAnimation> LoadControlImage(const std::string& texture);

//! While it lives, the image's four corners carry its first corner's colour with the alpha multiplied by
//! opacity; the first corner's colour goes back on all four corners afterwards.
class CFadedImage
{
public:
    CFadedImage(CAnimation& image, float opacity);
    CFadedImage(const CFadedImage&) = delete;
    CFadedImage& operator=(const CFadedImage&) = delete;
    ~CFadedImage();

private:
    CAnimation& m_image;
    DWORD m_color;
};

} // namespace Bellwright
