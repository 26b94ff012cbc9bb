#pragma once

// OpenGL 3.3 core entry points, linked directly from the system's libOpenGL (glvnd dispatches them to the
// context current on this thread, whether SDL made it through GLX or EGL).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
