/*
 * Compiles a vertex and a fragment source, links them into one program and finds its uniforms by
 * name. Sources pass through ForThisGl first, so the same text serves desktop and web. A failed
 * compile or link throws with the driver's log.
 */
#include "engine/render/gl/Shader.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace vx::gl {

namespace {

// Sources are written once, in GLSL 3.30. WebGL 2 takes GLSL ES 3.00, which
// reads the same once its version line and default precisions replace ours.
std::string ForThisGl(const char* source) {
  std::string text(source);
#if defined(__EMSCRIPTEN__)
  constexpr std::string_view kDesktop = "#version 330 core\n";
  // Only an exact match at the very start is replaced, so a source must open with this line,
  // without a blank one before it.
  if (text.starts_with(kDesktop))
    text.replace(0, kDesktop.size(),
                 "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n");
#endif
  return text;
}

GLuint Compile(const char* name, GLenum stage, const char* source) {
  const GLuint s = glCreateShader(stage);
  const std::string text = ForThisGl(source);
  const char* sources[] = {text.c_str()};
  glShaderSource(s, 1, sources, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             ": " + log);
  }
  return s;
}
}  // namespace

Shader::Shader(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // The destructor does not run when the constructor throws, so the program is deleted here.
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader ") + name + " (link): " + log);
  }
}

Shader::~Shader() { glDeleteProgram(program_); }

GLint Shader::Uniform(const char* name) {
  auto it = uniforms_.find(std::string_view(name));
  if (it != uniforms_.end()) return it->second;
  const GLint loc = glGetUniformLocation(program_, name);
  // A location of -1 is cached too; GL ignores values set on it.
  uniforms_.emplace(name, loc);
  return loc;
}

}  // namespace vx::gl
