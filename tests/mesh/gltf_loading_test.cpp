/*
 * Checks what the glTF reader accepts, what it refuses and how each refusal is worded. Most tests
 * start from one good two-part mesh made by GltfBuilder and damage a single thing, either in the
 * JSON or in the numbers before they are packed, then read it again. The direct readers throw
 * ContentError, whose message must name the file and the fault. Assets::Get takes files by asset
 * name, but turns a failure into one logged error and an empty mesh.
 */
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <limits>

#include "mesh_fixture.h"
#include "platform/content/content_error.h"
#include "platform/mesh/gltf_reader.h"
#include "platform/mesh/mesh_asset.h"

namespace plumage::testing {
namespace {

// Two sub-meshes over separate vertices, short and int indices, two named morph targets.
GltfBuilder TwoPartMesh() {
    GltfBuilder b;
    auto face = GltfBuilder::Quad(0, 0, 2, 2);
    face.targets = {std::vector<float>(12, 0.0f), std::vector<float>(12, 0.0f)};
    face.targets[1][7] = -1;  // vertex 2 moves down by 1 at full weight
    auto lash = GltfBuilder::Quad(0, 1.5f, 2, 2, 0.1f);
    // Stores this part's indices as 32-bit integers, so one file exercises both index widths.
    lash.shortIndices = false;
    lash.targets = {std::vector<float>(12, 0.0f), std::vector<float>(12, 0.5f)};
    b.primitives = {face, lash};
    b.targetNames = {"smile", "blink"};
    // glTF weights run from 0 to 1; the loaded mesh holds them as 0 to 100, so 0.25 is expected
    // back as 25.
    b.weights = {0.25, 0};
    return b;
}

TEST_F(MeshTest, GltfPrimitivesBecomeSubMeshesAndMorphTargetsBlendShapes) {
    Mesh m = ReadGltfMesh(TwoPartMesh().Text(), "meshes/two.gltf");
    ASSERT_EQ(m.vertices.size(), 8u);
    ASSERT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.subMeshes[0], (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m.subMeshes[1], (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));  // offset past the first part
    // The node's translation is not applied; glTF's top-down v becomes bottom-up.
    EXPECT_EQ(m.vertices[2], (Vector3{2, 2, 0}));
    // v is flipped as 1 - v: the first corner is written as (0, 1) and read as (0, 0).
    EXPECT_EQ(m.uv[0], (Vector2{0, 0}));
    EXPECT_EQ(m.uv[2], (Vector2{1, 1}));
    ASSERT_EQ(m.blendShapeCount(), 2);
    EXPECT_EQ(m.blendShapes[1].name, "blink");
    EXPECT_EQ(m.GetBlendShapeIndex("blink"), 1);
    EXPECT_EQ(m.GetBlendShapeIndex("frown"), -1);
    // Deltas are laid out like the merged vertices: entry 2 is the face's third corner, entry 5 is
    // the lash's second corner, 4 + 1.
    EXPECT_EQ(m.blendShapes[1].deltas[2], (Vector3{0, -1, 0}));
    EXPECT_EQ(m.blendShapes[1].deltas[5], (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(m.defaultBlendShapeWeights, (std::vector<float>{25, 0}));
    EXPECT_EQ(m.Validate(), "");
}

// Exporters leave the names out, or write extras of their own kind: the shapes are then numbered.
TEST_F(MeshTest, MorphTargetsWithoutNamesAreNumbered) {
    for (const char* extras :
         {"", "null", "[1, 2]", "7", R"({"author": "me"})", R"({"targetNames": "blink"})"}) {
        Json doc = TwoPartMesh().Build();
        // The builder wrote its own extras.targetNames; they must go first so that the names
        // cannot come from there.
        doc["meshes"][0].erase("extras");
        if (*extras) doc["meshes"][0]["extras"] = Json::parse(extras);
        Mesh m = ReadGltfMesh(doc.dump(), "meshes/unnamed.gltf");
        ASSERT_EQ(m.blendShapeCount(), 2) << extras;
        EXPECT_EQ(m.blendShapes[0].name, "shape0") << extras;
        EXPECT_EQ(m.blendShapes[1].name, "shape1") << extras;
    }
    GltfBuilder plain;
    plain.primitives = {GltfBuilder::Quad(0, 0, 1, 1)};
    EXPECT_EQ(ReadGltfMesh(plain.Text(), "meshes/plain.gltf").blendShapeCount(), 0);
}

// One way to damage a good document; spoil edits the copy it is handed in place.
struct Hostile {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* expected;  // part of the message
};

// Passes only if reading throws ContentError with both the file name and the expected words.
// Another exception type is not caught here and fails the test through the framework.
void ExpectRefused(const std::string& text, const std::string& what, const std::string& expected) {
    try {
        Mesh m = ReadGltfMesh(text, "meshes/two.gltf");
        ADD_FAILURE() << what << ": accepted with " << m.vertices.size() << " vertices";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("meshes/two.gltf"), std::string::npos)
            << what << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << what << ": " << e.what();
    }
}

TEST_F(MeshTest, HostileGltfFilesAreRefusedWithTheFileNamed) {
    const Json good = TwoPartMesh().Build();
    // The cases below hold this helper by reference, so it has to outlive the loop that runs them.
    auto prim0 = [](Json& d) -> Json& { return d["meshes"][0]["primitives"][0]; };
    // Accessor 0 is the face's positions: 4 vertices of 12 bytes, 48 in all. A count of 5 would
    // need 60, which is past its view even though the buffer goes on with other data.
    const Hostile cases[] = {
        {"not JSON", [](Json& d) { d = "{ not json"; }, "not a readable glTF"},
        {"no mesh",
         [](Json& d) {
             // The node's reference goes too; otherwise it would point at a mesh that is gone and
             // the file could be refused for that instead.
             d.erase("meshes");
             d["nodes"][0].erase("mesh");
         },
         "no mesh"},
        {"no POSITION", [&](Json& d) { prim0(d)["attributes"].erase("POSITION"); }, "POSITION"},
        {"lines", [&](Json& d) { prim0(d)["mode"] = 1; }, "triangle"},
        {"positions as VEC2", [](Json& d) { d["accessors"][0]["type"] = "VEC2"; }, "expected VEC3"},
        {"positions as shorts", [](Json& d) { d["accessors"][0]["componentType"] = 5123; }, "component type"},
        {"float indices", [&](Json& d) { d["accessors"][int(prim0(d)["indices"])]["componentType"] = 5126; },
         "unsigned short or unsigned int"},
        {"absurd count", [](Json& d) { d["accessors"][0]["count"] = 2000000000; }, "more than"},
        {"count past the view", [](Json& d) { d["accessors"][0]["count"] = 5; }, "past the end"},
        {"offset past the view", [](Json& d) { d["accessors"][0]["byteOffset"] = 4000; }, "past the end"},
        {"view past the buffer", [](Json& d) { d["bufferViews"][0]["byteLength"] = 100000; },
         "past the end of its buffer"},
        {"stride below the element", [](Json& d) { d["bufferViews"][0]["byteStride"] = 4; }, "two.gltf"},
        {"missing accessor", [&](Json& d) { prim0(d)["indices"] = 99; }, "two.gltf"},
        {"buffer file without a folder", [](Json& d) { d["buffers"][0]["uri"] = "two.bin"; },
         "buffers must be embedded"},
        {"quantized texture coordinates",
         [&](Json& d) {
             // Texture coordinates are the second array the builder adds for a part, hence
             // accessor 1 in the message.
             const int uv = prim0(d)["attributes"]["TEXCOORD_0"];
             d["accessors"][uv]["componentType"] = 5123;
             d["accessors"][uv]["normalized"] = true;
         },
         "TEXCOORD_0 (accessor 1): has component type 5123"},
        {"targets differ by part", [](Json& d) { d["meshes"][0]["primitives"][1].erase("targets"); },
         "morph targets"},
        {"weights for other targets", [](Json& d) { d["meshes"][0]["weights"] = {1}; }, "weights"},
        {"sparse accessor",
         [](Json& d) {
             d["accessors"][0]["sparse"] = {{"count", 1},
                                            {"indices", {{"bufferView", 0}, {"componentType", 5123}}},
                                            {"values", {{"bufferView", 0}}}};
         },
         "two.gltf"},
    };
    for (const Hostile& c : cases) {
        // A fresh copy for each case, so the faults do not add up.
        Json doc = good;
        c.spoil(doc);
        // The first case replaces the document with a string; dumping it would quote it into valid
        // JSON, so its raw text is used.
        const std::string text = doc.is_string() ? doc.get<std::string>() : doc.dump();
        ExpectRefused(text, c.what, c.expected);
    }
    // Nesting that would overflow the stack inside the glTF parser is refused before it.
    Json doc = good;
    doc["meshes"][0]["extras"]["deep"] = "HOLE";
    std::string deep = doc.dump();
    // The nesting is spliced into the text, so this test builds no Json value that deep; 6 is the
    // length of HOLE with its two quotes.
    deep.replace(deep.find("\"HOLE\""), 6, std::string(100000, '[') + std::string(100000, ']'));
    ExpectRefused(deep, "100,000 nested arrays", "nested deeper than 1024 levels");
    // Just inside the limit the parser copes.
    deep = doc.dump();
    // With the root, the meshes list, the mesh and its extras around them, 1000 arrays make 1004
    // levels, under the limit of 1024.
    deep.replace(deep.find("\"HOLE\""), 6, std::string(1000, '[') + std::string(1000, ']'));
    EXPECT_EQ(ReadGltfMesh(deep, "meshes/two.gltf").vertices.size(), 8u);
}

// The layout most tools write: the buffer in a .bin file beside the .gltf.
TEST_F(MeshTest, BufferFilesBesideTheMeshAreReadAndOthersRefused) {
    GltfBuilder b = TwoPartMesh();
    b.bufferFile = "two.bin";
    // Text() has to run first, because building fills bufferBytes. The bytes stay right for the
    // later names, since bufferFile changes only the uri.
    const std::string text = b.Text(), bytes = b.bufferBytes;
    std::filesystem::create_directories(root / "meshes/heroine/parts");
    WriteFile("meshes/heroine/two.gltf", text);
    WriteFile("meshes/heroine/two.bin", bytes);
    EXPECT_EQ(Assets::Get<Mesh>("heroine/two")->vertices.size(), 8u);
    b.bufferFile = "parts/lash%20set.bin";  // below the mesh's folder, the name percent-encoded
    WriteFile("meshes/heroine/lash.gltf", b.Text());
    WriteFile("meshes/heroine/parts/lash set.bin", bytes);
    EXPECT_EQ(Assets::Get<Mesh>("heroine/lash")->vertices.size(), 8u);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];

    // These files exist, so their refusals below come from where they lie or what they are, not
    // from being absent.
    WriteFile("meshes/two.bin", bytes);
    WriteFile("meshes/heroine/two.dat", bytes);
    WriteFile("meshes/heroine/short.bin", bytes.substr(4));
    std::filesystem::create_directories(root / "meshes/heroine/folder.bin");
    // Opening a pipe that has no writer normally blocks, so the test could hang if the reader
    // opened it before looking at its kind.
    ASSERT_EQ(::mkfifo((root / "meshes/heroine/pipe.bin").c_str(), 0600), 0);
    WriteFile("meshes/heroine/big.bin", "");
    std::filesystem::resize_file(root / "meshes/heroine/big.bin", 65u << 20);  // sparse: no disk taken
    const std::pair<const char*, const char*> cases[] = {
        {"../two.bin", "is outside the mesh's folder"},
        {"..%2Ftwo.bin", "is outside the mesh's folder"},
        {"/etc/hostname.bin", "is outside the mesh's folder"},
        {"two.dat", "is not read (only .bin files are)"},
        {"missing.bin", "cannot be read: file not found"},
        {"folder.bin", "is a folder"},
        {"pipe.bin", "is a pipe"},
        {"big.bin", "more than the 64 MB"},
        {"short.bin", "size mismatch"},
    };
    for (const auto& [uri, expected] : cases) {
        b.bufferFile = uri;
        WriteFile("meshes/heroine/bad.gltf", b.Text());
        try {
            // Read directly, because Assets::Get would turn the exception into a log entry.
            Mesh m = ReadGltfMeshFile(root / "meshes/heroine/bad.gltf", "meshes/heroine/bad.gltf");
            ADD_FAILURE() << uri << ": accepted with " << m.vertices.size() << " vertices";
        } catch (const ContentError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("meshes/heroine/bad.gltf: ", 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << uri << ": " << e.what();
        }
    }
}

// Files that load but would draw wrong: said with the file and the mesh.
TEST_F(MeshTest, AMeshWithoutTextureCoordinatesIsSaid) {
    GltfBuilder b = TwoPartMesh();
    // The builder leaves TEXCOORD_0 out when uvs is empty. The mesh still loads in full, and the
    // gap is only logged.
    b.primitives[1].uvs.clear();
    Mesh m = ReadGltfMesh(b.Text(), "meshes/bare.gltf");
    EXPECT_EQ(m.vertices.size(), 8u);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "Error: meshes/bare.gltf: mesh \"test\" at meshes[0].primitives[1] has no texture "
              "coordinates (TEXCOORD_0): its texture cannot be placed on it");
    Log::Clear();
    b.primitives[1].indices.pop_back();  // a file refused for another reason says only that
    EXPECT_THROW(ReadGltfMesh(b.Text(), "meshes/bare.gltf"), ContentError);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(MeshTest, BadNumbersInTheBufferAreRefused) {
    // These cases damage the builder rather than the JSON, since the numbers end up inside the
    // encoded buffer.
    struct Case {
        const char* what;
        std::function<void(GltfBuilder&)> spoil;
        const char* expected;
    };
    // An index of 4 would be a real vertex once the parts are merged, the lash's first, and
    // 0xffffffff plus the lash's offset of 4 wraps to 3 in 32 bits. Comparing with the part's own
    // 4 vertices, before the offset is added, catches both.
    const Case cases[] = {
        {"index past the vertices", [](GltfBuilder& b) { b.primitives[0].indices[4] = 4; }, "index 4 is 4"},
        {"huge int index", [](GltfBuilder& b) { b.primitives[1].indices[0] = 0xffffffffu; },
         "but the primitive has 4"},
        {"partial triangle", [](GltfBuilder& b) { b.primitives[0].indices.pop_back(); },
         "not whole triangles"},
        {"NaN position",
         [](GltfBuilder& b) { b.primitives[0].positions[3] = std::numeric_limits<float>::quiet_NaN(); },
         "not a finite number"},
        {"infinite delta",
         [](GltfBuilder& b) { b.primitives[0].targets[0][1] = std::numeric_limits<float>::infinity(); },
         "not a finite number"},
    };
    for (const Case& c : cases) {
        GltfBuilder b = TwoPartMesh();
        c.spoil(b);
        try {
            ReadGltfMesh(b.Text(), "meshes/two.gltf");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST_F(MeshTest, PicturesInsideAMeshFileAreNeverDecoded) {
    Json doc = TwoPartMesh().Build();
    // The second uri leaves the mesh's folder, which gets a buffer refused; as an image entry it
    // has no effect on the load.
    doc["images"] = Json::array({{{"uri", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB//////"}},
                                 {{"uri", "../../../etc/passwd"}}});
    EXPECT_EQ(ReadGltfMesh(doc.dump(), "meshes/two.gltf").vertices.size(), 8u);
}

TEST_F(MeshTest, AMeshAssetThatDoesNotLoadLogsOnceAndStaysEmpty) {
    WriteFile("meshes/ok.gltf", TwoPartMesh().Text());
    WriteFile("meshes/broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [");
    EXPECT_EQ(Assets::Get<Mesh>("ok")->vertices.size(), 8u);
    EXPECT_TRUE(Errors().empty());
    for (const char* name : {"broken", "missing"}) {
        Log::Clear();
        auto m = Assets::Get<Mesh>(name);
        // Callers get a mesh object even after a failure, so they can look at it without a null
        // check.
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->vertices.empty() && m->subMeshes.empty());
        Assets::Get<Mesh>(name);  // the same empty mesh, not a second error
        ASSERT_EQ(Errors().size(), 1u) << name;
        EXPECT_NE(Errors()[0].find("meshes/" + std::string(name) + ".gltf"), std::string::npos)
            << Errors()[0];
    }
}

}  // namespace
}  // namespace plumage::testing
