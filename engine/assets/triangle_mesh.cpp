/*
 * Builds, checks, combines and stores indexed triangle meshes. A mesh is a list of corners, three
 * indices per triangle and either no tones or one per corner, and the conversions here keep those
 * three arrays in step. Files come in two forms: JSON, checked element by element so that an error
 * names its place, and a binary form with a checksummed payload, checked as a whole and then by
 * validate. load picks the form by file extension and turns either kind of failure into an error
 * text and a null pointer.
 */
#include "engine/assets/triangle_mesh.h"

#include "engine/assets/assets.h"
#include "engine/assets/binary_file.h"
#include "engine/core/byte_stream.h"
#include "engine/core/content_hash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace cr {

namespace {

constexpr char kBinaryMagic[8] = {'C', 'R', 'T', 'R', 'I', 'M', 'S', 'H'};
// Version 1 has no tones; version 2 has one per corner. A mesh without tones is written as
// version 1, so the files of every untoned mesh stay as they were.
constexpr std::uint32_t kBinaryVersion = 1;
constexpr std::uint32_t kBinaryTonedVersion = 2;
// magic, version, corner count, index count, tone count, checksum
constexpr std::size_t kBinaryHeaderSize = 8 + 4 + 4 + 4 + 4 + 8;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Emits the quad a-b-c-d (in order round its edge) as two triangles wound so they face `outward`.
void addQuad(TriangleMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
             const Vec3& outward) {
    // The first triangle's normal decides the winding of both, so the four corners should lie in
    // one plane. For the box's -x face, 0-2-6-4, the normal comes out along +x; its dot product
    // with (-1, 0, 0) is negative, so the order is flipped.
    const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::dot(n, outward) >= 0) m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    else m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
}

// A grid of (cellsX + 1) × (cellsZ + 1) corners over a rectangle centred on the origin, y from
// `height`, two up-facing triangles per cell.
TriangleMesh grid(Vec2 size, int cellsX, int cellsZ, const std::function<float(float, float)>& height) {
    // At least one cell each way, which also keeps the divisions below from dividing by zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    TriangleMesh m;
    m.positions.reserve(static_cast<std::size_t>((cellsX + 1) * (cellsZ + 1)));
    for (int iz = 0; iz <= cellsZ; ++iz) {
        const float z = -size.y / 2 + size.y * static_cast<float>(iz) / static_cast<float>(cellsZ);
        for (int ix = 0; ix <= cellsX; ++ix) {
            // With size.x 10 and 4 cells the corners fall at -5, -2.5, 0, 2.5 and 5. Multiplying
            // before dividing lets the last corner land on the far edge.
            const float x = -size.x / 2 + size.x * static_cast<float>(ix) / static_cast<float>(cellsX);
            m.positions.emplace_back(x, height ? height(x, z) : 0.0f, z);
        }
    }
    // Must follow the order in which the loops above add corners, x running fastest. With 4 cells
    // in x a row has 5 corners, so at(1, 2) is 2 * 5 + 1 = 11.
    const auto at = [&](int ix, int iz) { return static_cast<std::uint32_t>(iz * (cellsX + 1) + ix); };
    m.indices.reserve(static_cast<std::size_t>(cellsX * cellsZ * 6));
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            // Seen from above, (x0 z0) -> (x0 z1) -> (x1 z0) turns clockwise: the face looks up.
            const std::uint32_t a = at(ix, iz), b = at(ix, iz + 1), c = at(ix + 1, iz), d = at(ix + 1, iz + 1);
            // Both triangles share the b-c diagonal, which is where the cell folds when its four
            // heights are not in one plane.
            m.indices.insert(m.indices.end(), {a, b, c, c, b, d});
        }
    }
    return m;
}

// Names the file by its asset path when it lies under an asset root, so messages match what the
// scene file wrote.
std::string displayName(const std::filesystem::path& file) {
    for (const auto& root : Assets::instance().roots()) {
        std::error_code ec;
        auto rel = std::filesystem::relative(file, root, ec);
        // The first path component is compared, not the text, so a folder whose name merely begins
        // with two dots still counts as inside. For a root /g/assets, /g/assets/m/a.json becomes
        // "m/a.json", while /g/b.json gives "../b.json" and moves on to the next root.
        if (!ec && !rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.string();
}

// Element `i` of a JSON array as a float, failing at that element when it is not a number or has
// no finite float (`beyond` says what it must be). Read straight from the JSON: a node (and its
// pointer text) is only made for the one that is wrong.
float finiteFloat(const JsonNode& list, std::size_t i, const char* beyond) {
    const nlohmann::json& v = list.json()[i];
    if (!v.is_number()) list.at(i).fail("expected a number, found " + jsonKindName(v));
    // 1e39 is an ordinary double but lies beyond the largest float, about 3.4e38, so it is
    // refused. The test is written as a negated <= so that a NaN, which fails every ordering
    // comparison, is refused too.
    const double d = v.get<double>();
    // Checked as a double: a value past the float range has no float to become.
    if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) list.at(i).fail(beyond);
    return static_cast<float>(d);
}

}  // namespace

// The direction follows the corner order: seen from the side the normal points to, the corners run
// counter-clockwise. A triangle with no area has no direction and gives the zero vector, so
// callers cannot count on unit length.
Vec3 TriangleMesh::faceNormal(std::size_t t) const {
    const Vec3 a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 0 ? n / len : Vec3(0);
}

// Returns the text of the first problem found, or an empty string for a sound mesh. Corners that
// no triangle uses are checked as well. A mesh with indices but no corners fails at its first
// index.
std::string TriangleMesh::validate() const {
    if (indices.empty()) return "a mesh needs at least one triangle";
    if (indices.size() % 3 != 0)
        return "a mesh needs three indices per triangle (it has " + std::to_string(indices.size()) + ")";
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= positions.size())
            return "index " + std::to_string(indices[i]) + " at " + std::to_string(i) +
                   " points past the last corner (the mesh has " + std::to_string(positions.size()) + ")";
    }
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (!finite(positions[i])) return "corner " + std::to_string(i) + " is not a finite position";
    if (!tones.empty() && tones.size() != positions.size())
        return "a mesh has a tone for every corner or none (it has " + std::to_string(tones.size()) + " for " +
               std::to_string(positions.size()) + " corners)";
    for (std::size_t i = 0; i < tones.size(); ++i)
        if (!std::isfinite(tones[i])) return "the tone of corner " + std::to_string(i) + " is not a finite number";
    return {};
}

// Every corner counts, including those no triangle uses. An empty mesh gives a zero box at the
// origin, the same result as a single corner there.
void TriangleMesh::bounds(Vec3& min, Vec3& max) const {
    if (positions.empty()) {
        min = max = Vec3(0);
        return;
    }
    min = max = positions.front();
    for (const Vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

TriangleMesh TriangleMesh::transformed(const Mat4& m) const {
    TriangleMesh out;
    out.positions.reserve(positions.size());
    // The w of 1 lets the matrix's translation apply. The resulting w is dropped without a
    // division, so the matrix has to be affine, not a projection.
    for (const Vec3& p : positions) out.positions.emplace_back(m * glm::vec4(p, 1));
    out.indices = indices;
    out.tones = tones;
    // A negative determinant means the matrix mirrors, which would turn every face inside out.
    // Swapping two corners of each triangle undoes that: scaling by (-1, 1, 1) turns 0, 1, 2 into
    // 0, 2, 1.
    if (glm::determinant(glm::mat3(m)) < 0) {
        for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);
    }
    return out;
}

void TriangleMesh::append(const TriangleMesh& other) {
    // Taken before any corner is added: it is the offset that makes the other mesh's indices point
    // at their corners in the joined list. With 4 corners here, the other's index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    if (!tones.empty() || !other.tones.empty()) {
        // Once either side has tones the result needs one per corner, so the untoned side is
        // filled with 0. Joining 4 untoned corners with 3 toned ones gives four zeros and then the
        // three tones. This has to come before positions grows, as it uses the old corner count.
        tones.resize(positions.size(), 0.0f);
        if (other.tones.empty()) tones.resize(positions.size() + other.positions.size(), 0.0f);
        else tones.insert(tones.end(), other.tones.begin(), other.tones.end());
    }
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    indices.reserve(indices.size() + other.indices.size());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

// The empty function makes grid put every corner at y = 0. The y of size is the extent along z.
TriangleMesh TriangleMesh::plane(Vec2 size, int cellsX, int cellsZ) { return grid(size, cellsX, cellsZ, {}); }

// Calls height once per corner, not per cell: 2 by 3 cells make 3 * 4 = 12 calls. The values are
// stored unchecked; validate is what reports one that is not finite.
TriangleMesh TriangleMesh::heightfield(Vec2 size, int cellsX, int cellsZ,
                                       const std::function<float(float x, float z)>& height) {
    return grid(size, cellsX, cellsZ, height);
}

// The size is the full edge length. The faces share 8 corners, so a corner has no single face
// normal. Corner 5, binary 101, is at +x, -y, +z.
TriangleMesh TriangleMesh::box(Vec3 size) {
    TriangleMesh m;
    const Vec3 h = size * 0.5f;
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    for (int i = 0; i < 8; ++i)
        m.positions.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    m.indices.reserve(36);
    // Each call lists corners round the face's edge, so neighbours differ in one bit. addQuad
    // settles the winding, so the direction round the edge is free, but an order that crosses the
    // face would give overlapping triangles.
    addQuad(m, 0, 2, 6, 4, {-1, 0, 0});
    addQuad(m, 1, 3, 7, 5, {1, 0, 0});
    addQuad(m, 0, 1, 5, 4, {0, -1, 0});
    addQuad(m, 2, 3, 7, 6, {0, 1, 0});
    addQuad(m, 0, 1, 3, 2, {0, 0, -1});
    addQuad(m, 4, 5, 7, 6, {0, 0, 1});
    return m;
}

// The positions are read first because the indices and tones are checked against their count. The
// checks cover what validate asks for, but fail at the JSON element concerned, so validate is not
// called here.
TriangleMesh TriangleMesh::fromJson(const JsonDoc& doc) {
    JsonNode root(doc);
    root.expectObject();
    for (auto it = root->begin(); it != root->end(); ++it) {
        if (it.key() != "positions" && it.key() != "indices" && it.key() != "tones")
            JsonNode(doc, it.value(), "/" + pointerEscape(it.key()))
                .failKey("unknown key \"" + it.key() +
                         "\" in a mesh file (it has \"positions\", \"indices\" and \"tones\")");
    }
    TriangleMesh m;

    const JsonNode pos = root.child("positions");
    pos.expectArray();
    if (pos->size() % 3 != 0)
        pos.fail("positions holds " + std::to_string(pos->size()) + " numbers; it needs x, y, z for each corner");
    // Three numbers make one corner: 12 numbers give 4 corners, and number 7 is the y of corner 2.
    m.positions.resize(pos->size() / 3);
    for (std::size_t i = 0; i < pos->size(); ++i)
        m.positions[i / 3][static_cast<int>(i % 3)] = finiteFloat(pos, i, "a position must be a finite number of world units");

    const JsonNode idx = root.child("indices");
    idx.expectArray();
    if (idx->empty()) idx.fail("a mesh needs at least one triangle");
    if (idx->size() % 3 != 0)
        idx.fail("indices holds " + std::to_string(idx->size()) + " numbers; it needs three for each triangle");
    m.indices.resize(idx->size());
    for (std::size_t i = 0; i < idx->size(); ++i) {
        const nlohmann::json& v = idx.json()[i];
        long long n = -1;
        // Anything past the 32-bit range points past the last corner anyway; it is held there so
        // no conversion can overflow.
        constexpr double kBeyond = 4294967296.0;
        // Unsigned values are tested first because the library counts them as integers too, and
        // one above the signed range would turn negative in the plain conversion. 3.0 is accepted
        // as 3 and 3.5 is refused; 1e300 is held at 4294967296 and then fails the range check
        // below.
        if (v.is_number_unsigned()) n = static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), 1ull << 32));
        else if (v.is_number_integer()) n = v.get<long long>();
        else if (v.is_number_float() && v.get<double>() == std::floor(v.get<double>()))
            n = static_cast<long long>(std::clamp(v.get<double>(), -kBeyond, kBeyond));
        else if (v.is_number()) idx.at(i).fail("expected a whole number, found " + v.dump());
        else idx.at(i).fail("expected a whole number, found " + jsonKindName(v));
        // Has to come before the cast to unsigned below, which would turn a negative number into a
        // huge one.
        if (n < 0) idx.at(i).fail("index " + std::to_string(n) + " is negative");
        if (static_cast<unsigned long long>(n) >= m.positions.size())
            idx.at(i).fail("index " + std::to_string(n) + " points past the last corner (the mesh has " +
                           std::to_string(m.positions.size()) + ")");
        m.indices[i] = static_cast<std::uint32_t>(n);
    }

    // A missing key leaves tones empty, meaning an untoned mesh. A key that is present must match
    // the corner count, so an empty array is refused for a mesh with corners.
    if (root->contains("tones")) {
        const JsonNode tones = root.child("tones");
        tones.expectArray();
        if (tones->size() != m.positions.size())
            tones.fail("tones holds " + std::to_string(tones->size()) + " numbers; it needs one for each of the " +
                       std::to_string(m.positions.size()) + " corners");
        m.tones.resize(tones->size());
        for (std::size_t i = 0; i < tones->size(); ++i) m.tones[i] = finiteFloat(tones, i, "a tone must be a finite number");
    }
    return m;
}

// A float widens to a JSON number without loss, so finite values come back unchanged through
// fromJson. The key for tones is left out when there are none, since fromJson would refuse an
// empty array.
nlohmann::json TriangleMesh::toJson() const {
    nlohmann::json p = nlohmann::json::array();
    for (const Vec3& v : positions) {
        p.push_back(v.x);
        p.push_back(v.y);
        p.push_back(v.z);
    }
    nlohmann::json out = {{"positions", std::move(p)}, {"indices", indices}};
    if (!tones.empty()) out["tones"] = tones;
    return out;
}

// Does not validate the mesh; fromBinary does so on reading. A box has 8 corners and 36 indices,
// so its payload is 8 * 12 + 36 * 4 = 240 bytes, or 272 with the 32-byte header.
std::vector<unsigned char> TriangleMesh::toBinary() const {
    static_assert(sizeof(Vec3) == 12, "corners are stored as three packed floats");
    const std::size_t payload = positions.size() * sizeof(Vec3) + indices.size() * sizeof(std::uint32_t) +
                                tones.size() * sizeof(float);
    Fnv1a64 sum;
    // FNV-1a works byte by byte, so adding the arrays one after another equals one hash over the
    // joined payload, which is what fromBinary computes. The order must match the order they are
    // written in below.
    sum.add(positions.data(), positions.size() * sizeof(Vec3));
    sum.add(indices.data(), indices.size() * sizeof(std::uint32_t));
    sum.add(tones.data(), tones.size() * sizeof(float));
    ByteWriter w;
    w.bytes.reserve(kBinaryHeaderSize + payload);
    w.putBytes(kBinaryMagic, sizeof kBinaryMagic);
    w.put(tones.empty() ? kBinaryVersion : kBinaryTonedVersion);
    w.put(static_cast<std::uint32_t>(positions.size()));
    w.put(static_cast<std::uint32_t>(indices.size()));
    w.put(static_cast<std::uint32_t>(tones.size()));
    w.put(sum.value());
    w.putBytes(positions.data(), positions.size() * sizeof(Vec3));
    w.putBytes(indices.data(), indices.size() * sizeof(std::uint32_t));
    w.putBytes(tones.data(), tones.size() * sizeof(float));
    // A member of a local is not moved on return by itself; without the move the whole buffer
    // would be copied.
    return std::move(w.bytes);
}

// Each check relies on the ones before it, so their order matters. On failure why holds the reason
// and out is untouched; out is assigned only after the last check.
bool TriangleMesh::fromBinary(const unsigned char* data, std::size_t size, TriangleMesh& out, std::string& why) {
    // Guarantees that the fixed header reads below stay inside the data.
    if (size < kBinaryHeaderSize) {
        why = "shorter than the binary mesh header (" + std::to_string(size) + " of " +
              std::to_string(kBinaryHeaderSize) + " bytes)";
        return false;
    }
    ByteReader r(data, size);
    char magic[8];
    std::uint32_t version = 0, corners = 0, count = 0, toneCount = 0;
    std::uint64_t checksum = 0;
    for (char& c : magic) r.get(c);
    r.get(version);
    r.get(corners);
    r.get(count);
    r.get(toneCount);
    r.get(checksum);
    if (std::memcmp(magic, kBinaryMagic, sizeof magic) != 0) {
        why = "not a binary mesh file (it does not start with \"CRTRIMSH\")";
        return false;
    }
    if (version != kBinaryVersion && version != kBinaryTonedVersion) {
        why = "binary mesh version " + std::to_string(version) + " (this game reads versions " +
              std::to_string(kBinaryVersion) + " and " + std::to_string(kBinaryTonedVersion) + ")";
        return false;
    }
    // The checksum covers only what follows the header, so a header bit flipped here is caught here.
    if (version == kBinaryVersion && toneCount != 0) {
        why = "damaged: the header's tone count is " + std::to_string(toneCount) + " in a version 1 file, not 0";
        return false;
    }
    if (version == kBinaryTonedVersion && toneCount != corners) {
        why = "damaged: the header's tone count is " + std::to_string(toneCount) + " for " +
              std::to_string(corners) + " corners (version 2 has one per corner)";
        return false;
    }
    // In 64 bits: three 32-bit counts cannot overflow it.
    const std::uint64_t need = std::uint64_t{corners} * sizeof(Vec3) + std::uint64_t{count} * sizeof(std::uint32_t) +
                               std::uint64_t{toneCount} * sizeof(float);
    // The length must match exactly before any array is sized, so a damaged count cannot ask for
    // gigabytes that the file does not hold.
    if (need != r.remaining()) {
        why = std::to_string(corners) + " corners" +
              (toneCount ? ", " + std::to_string(count) + " indices and " + std::to_string(toneCount) + " tones"
                         : " and " + std::to_string(count) + " indices") +
              " need " + std::to_string(need) + " bytes after the header; the file has " + std::to_string(r.remaining()) +
              (need > r.remaining() ? " (it is cut short)" : " (it has bytes past the mesh)");
        return false;
    }
    // Hashes from the reader's current place without advancing it, so the array reads below start
    // at the first corner.
    if (fnv1a64(r.here(), r.remaining()) != checksum) {
        why = toneCount ? "damaged: the checksum of its corners, indices and tones does not match the header"
                        : "damaged: the checksum of its corners and indices does not match the header";
        return false;
    }
    TriangleMesh m;
    r.getArray(m.positions, corners);
    r.getArray(m.indices, count);
    r.getArray(m.tones, toneCount);
    // A matching checksum only shows that the bytes are those written, not that they form a sound
    // mesh, so index ranges and finite values are checked here.
    if (std::string bad = m.validate(); !bad.empty()) {
        why = bad;
        return false;
    }
    out = std::move(m);
    return true;
}

// The comparison is case-sensitive: a file ending in ".BIN" is read as JSON.
bool TriangleMesh::isBinaryPath(const std::filesystem::path& file) { return file.extension() == ".bin"; }

std::shared_ptr<TriangleMesh> TriangleMesh::load(const std::filesystem::path& file, std::string& error,
                                                 const std::string& displayPath) {
    const std::string shown = displayPath.empty() ? file.string() : displayPath;
    if (isBinaryPath(file)) {
        std::vector<unsigned char> bytes;
        std::string why;
        auto mesh = std::make_shared<TriangleMesh>();
        // fromBinary runs only if the file could be read, so why holds the reason of whichever
        // step failed. It carries no file name, which is why one is put in front.
        if (!readBinaryFile(file, bytes, why) || !fromBinary(bytes.data(), bytes.size(), *mesh, why)) {
            error = shown + ": " + why;
            return nullptr;
        }
        return mesh;
    }
    try {
        JsonDoc doc = JsonDoc::load(file.string(), displayPath.empty() ? file.string() : displayPath);
        return std::make_shared<TriangleMesh>(fromJson(doc));
    } catch (const FileError& e) {
        error = e.what();
        return nullptr;
    }
}

// Passes displayName's result as the display path, so a mesh that fails to load is reported by its
// asset path when it lies under a root.
void registerTriangleMeshAssets() {
    Assets::instance().setLoader<TriangleMesh>([](const std::filesystem::path& file, std::string& error) {
        return TriangleMesh::load(file, error, displayName(file));
    });
}

}  // namespace cr
