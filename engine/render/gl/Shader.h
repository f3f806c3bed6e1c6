// Internal to the renderer and the UI overlay: a linked GLSL program with
// cached uniform locations. Needs a current OpenGL context.
#pragma once

#include "engine/math/Matrix.h"

#include "engine/render/gl/Gl.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vx::gl {

class Shader {
 public:
  // Throws std::runtime_error with the compiler's log when the sources do not build.
  Shader(const char* name, const char* vertexSource, const char* fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name);
  void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
  void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
  void Set(const char* name, const Vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const Vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const Vec4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const Mat4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, &m[0][0]); }
  // By a location from Uniform(), for what is set every frame.
  static void Set(GLint location, int v) { glUniform1i(location, v); }
  static void Set(GLint location, float v) { glUniform1f(location, v); }
  static void Set(GLint location, const Vec2& v) { glUniform2f(location, v.x, v.y); }
  static void Set(GLint location, const Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }
  static void Set(GLint location, const Vec4& v) { glUniform4f(location, v.x, v.y, v.z, v.w); }
  static void Set(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  // Looked up by the name as given, without building a string.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniforms_;
};

}  // namespace vx::gl
