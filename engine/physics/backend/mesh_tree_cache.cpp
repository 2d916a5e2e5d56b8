/*
 * Turns a built Bullet mesh tree into file bytes and back, and derives the key and file name that
 * identify it. Writing puts a header in front of Bullet's in-place image of the tree. Reading
 * compares the header and checksum before Bullet sees the image, then walks the rebuilt tree
 * before handing it out. Writer and reader must keep the same field order, and kHeaderSize must
 * match it. The result owns the aligned buffer its tree lives in, so both go together.
 */
#include "engine/physics/backend/mesh_tree_cache.h"

#include "engine/core/byte_stream.h"
#include "engine/core/content_hash.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cstdio>
#include <cstring>

namespace cr::phys {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'B', 'V', 'H', 'T', 'R', 'E'};
constexpr std::uint32_t kFileVersion = 1;
// Bump when the way the tree is built changes (quantisation, the mesh handed to Bullet).
constexpr std::uint32_t kTreeRevision = 1;
// magic, file version, Bullet version, tree object size, node size, key, triangles, tree bytes,
// checksum
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 4 + 4 + 8 + 4 + 4 + 8;
constexpr std::size_t kAlignment = 16;

// Every index a traversal can follow stays inside the tree, and every leaf names a triangle of the
// mesh: Bullet walks the stored indices without checking them.
bool treeFits(btQuantizedBvh& tree, int triangles, std::string& why) {
    if (!tree.isQuantized()) {
        why = "the tree is not quantised";
        return false;
    }
    QuantizedNodeArray& nodes = tree.getQuantizedNodeArray();
    const int n = nodes.size();
    if (n <= 0) {
        why = "the tree has no nodes";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const btQuantizedBvhNode& node = nodes[i];
        if (node.isLeafNode()) {
            if (node.getPartId() != 0 || node.getTriangleIndex() >= triangles) {
                why = "a leaf names a triangle the mesh does not have";
                return false;
            }
            continue;
        }
        const int escape = node.getEscapeIndex();
        // Nodes lie depth first, and the escape index is how far to jump to skip a node's whole
        // subtree. Landing exactly on n ends the walk: with n = 7 and i = 4, an escape of 3 passes
        // and 4 is refused. An inner node also needs a child after it.
        if (escape < 1 || escape > n - i || i + 1 >= n) {
            why = "a node jumps outside the tree";
            return false;
        }
        const btQuantizedBvhNode& left = nodes[i + 1];
        // The left child follows its parent and the right one starts where the left subtree ends:
        // one node on for a leaf, else its escape index on. With i = 4 and a left escape of 3,
        // right is 8. The left node's own escape is not checked until its turn, so the sum is done
        // in 64 bits to keep a huge value from overflowing.
        const long long right = left.isLeafNode() ? i + 2LL : i + 1LL + left.getEscapeIndex();
        if (right >= n) {
            why = "a node's second child lies outside the tree";
            return false;
        }
    }
    BvhSubtreeInfoArray& subtrees = tree.getSubtreeInfoArray();
    for (int i = 0; i < subtrees.size(); ++i) {
        const btBvhSubtreeInfo& s = subtrees[i];
        // The root is known to lie in 0..n-1 before the last test, and subtracting it from n
        // cannot overflow as adding the stored size to it could.
        if (s.m_rootNodeIndex < 0 || s.m_subtreeSize < 1 || s.m_rootNodeIndex >= n ||
            s.m_subtreeSize > n - s.m_rootNodeIndex) {
            why = "a subtree reaches outside the tree";
            return false;
        }
    }
    return true;
}

}  // namespace

StoredMeshTree::StoredMeshTree(StoredMeshTree&& o) noexcept : buffer_(o.buffer_), tree_(o.tree_) {
    // Emptying the source leaves one owner, so the tree is destroyed and its buffer freed once.
    o.buffer_ = nullptr;
    o.tree_ = nullptr;
}

StoredMeshTree& StoredMeshTree::operator=(StoredMeshTree&& o) noexcept {
    if (this != &o) {
        release();
        buffer_ = o.buffer_;
        tree_ = o.tree_;
        o.buffer_ = nullptr;
        o.tree_ = nullptr;
    }
    return *this;
}

StoredMeshTree::~StoredMeshTree() { release(); }

btOptimizedBvh* StoredMeshTree::tree() const { return reinterpret_cast<btOptimizedBvh*>(tree_); }

void StoredMeshTree::release() {
    // The tree's arrays point into the buffer and own nothing; its destructor frees nothing but must
    // still run before the memory goes.
    if (tree_) tree_->~btQuantizedBvh();
    // Tested apart from the tree, because a read that Bullet refuses leaves a buffer with no tree
    // in it.
    if (buffer_) btAlignedFree(buffer_);
    // Cleared so that the destructor does nothing after an earlier release.
    tree_ = nullptr;
    buffer_ = nullptr;
}

std::uint64_t meshTreeKey(const std::vector<float>& vertices, const std::vector<int>& indices) {
    Fnv1a64 h;
    h.addValue(kTreeRevision);
    h.addValue(static_cast<std::int32_t>(btGetVersion()));
    h.addValue(static_cast<std::uint32_t>(sizeof(btOptimizedBvh)));
    h.addValue(static_cast<std::uint32_t>(sizeof(btQuantizedBvhNode)));
    // Each length goes in ahead of its data, so the split between vertices and indices is part of
    // the key. Floats are hashed as raw bytes: 0.0 and -0.0 give different keys though they
    // compare equal.
    h.addValue(static_cast<std::uint64_t>(vertices.size()));
    h.add(vertices.data(), vertices.size() * sizeof(float));
    h.addValue(static_cast<std::uint64_t>(indices.size()));
    h.add(indices.data(), indices.size() * sizeof(int));
    return h.value();
}

std::string meshTreeFileName(std::uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "bvh-%016llx.bin", static_cast<unsigned long long>(key));
    return name;
}

std::vector<unsigned char> writeMeshTree(const btOptimizedBvh& tree, std::uint64_t key, int triangles) {
    const unsigned size = tree.calculateSerializeBufferSize();
    auto* buffer = static_cast<unsigned char*>(btAlignedAlloc(size, kAlignment));
    if (!buffer) return {};
    // Any gap the serialiser leaves unwritten becomes zero instead of leftover memory, which would
    // otherwise reach the file and its checksum.
    std::memset(buffer, 0, size);
    // The last argument turns byte swapping off, so the image is in this machine's byte order;
    // readMeshTree passes the same.
    tree.serializeInPlace(buffer, size, false);
    ByteWriter w;
    w.bytes.reserve(kHeaderSize + size);
    w.putBytes(kMagic, sizeof kMagic);
    w.put(kFileVersion);
    w.put(static_cast<std::int32_t>(btGetVersion()));
    w.put(static_cast<std::uint32_t>(sizeof(btOptimizedBvh)));
    w.put(static_cast<std::uint32_t>(sizeof(btQuantizedBvhNode)));
    w.put(key);
    w.put(static_cast<std::int32_t>(triangles));
    w.put(static_cast<std::uint32_t>(size));
    // Covers the tree bytes only; the header fields are compared one by one when read.
    w.put(fnv1a64(buffer, size));
    w.putBytes(buffer, size);
    btAlignedFree(buffer);
    return std::move(w.bytes);
}

StoredMeshTree readMeshTree(const std::vector<unsigned char>& bytes, std::uint64_t key, int triangles,
                            std::string& why) {
    StoredMeshTree out;
    // With a whole header present, the reads below cannot run out of bytes.
    if (bytes.size() < kHeaderSize) {
        why = "shorter than its header";
        return out;
    }
    ByteReader r(bytes.data(), bytes.size());
    char magic[8];
    std::uint32_t fileVersion = 0, objectSize = 0, nodeSize = 0, size = 0;
    std::int32_t bulletVersion = 0, storedTriangles = 0;
    std::uint64_t storedKey = 0, checksum = 0;
    for (char& c : magic) r.get(c);
    r.get(fileVersion);
    r.get(bulletVersion);
    r.get(objectSize);
    r.get(nodeSize);
    r.get(storedKey);
    r.get(storedTriangles);
    r.get(size);
    r.get(checksum);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        why = "not a collision tree file";
        return out;
    }
    if (fileVersion != kFileVersion || bulletVersion != btGetVersion() || objectSize != sizeof(btOptimizedBvh) ||
        nodeSize != sizeof(btQuantizedBvhNode)) {
        why = "written by another version";
        return out;
    }
    if (storedKey != key || storedTriangles != triangles) {
        why = "made for another mesh";
        return out;
    }
    // After the header, what remains must be exactly the tree: a 1048-byte file has to state a
    // size of 1000. The lower bound leaves room for the tree object at the start of the buffer.
    if (size != r.remaining() || size < sizeof(btOptimizedBvh)) {
        why = "truncated or padded";
        return out;
    }
    if (fnv1a64(r.here(), size) != checksum) {
        why = "checksum mismatch";
        return out;
    }
    auto* buffer = static_cast<unsigned char*>(btAlignedAlloc(size, kAlignment));
    if (!buffer) {
        why = "no memory for it";
        return out;
    }
    // Bullet rebuilds the object inside the memory it is given, so it gets its own aligned,
    // writable copy that can outlive the input bytes.
    std::memcpy(buffer, r.here(), size);
    // Handed over before Bullet runs, so release() frees it on the failure paths below.
    out.buffer_ = buffer;
    btQuantizedBvh* tree = btQuantizedBvh::deSerializeInPlace(buffer, size, false);
    if (!tree) {
        why = "Bullet refused the stored tree";
        out.release();
        return out;
    }
    out.tree_ = tree;
    // treeFits runs only when the sizes agree. When they differ it leaves the reason untouched,
    // and the general one below is used if the caller passed in an empty string.
    if (tree->calculateSerializeBufferSize() != size || !treeFits(*tree, triangles, why)) {
        if (why.empty()) why = "the tree's sizes do not add up";
        out.release();
    }
    return out;
}

}  // namespace cr::phys
