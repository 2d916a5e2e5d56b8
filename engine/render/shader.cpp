/*
 * Turns a pair of GLSL sources into a linked program and sets its uniforms by name. The same
 * defines go into both stages, so their conditional inputs and outputs agree. A failure at any
 * step deletes what was created so far and throws with the driver's log. Uniform locations are
 * fetched on first use and kept, which holds because the program is linked only once.
 */
#include "engine/render/shader.h"

#include "engine/render/gl.h"
#include "engine/render/render_error.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace cr {

namespace {

// GLSL wants #version ahead of everything else, so defines go in after that line: "#version 300
// es\n", then "#define LIT\n", then the rest. They must end in a newline or they run into the next
// source line. Without a leading #version line they simply go in front.
std::string withDefines(const std::string& source, const std::string& defines) {
    if (defines.empty()) return source;
    auto eol = source.find('\n');
    if (source.rfind("#version", 0) != 0 || eol == std::string::npos) return defines + source;
    return source.substr(0, eol + 1) + defines + source.substr(eol + 1);
}

GLuint compile(const std::string& name, GLenum stage, const std::string& source) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so an empty log still reads as a valid C string.
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        glDeleteShader(s);
        throw RenderError("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                          ") does not compile: " + log.data());
    }
    return s;
}

}  // namespace

ShaderProgram::ShaderProgram(const std::string& name, const std::string& vs, const std::string& fs,
                             const std::string& defines)
    : name_(name) {
    GLuint v = compile(name, GL_VERTEX_SHADER, withDefines(vs, defines));
    GLuint f = 0;
    // `v` is a bare GL name that no destructor frees, so a failing fragment stage must delete it
    // before passing the error on.
    try {
        f = compile(name, GL_FRAGMENT_SHADER, withDefines(fs, defines));
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // Shaders still attached are only marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
        glGetProgramInfoLog(program_, len, nullptr, log.data());
        // The destructor does not run when the constructor throws, so the program is deleted here.
        glDeleteProgram(program_);
        program_ = 0;
        throw RenderError("shader '" + name + "' does not link: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void ShaderProgram::use() const { glUseProgram(program_); }

// A result of -1 is remembered too, so a missing uniform is not looked up again on every set.
int ShaderProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

// The glUniform calls write to the program in use, not to program_, so use() must come before any
// set().
void ShaderProgram::set(const char* u, int v) { glUniform1i(location(u), v); }
void ShaderProgram::set(const char* u, float v) { glUniform1f(location(u), v); }
void ShaderProgram::set(const char* u, const glm::vec2& v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const glm::vec3& v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* u, const glm::vec4& v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
// GL_FALSE because glm already stores matrices column by column, as GL expects.
void ShaderProgram::set(const char* u, const glm::mat4& v) {
    glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace cr
