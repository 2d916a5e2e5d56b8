#pragma once
// The collision tree (Bullet's quantized BVH) of a big static triangle mesh, built once and kept in
// a cache folder under the content key of the mesh, so a later start reads it instead of building
// it again (the race's ground: 89,000 triangles, about 60 ms to build, a few to read).
//
// A cache file is a checked header (magic "CRBVHTRE", file version, Bullet's version, the tree
// layout's sizes, the content key, the triangle count, the tree's size and an FNV-1a 64 checksum of
// it), then the tree as Bullet serialises it in place. A file that is short, damaged, of another
// version or another mesh, or whose tree does not fit the mesh (a node naming a triangle the mesh
// lacks, a jump past the last node) is never used: it is logged, the tree is built and the file is
// replaced. Internal to the back end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class btOptimizedBvh;
class btQuantizedBvh;

namespace cr::phys {

struct MeshTreeCacheSettings {
    /// Folder of the cache files; empty reads and writes nothing.
    std::filesystem::path dir;
    /// Meshes with fewer triangles build their tree each time: it takes less than reading a file.
    std::size_t minTriangles = 4096;
};

/// What the cache did since the world was made (tests and the run report read it).
struct MeshTreeCacheCounts {
    int loaded = 0;
    int stored = 0;
    /// Files that were there but could not be used.
    int rejected = 0;
};

/// A tree read from a file: Bullet's object lives inside its buffer (16-byte aligned), which must
/// outlive every shape using it.
class StoredMeshTree {
public:
    StoredMeshTree() = default;
    StoredMeshTree(StoredMeshTree&&) noexcept;
    StoredMeshTree& operator=(StoredMeshTree&&) noexcept;
    ~StoredMeshTree();
    /// The tree as a mesh shape takes it. Bullet reads a stored tree back as its base class (the
    /// optimised tree adds only functions to it) and hands it to shapes as the optimised one, as
    /// its own in-place reader does.
    btOptimizedBvh* tree() const;
    explicit operator bool() const { return tree_ != nullptr; }

private:
    friend StoredMeshTree readMeshTree(const std::vector<unsigned char>&, std::uint64_t, int, std::string&);
    void release();
    unsigned char* buffer_ = nullptr;
    btQuantizedBvh* tree_ = nullptr;
};

/// Content key of a mesh's tree: the vertices (x, y, z floats) and indices as Bullet gets them,
/// with the quantisation flag, Bullet's version and the tree layout's sizes, so a library update
/// never reads a stale tree.
std::uint64_t meshTreeKey(const std::vector<float>& vertices, const std::vector<int>& indices);

/// "bvh-" and 16 hex digits of the key, ".bin": nothing from outside ever lands in a path.
std::string meshTreeFileName(std::uint64_t key);

/// The file bytes of a built tree for the mesh with `key` and `triangles` triangles.
std::vector<unsigned char> writeMeshTree(const btOptimizedBvh& tree, std::uint64_t key, int triangles);

/// The tree stored in `bytes` when they are whole, were made for `key` and fit a mesh of
/// `triangles` triangles; else an empty result with `why` set.
StoredMeshTree readMeshTree(const std::vector<unsigned char>& bytes, std::uint64_t key, int triangles,
                            std::string& why);

}  // namespace cr::phys
