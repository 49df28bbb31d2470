// glTF meshes: any file ends in a ContentError or a mesh whose lists agree, which rays and blend shapes
// can use.
#include "fuzz_support.h"
#include "platform/content/content_error.h"
#include "platform/mesh/gltf_reader.h"
#include "platform/mesh/mesh_bvh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    // A buffer file beside it, for inputs that name "buffer.bin".
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = fuzz::Scratch() / "gltf";
        std::string bytes(4096, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        fuzz::WriteFile(f / "buffer.bin", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return f;
    }();
    Mesh mesh;
    try {
        mesh = ReadGltfMesh(fuzz::Text(data, size), "meshes/fuzz.gltf", folder);
    } catch (const ContentError&) {
        return 0;
    }
    if (std::string problem = mesh.Validate(); !problem.empty())
        fuzz::Fault("a mesh that fails its check: " + problem);
    if (mesh.defaultBlendShapeWeights.size() != mesh.blendShapes.size())
        fuzz::Fault("weights and shapes disagree");
    Mesh baked;
    mesh.BakeBlendShapes(std::vector<float>(mesh.blendShapes.size(), 100.0f), baked);
    MeshBvh bvh;
    bvh.Build(baked);
    MeshBvh::Hit hit;
    if (bvh.Raycast({0, 0, 10}, {0, 0, -1}, 100, hit) &&
        (hit.triangle < 0 || size_t(hit.triangle) >= baked.triangleCount()))
        fuzz::Fault("a ray met triangle " + std::to_string(hit.triangle));
    return 0;
}
