/*
 * Uploads mesh data into static GL buffers and draws it instanced. The constructor fixes
 * everything about the vertices, while the instance matrix slots are only enabled there;
 * bindForInstances gives them a source and must run before drawInstanced, which relies on the
 * vertex array it leaves bound. Each object owns its three GL names, and moving hands them over.
 */
#include "engine/render/mesh.h"

#include "engine/render/gl.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cr {

Mesh::Mesh(const MeshData& source) {
    faceted_ = isFaceted(source);
    toned_ = source.toned;
    MeshData welded;
    if (faceted_) welded = weldFaceted(source);
    // Refers to whichever version is uploaded without copying the source; bounds and counts below
    // therefore describe the welded mesh when there is one.
    const MeshData& data = faceted_ ? welded : source;
    bounds_ = computeBounds(data);
    indexCount_ = static_cast<int>(data.indices.size());
    vertexCount_ = static_cast<int>(data.vertices.size());
    // With 65535 vertices the highest index is 65534, so 16 bits hold them all and the value 65535
    // is never used as an index.
    shortIndices_ = data.vertices.size() <= 65535;

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so this must happen while
    // `vao_` is bound, and it is not unbound afterwards as the array buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (shortIndices_) {
        std::vector<std::uint16_t> small(data.indices.begin(), data.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(small.size() * 2), small.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * 4),
                     data.indices.data(), GL_STATIC_DRAW);
    }
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kTone);
    glVertexAttribPointer(kTone, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, tone)));
    // A 4x4 matrix takes four consecutive vec4 slots, 3 to 6. The divisor of 1 steps them once per
    // instance instead of once per vertex.
    for (unsigned i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceMatrix + i);
        glVertexAttribDivisor(kInstanceMatrix + i, 1);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

Mesh::~Mesh() { release(); }

// Member defaults have set the GL names to 0 by now, so the release inside the assignment has
// nothing to delete.
Mesh::Mesh(Mesh&& o) noexcept { *this = std::move(o); }

Mesh& Mesh::operator=(Mesh&& o) noexcept {
    if (this != &o) {
        release();
        // Leaving zeros in the source keeps its destructor from deleting names that now belong to
        // this object.
        vao_ = std::exchange(o.vao_, 0);
        vbo_ = std::exchange(o.vbo_, 0);
        ibo_ = std::exchange(o.ibo_, 0);
        indexCount_ = o.indexCount_;
        vertexCount_ = o.vertexCount_;
        shortIndices_ = o.shortIndices_;
        faceted_ = o.faceted_;
        toned_ = o.toned_;
        bounds_ = o.bounds_;
    }
    return *this;
}

void Mesh::release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vao_ = vbo_ = ibo_ = 0;
}

void Mesh::bindForInstances(unsigned buffer, std::size_t byteOffset) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (unsigned i = 0; i < 4; ++i) {
        // One matrix is 16 floats, 64 bytes, and column i starts 16 * i bytes in. For a batch
        // starting at its third matrix, byteOffset is 128 and column 1 is read from 144.
        glVertexAttribPointer(kInstanceMatrix + i, 4, GL_FLOAT, GL_FALSE, 64,
                              reinterpret_cast<const void*>(byteOffset + 16 * i));
    }
}

void Mesh::drawInstanced(int instances) const {
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, shortIndices_ ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                            nullptr, instances);
}

}  // namespace cr
