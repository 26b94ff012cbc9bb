#pragma once

#include "platform/gl/GLHeaders.h"

#include <string>

namespace platform
{

//! What a draw's shader program does beyond passing the vertex colour on. Every combination the device uses is a
//! program of its own, so no shader branches on a uniform and a draw pays only for the stages it uses.
enum ProgramFeature : unsigned
{
    kProgramTexture0 = 1u,  //!< stage 0 modulates the vertex colour with its texture
    kProgramAdd = 2u,       //!< stage 0 adds its texture's colour instead (only with kProgramTexture0)
    kProgramTexture1 = 4u,  //!< stage 1 modulates the result with its texture at transformed coordinates
    kProgramAlphaTest = 8u, //!< fully transparent pixels are dropped instead of blended
};
//! One past the largest combination of ProgramFeature bits.
constexpr unsigned kProgramCombinations = 16;

//! True for the combinations a program is built for (kProgramAdd needs kProgramTexture0).
bool IsProgramCombination(unsigned features);

//! Compiles and links the program for the features. Its vertex stage takes u_transform (object to clip space,
//! column-major) and, with stage 1, u_stage1 (scale x, y, offset x, y); samplers u_tex0 and u_tex1 are bound to
//! units 0 and 1. 0 with error set on failure.
GLuint BuildQuadProgram(unsigned features, std::string& error);

} // namespace platform
