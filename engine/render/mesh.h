#pragma once
// A mesh on the GPU: one vertex array with position, normal, uv and tone, plus four per-instance
// attribute slots for the world matrix so any mesh can be drawn instanced.
#include "engine/render/mesh_data.h"

namespace cr {

class Mesh {
public:
    /// Attribute locations shared by every scene shader.
    static constexpr unsigned kPosition = 0, kNormal = 1, kUv = 2, kInstanceMatrix = 3;  // 3..6
    static constexpr unsigned kTone = 7;

    /// Uploads `data` (needs a current GL context). A faceted mesh (see isFaceted) is uploaded
    /// welded and drawn with surface normals, which looks the same for a third of the vertex work.
    explicit Mesh(const MeshData& data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    /// Bounds in the mesh's own space (world units before the item's world matrix).
    const Bounds& bounds() const { return bounds_; }
    int indexCount() const { return indexCount_; }
    int vertexCount() const { return vertexCount_; }
    int triangleCount() const { return indexCount_ / 3; }
    /// Lit with one normal per face, taken from the surface while drawing.
    bool faceted() const { return faceted_; }
    /// Its vertices carry tones: drawn in the material's two colours, split where the tone is 0.
    bool toned() const { return toned_; }

    /// Binds the vertex array and points the instance-matrix slots at `buffer` from `byteOffset`
    /// (tightly packed column-major 4x4 floats).
    void bindForInstances(unsigned buffer, std::size_t byteOffset) const;
    /// Issues the instanced draw after bindForInstances.
    void drawInstanced(int instances) const;

private:
    void release();
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    int indexCount_ = 0;
    int vertexCount_ = 0;
    bool shortIndices_ = true;
    bool faceted_ = false;
    bool toned_ = false;
    Bounds bounds_;
};

}  // namespace cr
