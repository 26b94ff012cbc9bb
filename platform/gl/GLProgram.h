#pragma once

#include "platform/gl/GLHeaders.h"

#include <string>

namespace platform
{

//! Compiles and links the one shader program the device draws with: stage 0 modulates or adds its texture to
//! the vertex colour, stage 1 modulates the result with its own texture and transformed coordinates, and
//! fully transparent pixels are dropped. 0 with error set on failure.
GLuint BuildQuadProgram(std::string& error);

} // namespace platform
