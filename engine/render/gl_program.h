// Compiles and links one OpenGL program from a vertex and a fragment shader of the current context.
#pragma once

#include <string_view>

namespace engine {

// The program's name, or 0 after logging why it did not compile or link; `what` names it there.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view what);

}  // namespace engine
