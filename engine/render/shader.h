#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once.
#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

namespace cr {

class ShaderProgram {
public:
    /// Compiles and links; `defines` is inserted after the #version line (e.g. "#define LIT\n").
    /// Throws RenderError with the driver's log when a stage does not compile or link.
    ShaderProgram(const std::string& name, const std::string& vertexSource,
                  const std::string& fragmentSource, const std::string& defines = "");
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const;
    unsigned id() const { return program_; }
    /// -1 for a uniform the compiler removed; setting it is then a no-op, as GL defines.
    int location(const char* uniform);

    void set(const char* uniform, int v);
    void set(const char* uniform, float v);
    void set(const char* uniform, const glm::vec2& v);
    void set(const char* uniform, const glm::vec3& v);
    void set(const char* uniform, const glm::vec4& v);
    void set(const char* uniform, const glm::mat4& v);

private:
    std::string name_;
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace cr
