/*
 * Turns a texture-load exception into a logged null, and fades an image only while a CFadedImage
 * lives.
 */
#include "framework/bellwright/ControlImage.h"

#include "framework/bellwright/CAnimation.h"
#include "framework/services/CGameLog.h"

#include <stdexcept>

namespace Bellwright
{

std::unique_ptr<CAnimation> LoadControlImage(const std::string& texture)
{
    try
    {
        return std::unique_ptr<CAnimation>(CreateAnimationByTextureName(texture));
    }
    catch (const std::exception& error)
    {
        CGameLog::Instance()->Error("Failed to load control image \"" + texture + "\": " + error.what());
        return nullptr;
    }
}

CFadedImage::CFadedImage(CAnimation& image, float opacity) : m_image(image), m_color(image.GetColor(0))
{
    // Only the alpha byte is scaled: alpha 200 with opacity 0.5 becomes 100, and the colour
    // channels keep the first corner's values.
    m_image.SetColor(SETA(m_color, static_cast<DWORD>(static_cast<float>(GETA(m_color)) * opacity)));
}

CFadedImage::~CFadedImage()
{
    m_image.SetColor(m_color);
}

} // namespace Bellwright
