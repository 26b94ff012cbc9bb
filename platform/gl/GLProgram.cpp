/*
 * Builds one GLSL 3.30 program per ProgramFeature combination from a single vertex source and a
 * single fragment source, switched by preprocessor flags. Preamble turns the feature bits into
 * #define lines, and Compile places them ahead of each source body. BuildQuadProgram compiles both
 * stages, links them and binds the sampler uniforms to texture units 0 and 1. Every failure path
 * deletes the GL objects it created and returns 0 with the driver's log in error. A GL context
 * must be current on the calling thread.
 */
#include "platform/gl/GLProgram.h"

#include <string>
#include <vector>

namespace platform
{
namespace
{

// The device folds view, projection and its clip-space conventions into one matrix, so the vertex stage is one
// multiplication.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec2 a_uv1;
uniform mat4 u_transform;
out vec4 v_color;
#if TEXTURE0
out vec2 v_uv0;
#endif
#if TEXTURE1
uniform vec4 u_stage1;
out vec2 v_uv1;
#endif
void main()
{
    gl_Position = u_transform * vec4(a_position, 1.0);
    v_color = a_color;
#if TEXTURE0
    v_uv0 = a_uv0;
#endif
#if TEXTURE1
    v_uv1 = a_uv1 * u_stage1.xy + u_stage1.zw;
#endif
}
)";

// With ADD the summed colour is clamped to 1 and alpha is multiplied. ALPHA_TEST discards only
// alpha below half of one 8-bit step, that is, alpha that would be stored as 0.
const char* const kFragmentShader = R"(
in vec4 v_color;
#if TEXTURE0
in vec2 v_uv0;
uniform sampler2D u_tex0;
#endif
#if TEXTURE1
in vec2 v_uv1;
uniform sampler2D u_tex1;
#endif
out vec4 o_color;
void main()
{
#if TEXTURE0 && ADD
    vec4 t = texture(u_tex0, v_uv0);
    vec4 c = vec4(min(t.rgb + v_color.rgb, vec3(1.0)), t.a * v_color.a);
#elif TEXTURE0
    vec4 c = texture(u_tex0, v_uv0) * v_color;
#else
    vec4 c = v_color;
#endif
#if TEXTURE1
    c *= texture(u_tex1, v_uv1);
#endif
#if ALPHA_TEST
    if (c.a < 0.5 / 255.0)
        discard;
#endif
    o_color = c;
}
)";

std::string Preamble(unsigned features)
{
    // Every flag is defined as 0 or 1, never left undefined, so the #if tests in both sources
    // always see a value. Example: features 5 yields TEXTURE0 1, ADD 0, TEXTURE1 1 and ALPHA_TEST
    // 0.
    const auto flag = [features](const char* name, unsigned bit)
    { return std::string("#define ") + name + ((features & bit) ? " 1\n" : " 0\n"); };
    return "#version 330 core\n" + flag("TEXTURE0", kProgramTexture0) + flag("ADD", kProgramAdd) +
           flag("TEXTURE1", kProgramTexture1) + flag("ALPHA_TEST", kProgramAlphaTest);
}

GLuint Compile(GLenum type, const std::string& preamble, const char* body, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    const char* sources[2] = {preamble.c_str(), body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating null. At least one byte is kept so data() is a
    // valid empty string when the driver reports no log.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

bool IsProgramCombination(unsigned features)
{
    // Example: 2 (ADD alone) is refused, 3 is accepted, and 16 or more is refused.
    return features < kProgramCombinations && ((features & kProgramAdd) == 0 || (features & kProgramTexture0) != 0);
}

GLuint BuildQuadProgram(unsigned features, std::string& error)
{
    const std::string preamble = Preamble(features);
    const GLuint vertex = Compile(GL_VERTEX_SHADER, preamble, kVertexShader, error);
    if (!vertex)
        return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, preamble, kFragmentShader, error);
    if (!fragment)
    {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting after attaching only flags the shaders, and GL frees them once the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
    {
        // glUniform acts on the current program, so the program is made current first, and it
        // stays current on return. A sampler absent from this combination gets location -1, which
        // glUniform1i ignores.
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_tex0"), 0);
        glUniform1i(glGetUniformLocation(program, "u_tex1"), 1);
        return program;
    }
    // The link log is cut to 1023 characters plus the null.
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
}

} // namespace platform
