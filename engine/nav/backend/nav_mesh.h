#pragma once
// A baked navigation mesh: the Detour tiles and the area they cover. Immutable once made; worlds
// and queries share it through shared_ptr. Main thread only, like everything that reads it.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace cr {

/// How the tiles of a mesh are laid out, world units.
struct NavMeshLayout {
    glm::vec3 origin{0};   ///< Corner of tile (0, 0).
    float tileWidth = 0;   ///< Tile extent along x.
    float tileDepth = 0;   ///< Tile extent along z.
    int maxTiles = 1;      ///< Room for this many tiles.
    int maxPolys = 1;      ///< Most polygons one tile may hold.
    glm::vec3 boundsMin{0};
    glm::vec3 boundsMax{0};
};

/// One tile as Detour lays it out in memory (and in the cache file).
struct NavTileData {
    int x = 0;
    int y = 0;
    std::vector<unsigned char> bytes;
};

class NavMesh {
public:
    /// Builds the mesh from tiles (their bytes are copied). Null, with `error` set, when Detour
    /// refuses the layout or a tile.
    static std::unique_ptr<NavMesh> fromTiles(const NavMeshLayout& layout,
                                              const std::vector<NavTileData>& tiles,
                                              std::string* error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The Detour mesh, for the crowd and the queries of this back end.
    dtNavMesh* detour() const { return mesh_; }
    const NavMeshLayout& layout() const { return layout_; }
    int tileCount() const;
    int polygonCount() const;
    /// Copies of every tile, in the order Detour holds them.
    std::vector<NavTileData> tiles() const;

private:
    NavMesh(dtNavMesh* mesh, const NavMeshLayout& layout) : mesh_(mesh), layout_(layout) {}
    dtNavMesh* mesh_ = nullptr;
    NavMeshLayout layout_;
};

}  // namespace cr
