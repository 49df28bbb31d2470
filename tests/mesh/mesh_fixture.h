/*
 * Gives the mesh tests a builder for small glTF documents and a fixture with a temporary content
 * folder. A test fills in a builder's primitives, then Build() packs the numbers into one buffer
 * and describes them in JSON, and Text() dumps that for WriteFile or the reader. The fixture
 * registers the engine types and calls ResetEngine before and after a test.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/animation/animation_types.h"
#include "platform/base/log.h"
#include "platform/content/assets.h"
#include "platform/content/content.h"
#include "platform/content/json.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/platform_types.h"
#include "platform/object/world.h"
#include "platform/view/view_types.h"
#include "support/engine_support.h"

namespace plumage::testing {

// Writes small glTF 2.0 files the way a 3D tool exports them: one embedded buffer, one accessor per
// attribute, morph targets with their names in extras.targetNames.
class GltfBuilder {
   public:
    struct Primitive {
        std::vector<float> positions;  // xyz per vertex
        std::vector<float> uvs;        // glTF uv (v down) per vertex; empty: none
        std::vector<uint32_t> indices;
        bool shortIndices = true;
        std::vector<std::vector<float>> targets;  // position deltas per target
    };
    std::vector<Primitive> primitives;
    std::vector<std::string> targetNames;
    std::vector<double> weights;
    // Set: the buffer is this outside file (its bytes in `bufferBytes` after Build) instead of embedded.
    std::string bufferFile;
    // Mutable because Build() is const and still records the bytes here.
    mutable std::string bufferBytes;

    Json Build() const {
        Json doc = {{"asset", {{"version", "2.0"}}}, {"scene", 0}};
        doc["scenes"] = Json::array({{{"nodes", {0}}}});
        // The translation is not zero, so a reader that applied it would give vertices the tests
        // do not expect.
        doc["nodes"] = Json::array({{{"mesh", 0}, {"translation", {5, 5, 5}}}});
        Json prims = Json::array();
        std::string bytes;
        Json views = Json::array(), accessors = Json::array();
        // Appends one array to the buffer with its own view and accessor, and returns the
        // accessor's index. Padding to 4 bytes first keeps floats and ints aligned after an odd
        // number of shorts: 5 of them take 10 bytes, so 2 zeros follow.
        auto add = [&](const void* data, size_t size, int componentType, const char* type, size_t count) {
            while (bytes.size() % 4) bytes.push_back('\0');
            // This must come before the append, because bytes.size() is the array's offset only
            // until then.
            views.push_back({{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", size}});
            bytes.append(static_cast<const char*>(data), size);
            accessors.push_back({{"bufferView", views.size() - 1},
                                 {"componentType", componentType},
                                 {"type", type},
                                 {"count", count}});
            return int(accessors.size() - 1);
        };
        // Tests address accessors by number, so the order matters: positions, texture coordinates
        // if present, indices, then targets. The first part's positions are accessor 0.
        for (const Primitive& p : primitives) {
            Json prim = {{"mode", 4}};
            prim["attributes"]["POSITION"] =
                add(p.positions.data(), p.positions.size() * 4, 5126, "VEC3", p.positions.size() / 3);
            if (!p.uvs.empty())
                prim["attributes"]["TEXCOORD_0"] =
                    add(p.uvs.data(), p.uvs.size() * 4, 5126, "VEC2", p.uvs.size() / 2);
            if (p.shortIndices) {
                // Narrowing drops the high bits, so indices above 65535 need shortIndices off.
                std::vector<uint16_t> s(p.indices.begin(), p.indices.end());
                prim["indices"] = add(s.data(), s.size() * 2, 5123, "SCALAR", s.size());
            } else {
                prim["indices"] =
                    add(p.indices.data(), p.indices.size() * 4, 5125, "SCALAR", p.indices.size());
            }
            for (const auto& t : p.targets)
                prim["targets"].push_back(
                    {{"POSITION", add(t.data(), t.size() * 4, 5126, "VEC3", t.size() / 3)}});
            prims.push_back(prim);
        }
        Json mesh = {{"name", "test"}, {"primitives", prims}};
        if (!targetNames.empty()) mesh["extras"]["targetNames"] = targetNames;
        if (!weights.empty()) mesh["weights"] = weights;
        doc["meshes"] = Json::array({mesh});
        doc["bufferViews"] = views;
        doc["accessors"] = accessors;
        bufferBytes = bytes;
        doc["buffers"] =
            Json::array({{{"byteLength", bytes.size()},
                          {"uri", bufferFile.empty() ? "data:application/octet-stream;base64," + Base64(bytes)
                                                     : bufferFile}}});
        return doc;
    }
    std::string Text() const { return Build().dump(); }

    // A unit quad in the xy plane at z, uv covering the whole texture.
    static Primitive Quad(float x0, float y0, float x1, float y1, float z = 0) {
        Primitive p;
        // Lower left, lower right, upper right, upper left. Component 7 is thus the y of vertex 2,
        // which tests that edit single numbers rely on.
        p.positions = {x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z};
        p.uvs = {0, 1, 1, 1, 1, 0, 0, 0};  // glTF: v = 0 at the top
        p.indices = {0, 1, 2, 0, 2, 3};
        return p;
    }

    static std::string Base64(const std::string& in) {
        static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        size_t i = 0;
        // Three bytes make 24 bits, read out as four groups of 6: Man becomes TWFu. Adding 2 to i,
        // instead of subtracting from the unsigned size, avoids wrapping on inputs shorter than 2.
        for (; i + 2 < in.size(); i += 3) {
            // The casts stop bytes from 0x80 up turning negative and flooding the higher bits.
            uint32_t n = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8 | uint8_t(in[i + 2]);
            for (int s = 18; s >= 0; s -= 6) out.push_back(k[(n >> s) & 63]);
        }
        // One byte left gives two characters and two =, two bytes give three and one: M becomes
        // TQ==, Ma becomes TWE=.
        if (i + 1 == in.size()) {
            uint32_t n = uint8_t(in[i]) << 16;
            out += {k[(n >> 18) & 63], k[(n >> 12) & 63], '=', '='};
        } else if (i + 2 == in.size()) {
            uint32_t n = uint8_t(in[i]) << 16 | uint8_t(in[i + 1]) << 8;
            out += {k[(n >> 18) & 63], k[(n >> 12) & 63], k[(n >> 6) & 63], '='};
        }
        return out;
    }
};

// A content folder of its own, with the engine types registered.
class MeshTest : public ::testing::Test {
   protected:
    TempContent content{"plumage-mesh"};
    // Bound to content's path, so content has to be declared, and thereby initialised, first.
    const std::filesystem::path& root = content.path();

    void SetUp() override {
        RegisterPlatformTypes();
        RegisterAnimationTypes();
        RegisterViewTypes();
        ResetEngine();
        std::filesystem::create_directories(root / "meshes");
    }
    void TearDown() override { ResetEngine(); }
    void WriteFile(const std::string& relative, const std::string& text) const {
        content.Write(relative, text);
    }
    // Returns a new list per call. Check that it has entries before indexing; a streamed
    // Errors()[0] runs only once its assertion has failed.
    static std::vector<std::string> Errors() { return LogErrors(); }
};

}  // namespace plumage::testing
