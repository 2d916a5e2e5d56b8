/*
 * Turns a navmesh into one block of bytes and back. The writer builds the payload (layout, then
 * tiles) first, because the header in front of it carries the payload's size and checksum. The
 * reader works from the cheapest check to the deepest: header fields, size, checksum, layout
 * ranges, then each tile, and only then lets NavMesh::fromTiles() build the mesh. Both sides must
 * keep the same field order and widths; a change to either needs a new kFileVersion.
 */
#include "engine/nav/backend/nav_mesh_file.h"

#include "engine/core/byte_stream.h"
#include "engine/core/content_hash.h"

#include <DetourNavMesh.h>

#include <cstring>

namespace cr {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFileVersion = 1;
// magic, file version, Detour version, hash, payload size, payload checksum
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 8 + 8 + 8;

// Rounds up to a multiple of 4, as Detour pads each section of a tile: 13 becomes 16, and 16 stays
// 16.
int align4(int x) { return (x + 3) & ~3; }

// The size Detour will read for a tile with this header; a tile of any other size is damaged.
bool tileSizeMatches(const std::vector<unsigned char>& tile) {
    if (tile.size() < sizeof(dtMeshHeader)) return false;
    // The header is copied out because the byte vector promises no object of this type at its
    // start.
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    // Bounding the counts keeps the sums below within int: 16,777,216 vertices of 12 bytes make
    // 201,326,592 bytes. Negative counts would otherwise turn into huge unsigned sizes.
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    const long long size = static_cast<long long>(align4(sizeof(dtMeshHeader))) +
                           align4(sizeof(float) * 3 * h.vertCount) +
                           align4(sizeof(dtPoly) * h.polyCount) +
                           align4(sizeof(dtLink) * h.maxLinkCount) +
                           align4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                           align4(sizeof(float) * 3 * h.detailVertCount) +
                           align4(sizeof(unsigned char) * 4 * h.detailTriCount) +
                           align4(sizeof(dtBVNode) * h.bvNodeCount) +
                           align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    return size == static_cast<long long>(tile.size());
}

}  // namespace

std::vector<unsigned char> writeNavMeshFile(const NavMesh& mesh, std::uint64_t hash) {
    ByteWriter payload;
    const NavMeshLayout& l = mesh.layout();
    payload.put(l.origin);
    payload.put(l.tileWidth);
    payload.put(l.tileDepth);
    // Counts are written with fixed widths, so the layout of the file does not hang on the size of
    // int.
    payload.put(static_cast<std::int32_t>(l.maxTiles));
    payload.put(static_cast<std::int32_t>(l.maxPolys));
    payload.put(l.boundsMin);
    payload.put(l.boundsMax);
    std::vector<NavTileData> tiles = mesh.tiles();
    payload.put(static_cast<std::uint32_t>(tiles.size()));
    for (const auto& t : tiles) {
        payload.put(static_cast<std::int32_t>(t.x));
        payload.put(static_cast<std::int32_t>(t.y));
        // The length goes before the bytes, since the reader has no other way to find where the
        // next tile starts.
        payload.put(static_cast<std::uint32_t>(t.bytes.size()));
        payload.putBytes(t.bytes.data(), t.bytes.size());
    }

    ByteWriter file;
    file.putBytes(kMagic, sizeof kMagic);
    file.put(kFileVersion);
    file.put(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    file.put(hash);
    file.put(static_cast<std::uint64_t>(payload.bytes.size()));
    // The checksum covers the payload only; the reader compares the header fields one by one
    // instead.
    file.put(fnv1a64(payload.bytes.data(), payload.bytes.size()));
    file.putBytes(payload.bytes.data(), payload.bytes.size());
    return std::move(file.bytes);
}

std::unique_ptr<NavMesh> readNavMeshFile(const std::vector<unsigned char>& bytes,
                                         std::uint64_t expectedHash, std::string* why) {
    auto fail = [&](const char* reason) -> std::unique_ptr<NavMesh> {
        if (why) *why = reason;
        return nullptr;
    };
    // This also keeps the subtraction of kHeaderSize further down from wrapping below zero.
    if (bytes.size() < kHeaderSize) return fail("shorter than its header");
    ByteReader head(bytes.data(), kHeaderSize);
    char magic[8];
    std::uint32_t fileVersion = 0, detourVersion = 0;
    std::uint64_t hash = 0, payloadSize = 0, checksum = 0;
    for (char& c : magic) head.get(c);
    head.get(fileVersion);
    head.get(detourVersion);
    head.get(hash);
    head.get(payloadSize);
    head.get(checksum);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return fail("not a navmesh cache file");
    if (fileVersion != kFileVersion || detourVersion != DT_NAVMESH_VERSION)
        return fail("written by another version");
    if (hash != expectedHash) return fail("made from other content");
    // The stated size must match exactly: a file of 100 bytes has a 40-byte header, so it must
    // state a payload of 60.
    if (payloadSize != bytes.size() - kHeaderSize) return fail("truncated or padded");
    const unsigned char* payload = bytes.data() + kHeaderSize;
    if (fnv1a64(payload, payloadSize) != checksum) return fail("checksum mismatch");

    ByteReader r(payload, payloadSize);
    NavMeshLayout l;
    std::int32_t maxTiles = 0, maxPolys = 0;
    std::uint32_t tileCount = 0;
    if (!r.get(l.origin) || !r.get(l.tileWidth) || !r.get(l.tileDepth) || !r.get(maxTiles) ||
        !r.get(maxPolys) || !r.get(l.boundsMin) || !r.get(l.boundsMax) || !r.get(tileCount))
        return fail("layout cut short");
    l.maxTiles = maxTiles;
    l.maxPolys = maxPolys;
    // Each tile record takes at least its 12-byte head, so a count beyond that is damage.
    if (maxTiles <= 0 || maxPolys <= 0 || tileCount > static_cast<std::uint32_t>(maxTiles) ||
        tileCount > payloadSize / 12)
        return fail("layout out of range");
    // The count was bounded by the layout and the payload size above, so a damaged count cannot
    // ask for memory far beyond the size of the file.
    std::vector<NavTileData> tiles(tileCount);
    for (auto& t : tiles) {
        std::int32_t x = 0, y = 0;
        std::uint32_t size = 0;
        if (!r.get(x) || !r.get(y) || !r.get(size) || !r.getBytes(t.bytes, size))
            return fail("tile cut short");
        t.x = x;
        t.y = y;
        // Detour computes its section offsets from the counts in the tile header, so they must
        // agree with the stored length before it sees the bytes.
        if (!tileSizeMatches(t.bytes)) return fail("tile does not add up");
    }
    // Leftover bytes mean the tile count and the payload disagree, even though each tile read
    // well.
    if (!r.done()) return fail("trailing bytes");
    std::string error;
    auto mesh = NavMesh::fromTiles(l, tiles, &error);
    if (!mesh) return fail("Detour refused the stored tiles");
    return mesh;
}

}  // namespace cr
