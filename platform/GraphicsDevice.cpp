/*
 * Holds the graphics layer's shared pieces: the installed device factory and the last recorded
 * DeviceInfo, each a function-local static that lives for the whole process. It also gives a
 * default CreateTextureFrom made of CreateTexture plus WriteTexture, parses driver version text
 * and builds row-major matrices. MakeGraphicsDevice uses the installed factory when one is set,
 * and otherwise an OpenGL device.
 */
#include "platform/GraphicsDevice.h"

#include "platform/gl/GLDevice.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace platform
{
namespace
{
GraphicsDeviceFactory& Factory()
{
    static GraphicsDeviceFactory factory;
    return factory;
}

DeviceInfo& CurrentInfo()
{
    static DeviceInfo info;
    return info;
}
} // namespace

TextureId GraphicsDevice::CreateTextureFrom(int width, int height, bool mipmaps, const std::uint32_t* image,
                                            int imageWidth, int imageHeight)
{
    const TextureId texture = CreateTexture(width, height, mipmaps);
    // When the write fails, the texture is deleted and 0 is returned, so a caller never holds a
    // half-filled texture.
    if (texture && WriteTexture(texture, 0, 0, imageWidth, imageHeight, image, imageWidth))
        return texture;
    DeleteTexture(texture);
    return 0;
}

void DriverVersionNumbers(const std::string& version, int numbers[4])
{
    std::size_t groupStart = std::string::npos;
    // Keeps the last digit that starts the text or follows a space or hyphen: in "4.5 (Core
    // Profile) Mesa 22.3.6" that is the "2" of 22. The "5" follows a dot, so it never counts.
    for (std::size_t i = 0; i < version.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(version[i])) &&
            (i == 0 || version[i - 1] == ' ' || version[i - 1] == '-'))
            groupStart = i;
    for (int n = 0; n < 4; ++n)
        numbers[n] = 0;
    if (groupStart == std::string::npos)
        return;
    const char* p = version.c_str() + groupStart;
    for (int n = 0; n < 4 && std::isdigit(static_cast<unsigned char>(*p)); ++n)
    {
        // strtol moves p past the digits; the loop goes on only across a dot, so "22.3.6" gives
        // 22, 3, 6 and leaves the fourth number 0.
        numbers[n] = static_cast<int>(std::strtol(p, const_cast<char**>(&p), 10));
        if (*p != '.')
            break;
        ++p;
    }
}

DeviceInfo CurrentDeviceInfo()
{
    return CurrentInfo();
}

void SetCurrentDeviceInfo(const DeviceInfo& info)
{
    CurrentInfo() = info;
}

Matrix Matrix::Identity()
{
    return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix Matrix::Scaling(float x, float y, float z)
{
    return Matrix{{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}};
}

Matrix Matrix::Translation(float x, float y, float z)
{
    return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}};
}

Matrix Matrix::RotationZ(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Matrix{{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

Matrix Matrix::OrthoOffCenter(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // With left 0 and right 640, x 0 maps to -1 and x 640 to 1; zNear maps to depth 0.
    return Matrix{{2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, 1 / (zFar - zNear), 0,
                   (left + right) / (left - right), (top + bottom) / (bottom - top), zNear / (zNear - zFar), 1}};
}

Matrix Matrix::operator*(const Matrix& other) const
{
    Matrix result{};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[row * 4 + k] * other.m[k * 4 + col];
            result.m[row * 4 + col] = sum;
        }
    return result;
}

std::unique_ptr<GraphicsDevice> MakeGraphicsDevice()
{
    // An empty std::function tests false, which is how SetGraphicsDeviceFactory({}) returns to
    // OpenGL.
    if (Factory())
        return Factory()();
    return std::make_unique<GLDevice>();
}

void SetGraphicsDeviceFactory(GraphicsDeviceFactory factory)
{
    Factory() = std::move(factory);
}

} // namespace platform
