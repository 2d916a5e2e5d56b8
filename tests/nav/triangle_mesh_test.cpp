// The shared triangle mesh: builders keep the winding, files read exactly, and every mistake in a
// file is reported where it stands.
#include "engine/assets/assets.h"
#include "engine/assets/triangle_mesh.h"
#include "engine/assets/binary_file.h"
#include "engine/core/content_hash.h"
#include "tests/nav/nav_scene_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace cr {

namespace {

// The mean of the three corners lies on the face itself, so the vector from a point inside a
// convex mesh to it leans the same way as an outward normal.
Vec3 centroid(const TriangleMesh& m, std::size_t t) { return (m.corner(t, 0) + m.corner(t, 1) + m.corner(t, 2)) / 3.0f; }

// Every face of a closed convex mesh around the origin points away from it.
void expectOutward(const TriangleMesh& m, const Vec3& centre) {
    // The centre must lie strictly inside the mesh. The dot product is then the distance from the
    // centre to the plane of the face, positive for an outward face and negative for one wound
    // backwards. A triangle without area fails too, having no direction to point in.
    for (std::size_t t = 0; t < m.triangleCount(); ++t)
        EXPECT_GT(glm::dot(m.faceNormal(t), centroid(m, t) - centre), 0) << "triangle " << t;
}

}  // namespace

TEST(TriangleMesh, PlaneIsAGridFacingUp) {
    // Two cells by one give 3 × 2 = 6 corners shared between the cells, and two triangles a cell
    // give 4.
    TriangleMesh m = TriangleMesh::plane({4, 2}, 2, 1);
    EXPECT_EQ(m.vertexCount(), 6u);
    EXPECT_EQ(m.triangleCount(), 4u);
    EXPECT_EQ(m.validate(), "");
    for (std::size_t t = 0; t < m.triangleCount(); ++t) EXPECT_EQ(m.faceNormal(t), Vec3(0, 1, 0));
    Vec3 lo, hi;
    m.bounds(lo, hi);
    EXPECT_EQ(lo, Vec3(-2, 0, -1));
    EXPECT_EQ(hi, Vec3(2, 0, 1));
    // Corners run along x first, starting at the low x and low z end. Corner 1 is therefore one
    // cell of 4 / 2 = 2 units past x -2, with z still at -1. Code that addresses corners by number
    // depends on this order.
    EXPECT_EQ(m.positions[1], Vec3(0, 0, -1));
    // Fewer than one cell is one cell.
    EXPECT_EQ(TriangleMesh::plane({1, 1}, 0, -3).triangleCount(), 2u);
}

TEST(TriangleMesh, BoxIsClosedAndFacesOutward) {
    TriangleMesh m = TriangleMesh::box({2, 4, 6});
    // The faces share their corners: 8 in all, not 4 for each of 6 sides. The sizes are full
    // lengths, so each bound below is half of one.
    EXPECT_EQ(m.vertexCount(), 8u);
    EXPECT_EQ(m.triangleCount(), 12u);
    EXPECT_EQ(m.validate(), "");
    Vec3 lo, hi;
    m.bounds(lo, hi);
    EXPECT_EQ(lo, Vec3(-1, -2, -3));
    EXPECT_EQ(hi, Vec3(1, 2, 3));
    expectOutward(m, Vec3(0));
    // Two triangles look each way along each axis.
    int up = 0, down = 0;
    // Each comparison adds 0 or 1. It is exact, so a normal that is even slightly tilted is not
    // counted. Only the two Y directions are counted here; the other sides are covered by the
    // outward check above.
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        up += m.faceNormal(t) == Vec3(0, 1, 0);
        down += m.faceNormal(t) == Vec3(0, -1, 0);
    }
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 2);
}

TEST(TriangleMesh, HeightfieldSamplesTheFunctionAtEveryCorner) {
    // The 4 × 2 cells have 5 × 3 = 15 corners and 4 × 2 × 2 = 16 triangles. The function bends in
    // z and slopes in x, so swapping the two arguments would give other heights.
    TriangleMesh m = TriangleMesh::heightfield({8, 4}, 4, 2, [](float x, float z) { return 0.5f * x + z * z; });
    EXPECT_EQ(m.vertexCount(), 15u);
    EXPECT_EQ(m.triangleCount(), 16u);
    // The height is worked out again from the stored x and z, which ties each y to its own corner:
    // one at x 2 and z -2 must have y 1 + 4 = 5.
    for (const Vec3& p : m.positions) EXPECT_FLOAT_EQ(p.y, 0.5f * p.x + p.z * p.z);
    // The slopes tilt the normals, so only the sign of y is checked: a triangle wound the wrong
    // way would face down.
    for (std::size_t t = 0; t < m.triangleCount(); ++t) EXPECT_GT(m.faceNormal(t).y, 0) << "triangle " << t;
}

TEST(TriangleMesh, TransformedMovesCornersAndAMirrorKeepsFacesOutside) {
    const TriangleMesh box = TriangleMesh::box({2, 2, 2});
    // The scale applies before the turn and the move. A corner at z 1 goes to z 3, the quarter
    // turn takes it to x 3, and the move to x 13. The turn rounds, hence the tolerance below.
    const Mat4 move = trs({10, 0, 0}, angleAxis(90, kUp), {1, 1, 3});
    TriangleMesh moved = box.transformed(move);
    expectOutward(moved, {10, 0, 0});
    // +Z of the box (scaled 3) turns to +X.
    EXPECT_NEAR(moved.positions[4].x, 10 + 3, 1e-5);
    // Negating one axis turns every triangle inside out unless the winding is reversed as well.
    // The mesh stores its winding only in the index order, so the indices must come out different
    // from those of the box.
    TriangleMesh mirrored = box.transformed(trs({0, 0, 0}, Quat(1, 0, 0, 0), {-1, 1, 1}));
    expectOutward(mirrored, Vec3(0));
    EXPECT_NE(mirrored.indices, box.indices);
}

TEST(TriangleMesh, AppendOffsetsTheIndices) {
    TriangleMesh a = TriangleMesh::plane({1, 1});
    a.append(TriangleMesh::plane({1, 1}));
    EXPECT_EQ(a.vertexCount(), 8u);
    EXPECT_EQ(a.triangleCount(), 4u);
    // Index 6 is the first one of the appended mesh, after the 6 of the first, and must be raised
    // by the 4 corners already there. Validation alone would miss a forgotten offset, since the
    // raw indices 0 to 3 are in range and would just draw the first plane twice.
    EXPECT_EQ(a.indices[6], 4u + TriangleMesh::plane({1, 1}).indices[0]);
    EXPECT_EQ(a.validate(), "");
}

TEST(TriangleMesh, ValidateNamesWhatIsWrong) {
    TriangleMesh m;
    EXPECT_EQ(m.validate(), "a mesh needs at least one triangle");
    // From here each step mends the fault before it and makes one new one, so each message is
    // reached on its own.
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    m.indices = {0, 1};
    EXPECT_EQ(m.validate(), "a mesh needs three indices per triangle (it has 2)");
    // With 3 corners the highest usable index is 2. The "at 2" in the message is the place in the
    // index list, not a triangle number.
    m.indices = {0, 1, 3};
    EXPECT_EQ(m.validate(), "index 3 at 2 points past the last corner (the mesh has 3)");
    m.indices = {0, 1, 2};
    m.positions[1].y = std::nanf("");
    EXPECT_EQ(m.validate(), "corner 1 is not a finite position");
}

TEST(TriangleMesh, FileReadsExactlyAndWritesBack) {
    // The coordinates 1.5 and 2 have exact float values, so the comparisons below need no
    // tolerance.
    const std::string text = R"({"positions": [0, 0, 0, 1.5, 0, 0, 0, 0, 2], "indices": [0, 2, 1]})";
    TriangleMesh m = TriangleMesh::fromJson(JsonDoc::parse(text, "tri.mesh.json"));
    ASSERT_EQ(m.vertexCount(), 3u);
    EXPECT_EQ(m.positions[1], Vec3(1.5f, 0, 0));
    EXPECT_EQ(m.positions[2], Vec3(0, 0, 2));
    EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 2, 1}));
    // The order 0, 2, 1 gives edges (0, 0, 2) and (1.5, 0, 0), whose cross product is (0, 3, 0):
    // up. Reading the corners as 0, 1, 2 would turn the face down.
    EXPECT_EQ(m.faceNormal(0), Vec3(0, 1, 0));
    TriangleMesh back = TriangleMesh::fromJson(JsonDoc::parse(m.toJson().dump(), "back.mesh.json"));
    EXPECT_EQ(back.positions, m.positions);
    EXPECT_EQ(back.indices, m.indices);
}

TEST(TriangleMesh, FileErrorsNameTheLineAndColumn) {
    struct Case { const char* text; const char* error; };
    // Lines and columns count from 1, and an error points at the smallest thing at fault: a wrong
    // element at itself, a wrong length at the opening bracket of its array, a missing key at the
    // object. The unknown key is reported although its positions are empty too, so keys are
    // checked before contents. 1e39 fits a double but not a float, while 1e400 fits neither and
    // fails in the parser. Indices too big for 32 bits are reported as 4294967296 instead of
    // wrapping round to one that might be in range.
    const Case cases[] = {
        {"{\"positions\": [0, 0, 0, 1, 0],\n \"indices\": [0, 0, 0]}",
         "m.json:1:15: positions holds 5 numbers; it needs x, y, z for each corner"},
        {"{\"positions\": [0, 0, 0,\n  1, \"up\", 0, 0, 0, 1], \"indices\": [0, 1, 2]}",
         "m.json:2:6: expected a number, found a string"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": [0, 1, 3]}",
         "m.json:2:20: index 3 points past the last corner (the mesh has 3)"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": [0, -1, 2]}",
         "m.json:2:17: index -1 is negative"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": [0, 1.5, 2]}",
         "m.json:2:17: expected a whole number, found 1.5"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": [0, 1, 2, 0]}",
         "m.json:2:13: indices holds 4 numbers; it needs three for each triangle"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": []}",
         "m.json:2:13: a mesh needs at least one triangle"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1]}", "m.json:1:1: missing \"indices\""},
        {"{\"positions\": [], \"indices\": [0, 1, 2],\n \"normals\": []}",
         "m.json:2:2: unknown key \"normals\" in a mesh file (it has \"positions\", \"indices\" and \"tones\")"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1], \"indices\": [0, 1, 2],\n \"tones\": [0, 1]}",
         "m.json:2:11: tones holds 2 numbers; it needs one for each of the 3 corners"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1], \"indices\": [0, 1, 2],\n \"tones\": [0, true, 1]}",
         "m.json:2:15: expected a number, found a boolean"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1], \"indices\": [0, 1, 2],\n \"tones\": [0, 1, -1e39]}",
         "m.json:2:18: a tone must be a finite number"},
        {"[1, 2, 3]", "m.json:1:1: expected an object, found an array"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1e39], \"indices\": [0, 1, 2]}",
         "m.json:1:40: a position must be a finite number of world units"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1e300], \"indices\": [0, 1, 2]}",
         "m.json:1:40: a position must be a finite number of world units"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": [0, 1, 1e300]}",
         "m.json:2:20: index 4294967296 points past the last corner (the mesh has 3)"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1],\n \"indices\": [0, 1, 18446744073709551615]}",
         "m.json:2:20: index 4294967296 points past the last corner (the mesh has 3)"},
        {"{\"positions\": [0, 0, 0, 1, 0, 0, 0, 0, 1e400], \"indices\": [0, 1, 2]}",
         "m.json:1:40: number 1e400 is out of range"},
    };
    for (const auto& c : cases) {
        // Only a FileError counts as the expected outcome. Reaching the line after the call means
        // a faulty file was accepted, which has to be recorded as a failure or the case would pass
        // silently.
        try {
            TriangleMesh::fromJson(JsonDoc::parse(c.text, "m.json"));
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

TEST(TriangleMesh, BinaryFormReadsBackExactly) {
    // Factors such as 0.1 and 0.37 have no exact binary value, so the heights use the full float
    // precision and any rounding on the way through the file would show.
    TriangleMesh m = TriangleMesh::heightfield({10, 6}, 5, 3, [](float x, float z) { return 0.1f * x - 0.37f * z; });
    m.positions[4].x = -0.0f;  // kept by bit pattern, as the JSON form cannot
    const std::vector<unsigned char> bytes = m.toBinary();
    // A 32-byte header, three 4-byte floats a corner and 4 bytes an index. Here 6 × 4 = 24 corners
    // and 90 indices make 32 + 288 + 360 = 680 bytes.
    EXPECT_EQ(bytes.size(), 32 + m.vertexCount() * 12 + m.indices.size() * 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "CRTRIMSH");
    TriangleMesh back;
    std::string why;
    ASSERT_TRUE(TriangleMesh::fromBinary(bytes.data(), bytes.size(), back, why)) << why;
    EXPECT_EQ(back.positions, m.positions);
    EXPECT_EQ(back.indices, m.indices);
    // Float comparison treats -0 and 0 as equal, so the vector check above cannot see a lost sign;
    // the sign bit has to be read itself.
    EXPECT_TRUE(std::signbit(back.positions[4].x));
}

// Tones ride with their corners through both file forms, appending and moving; a mesh without
// them still writes the first binary version byte for byte.
TEST(TriangleMesh, TonesTravelWithTheirCorners) {
    TriangleMesh m = TriangleMesh::plane({2, 2});
    const std::vector<unsigned char> plain = m.toBinary();
    // The version number starts at byte 8, right after the 8-letter mark, with its low byte first.
    EXPECT_EQ(plain[8], 1);
    m.tones = {-0.5f, 0.25f, -0.0f, 3.0f};
    ASSERT_EQ(m.validate(), "");

    const std::vector<unsigned char> bytes = m.toBinary();
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes.size(), plain.size() + 4 * 4);
    TriangleMesh back;
    std::string why;
    ASSERT_TRUE(TriangleMesh::fromBinary(bytes.data(), bytes.size(), back, why)) << why;
    EXPECT_EQ(back.tones, m.tones);
    EXPECT_TRUE(std::signbit(back.tones[2]));
    // A tone changed is damage the checksum sees.
    std::vector<unsigned char> bad = bytes;
    // The last byte is the top byte of the tone 3.0. Flipping its lowest bit turns 0x40 into 0x41
    // and the tone into 12, still a finite number, so nothing but the checksum can notice.
    bad[bad.size() - 1] ^= 0x01;
    EXPECT_FALSE(TriangleMesh::fromBinary(bad.data(), bad.size(), back, why));
    EXPECT_EQ(why, "damaged: the checksum of its corners, indices and tones does not match the header");
    // The checksum is still wrong from the step above, yet the length is what gets reported: the
    // size is compared before the bytes are summed. The need is 48 + 24 + 16 = 88 bytes.
    bad.resize(bad.size() - 4);
    EXPECT_FALSE(TriangleMesh::fromBinary(bad.data(), bad.size(), back, why));
    EXPECT_EQ(why, "4 corners, 6 indices and 4 tones need 88 bytes after the header; the file has 84 (it is cut short)");

    TriangleMesh json = TriangleMesh::fromJson(JsonDoc::parse(m.toJson().dump(), "t.mesh.json"));
    // The 0.0f expected here matches a zero of either sign, so this does not ask the JSON form to
    // keep the minus.
    EXPECT_EQ(json.tones, (std::vector<float>{-0.5f, 0.25f, 0.0f, 3.0f}));
    // A mesh without tones must come back with none, not with a list of zeros.
    EXPECT_TRUE(TriangleMesh::fromJson(JsonDoc::parse(TriangleMesh::plane({1, 1}).toJson().dump(), "u.mesh.json")).tones.empty());

    // Appending a mesh without tones gives its corners 0; the other way round too.
    TriangleMesh both = m;
    // Tones are all or none, so once one side has them the other side's corners must be filled in,
    // or the counts would no longer match.
    both.append(TriangleMesh::plane({1, 1}));
    EXPECT_EQ(both.tones, (std::vector<float>{-0.5f, 0.25f, -0.0f, 3.0f, 0, 0, 0, 0}));
    TriangleMesh other = TriangleMesh::plane({1, 1});
    other.append(m);
    EXPECT_EQ(other.tones, (std::vector<float>{0, 0, 0, 0, -0.5f, 0.25f, -0.0f, 3.0f}));
    Mat4 mirror(1.0f);
    // A mirror that also stretches x by 2. It reverses the winding through the indices, while the
    // corners keep their order, so each tone still belongs to its corner.
    mirror[0][0] = -2;
    EXPECT_EQ(m.transformed(mirror).tones, m.tones);

    m.tones.pop_back();
    EXPECT_EQ(m.validate(), "a mesh has a tone for every corner or none (it has 3 for 4 corners)");
    // This brings the count back to 4, so validation gets past the count and looks at the values.
    m.tones.push_back(std::nanf(""));
    EXPECT_EQ(m.validate(), "the tone of corner 3 is not a finite number");
}

TEST(TriangleMesh, DamagedBinaryFilesSayWhatIsWrongAndLoadNothing) {
    using Bytes = std::vector<unsigned char>;
    const TriangleMesh tri = TriangleMesh::plane({2, 2});  // 4 corners, 6 indices: 32 + 48 + 24 bytes
    // The header holds the version at byte 8, the counts of corners, indices and tones at 12, 16
    // and 20, and an 8-byte checksum at 24. The corners start at 32 and the indices at 32 + 48 =
    // 80.
    const auto put32 = [](Bytes& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    // Rewrites the checksum so that only the damage named is wrong.
    const auto resum = [](Bytes& b) {
        // The sum covers the bytes after the header, not the header itself. It must be taken after
        // any resize, since it depends on the final length.
        const std::uint64_t sum = fnv1a64(b.data() + 32, b.size() - 32);
        std::memcpy(b.data() + 24, &sum, 8);
    };
    struct Case { const char* what; std::function<void(Bytes&)> damage; const char* why; };
    // The cases follow the order of the checks: length of the header, mark, version, tone count,
    // size, checksum, then the mesh's own rules. Damage meant for a late check must satisfy the
    // earlier ones: dropping an index cuts its 4 bytes as well and sums again. The JSON text is 42
    // bytes, long enough to reach the mark. The largest counts need 4294967295 × 16 = 68719476720
    // bytes, which only 64-bit arithmetic can hold.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than the binary mesh header (0 of 32 bytes)"},
        {"header cut", [](Bytes& b) { b.resize(20); }, "shorter than the binary mesh header (20 of 32 bytes)"},
        {"a JSON file", [](Bytes& b) { const std::string j = R"({"positions": [0, 0, 0, 1, 0, 0, 0, 0, 1]})"; b.assign(j.begin(), j.end()); },
         "not a binary mesh file (it does not start with \"CRTRIMSH\")"},
        {"next version", [&](Bytes& b) { put32(b, 8, 3); }, "binary mesh version 3 (this game reads versions 1 and 2)"},
        {"tone count set in version 1", [&](Bytes& b) { put32(b, 20, 0x10000000u); },
         "damaged: the header's tone count is 268435456 in a version 1 file, not 0"},
        {"version 2 without its tones", [&](Bytes& b) { put32(b, 8, 2); },
         "damaged: the header's tone count is 0 for 4 corners (version 2 has one per corner)"},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 4); },
         "4 corners and 6 indices need 72 bytes after the header; the file has 68 (it is cut short)"},
        {"padded", [](Bytes& b) { b.push_back(0); },
         "4 corners and 6 indices need 72 bytes after the header; the file has 73 (it has bytes past the mesh)"},
        {"counts past 32 bits of bytes", [&](Bytes& b) { put32(b, 12, 0xffffffffu); put32(b, 16, 0xffffffffu); },
         "4294967295 corners and 4294967295 indices need 68719476720 bytes after the header; the file has 72 (it is cut short)"},
        {"a corner changed", [](Bytes& b) { b[40] ^= 0x10; }, "damaged: the checksum of its corners and indices does not match the header"},
        {"an index past the corners", [&](Bytes& b) { put32(b, 32 + 48 + 8, 9); resum(b); },
         "index 9 at 2 points past the last corner (the mesh has 4)"},
        {"not whole triangles", [&](Bytes& b) { put32(b, 16, 5); b.resize(b.size() - 4); resum(b); },
         "a mesh needs three indices per triangle (it has 5)"},
        {"no triangles", [&](Bytes& b) { put32(b, 16, 0); b.resize(b.size() - 24); resum(b); },
         "a mesh needs at least one triangle"},
        {"a corner not a number", [&](Bytes& b) { const float nan = std::nanf(""); std::memcpy(b.data() + 36, &nan, 4); resum(b); },
         "corner 0 is not a finite position"},
    };
    const Bytes good = tri.toBinary();
    // The byte offsets in the cases hold only for this size, so the test stops here if the layout
    // changes.
    ASSERT_EQ(good.size(), 104u);
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        // A box has 12 triangles and the damaged plane at most 2, so a partly loaded mesh would
        // show in the count.
        TriangleMesh out = TriangleMesh::box({1, 1, 1});
        std::string why;
        EXPECT_FALSE(TriangleMesh::fromBinary(bad.data(), bad.size(), out, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        EXPECT_EQ(out.triangleCount(), 12u) << c.what << ": the mesh handed in was changed";
    }
}

TEST(TriangleMesh, AssetsLoadMeshFilesAndNameBrokenOnesByTheirAssetPath) {
    registerTriangleMeshAssets();
    Assets::instance().setRoots({navscene::dataDir()});
    // The asset store is shared by the whole process; clearing it makes the loads below read the
    // files.
    Assets::instance().clearCache();
    std::string error;
    auto deck = Assets::instance().load<TriangleMesh>("meshes/deck.mesh.json", error);
    ASSERT_TRUE(deck) << error;
    EXPECT_EQ(deck->triangleCount(), 2u);
    EXPECT_EQ(deck->positions[3], Vec3(5, 2, 5));
    // Shared: the second load is the same object.
    EXPECT_EQ(Assets::instance().load<TriangleMesh>("meshes/deck.mesh.json", error), deck);
    EXPECT_FALSE(Assets::instance().load<TriangleMesh>("meshes/broken.mesh.json", error));
    EXPECT_EQ(error, "meshes/broken.mesh.json:3:21: index 7 points past the last corner (the mesh has 3)");
    // The binary form by its name: read whole, or an error naming the file.
    navscene::TempDir dir;
    const TriangleMesh quad = TriangleMesh::plane({4, 4});
    const std::vector<unsigned char> bytes = quad.toBinary();
    ASSERT_TRUE(writeFileAtomically(dir.path() / "meshes/quad.mesh.bin", bytes));
    // The first 40 bytes hold the whole header and 8 bytes of corners, so the file passes the
    // header checks and fails on its size.
    ASSERT_TRUE(writeFileAtomically(dir.path() / "meshes/short.mesh.bin", bytes.data(), 40));
    Assets::instance().setRoots({dir.path()});
    auto loaded = Assets::instance().load<TriangleMesh>("meshes/quad.mesh.bin", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->positions, quad.positions);
    EXPECT_EQ(loaded->indices, quad.indices);
    EXPECT_FALSE(Assets::instance().load<TriangleMesh>("meshes/short.mesh.bin", error));
    EXPECT_EQ(error, "meshes/short.mesh.bin: 4 corners and 6 indices need 72 bytes after the header; the file has 8 (it is cut short)");
    // The cache would otherwise carry meshes from the temporary folder into later tests.
    Assets::instance().clearCache();
}

}  // namespace cr
