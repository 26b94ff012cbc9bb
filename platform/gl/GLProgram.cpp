#include "platform/gl/GLProgram.h"

#include <vector>

namespace platform
{
namespace
{

// Matrices arrive for row vectors with clip depth 0..1 and y up; targets keep their top row first, so y is
// mirrored, depth is mapped to -1..1, and u_pixel moves integer coordinates onto pixel edges.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec2 a_uv1;
uniform mat4 u_viewProj;
uniform vec2 u_pixel;
uniform vec4 u_stage1;
out vec4 v_color;
out vec2 v_uv0;
out vec2 v_uv1;
void main()
{
    vec4 p = u_viewProj * vec4(a_position, 1.0);
    gl_Position = vec4(p.x + p.w * u_pixel.x, -p.y + p.w * u_pixel.y, 2.0 * p.z - p.w, p.w);
    v_color = a_color;
    v_uv0 = a_uv0;
    v_uv1 = a_uv1 * u_stage1.xy + u_stage1.zw;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 v_color;
in vec2 v_uv0;
in vec2 v_uv1;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform int u_mode; // 1: stage 0 textured, 2: stage 0 adds, 4: stage 1 textured
out vec4 o_color;
void main()
{
    vec4 c = v_color;
    if ((u_mode & 1) != 0)
    {
        vec4 t = texture(u_tex0, v_uv0);
        c.rgb = (u_mode & 2) != 0 ? min(t.rgb + c.rgb, vec3(1.0)) : t.rgb * c.rgb;
        c.a *= t.a;
    }
    if ((u_mode & 4) != 0)
        c *= texture(u_tex1, v_uv1);
    if (c.a < 0.5 / 255.0)
        discard;
    o_color = c;
}
)";

GLuint Compile(GLenum type, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
}

} // namespace

GLuint BuildQuadProgram(std::string& error)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vertex)
        return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fragment)
    {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof(log), nullptr, log);
    error = log;
    glDeleteProgram(program);
    return 0;
}

} // namespace platform
