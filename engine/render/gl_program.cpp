/*
 * Turns two GLSL sources into a linked program, or logs the driver's message and gives 0. Compile
 * only hands its error text back, so that BuildGlProgram can log it with the caller's label.
 */
#include "engine/render/gl_program.h"

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "engine/log/log.h"

namespace engine {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // A longer log is cut to 2047 characters and its ending zero.
    std::array<char, 2048> log{};
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view what) {
    std::string error;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // Skipped when the vertex shader failed, so error keeps that first message.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error("{} shader did not compile: {}", what, error);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    std::array<char, 2048> log{};
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error("{} shader did not link: {}", what, log.data());
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine
