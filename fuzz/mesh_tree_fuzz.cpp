// Collision tree cache files (bvh-*.bin in the data folder's collision cache), read for a fixed
// mesh; a tree that reads is then walked by ray casts over the whole mesh.
#include "engine/physics/backend/physics_world.h"
#include "engine/physics/backend/mesh_tree_cache.h"
#include "engine/assets/binary_file.h"
#include "fuzz/fuzz_common.h"

#include <filesystem>
#include <unistd.h>

namespace {

cr::phys::MeshShape grid() {
    cr::phys::MeshShape m;
    constexpr int n = 8;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) m.vertices.emplace_back(x, (x * z) % 3 * 0.2f, z);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const auto a = static_cast<std::uint32_t>(z * (n + 1) + x);
            m.indices.insert(m.indices.end(), {a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2});
        }
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const cr::phys::MeshShape mesh = grid();
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cr-fuzz-bvh-" + std::to_string(::getpid()));
    static const bool quiet = (cr::fuzz::quietStart(), true);
    (void)quiet;
    std::vector<float> v;
    for (const auto& p : mesh.vertices) v.insert(v.end(), {p.x, p.y, p.z});
    const std::uint64_t key = cr::phys::meshTreeKey(v, std::vector<int>(mesh.indices.begin(), mesh.indices.end()));
    // The input goes where the world looks for this mesh's tree; the world reads it or rebuilds.
    cr::writeFileAtomically(dir / cr::phys::meshTreeFileName(key), data, size);
    cr::phys::PhysicsWorld world;
    world.setMeshTreeCache({dir, 1});
    cr::phys::ColliderDesc d;
    d.shape = mesh;
    world.createCollider(d);
    for (float x = -0.5f; x < 9; x += 0.7f)
        for (float z = -0.5f; z < 9; z += 0.9f) (void)world.rayCast({x, 5, z}, {0.1f, -1, 0.05f}, 20);
    return 0;
}
