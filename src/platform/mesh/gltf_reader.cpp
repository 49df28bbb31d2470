/*
 * Turns glTF JSON text into a Mesh, taking the first mesh in the file and throwing ContentError on
 * what it cannot accept. The text's nesting is checked first, then tinygltf parses it and fetches
 * buffer files through the callbacks here, and then each primitive is appended as one submesh to
 * vertex arrays shared by the whole mesh. Reader checks an accessor's range before its bytes are
 * copied, so the later steps work on plain vectors of checked values. Limits on primitives and
 * morph targets are tested before anything is sized by them.
 */
#include "platform/mesh/gltf_reader.h"

#include <tiny_gltf.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/file_read.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/content/content_error.h"

namespace plumage {
namespace {

// Far beyond any game mesh; larger counts are a broken or hostile file, not art.
constexpr size_t kMaxVertices = size_t(1) << 20;
// Counts single indices, not triangles: 4194304 of them. It holds for one accessor and again for
// the sum over the mesh's primitives.
constexpr size_t kMaxIndices = size_t(1) << 22;
constexpr size_t kMaxBlendShapes = 64;
constexpr size_t kMaxPrimitives = 64;
// 64 MiB, used twice: for the mesh file itself and as the shared budget of its buffer files.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// The largest size_t, meaning that no particular count is expected. Data caps real counts far
// below it, so the two cannot be confused.
constexpr size_t kAnyCount = ~size_t(0);

// Checked access to the accessors of one parsed model. It keeps references only, so the model and
// the file name must outlive it.
class Reader {
   public:
    Reader(const tinygltf::Model& model, const std::string& file) : model_(model), file_(file) {}

    [[noreturn]] void Fail(const std::string& place, const std::string& problem) const {
        throw ContentError(file_, place, problem);
    }

    // Start of an accessor's data and its element stride, after checking every byte lies in its buffer.
    const unsigned char* Data(int index, int componentType, int type, size_t maxCount,
                              const std::string& place, size_t& count, size_t& stride) const {
        if (index < 0 || size_t(index) >= model_.accessors.size())
            Fail(place, "names accessor " + std::to_string(index) + ", which does not exist");
        const tinygltf::Accessor& a = model_.accessors[size_t(index)];
        const std::string where = place + " (accessor " + std::to_string(index) + ")";
        if (a.sparse.isSparse) Fail(where, "sparse accessors are not supported");
        if (a.type != type) Fail(where, "has type " + TypeName(a.type) + ", expected " + TypeName(type));
        if (a.componentType != componentType)
            Fail(where, "has component type " + std::to_string(a.componentType) + ", expected " +
                            std::to_string(componentType));
        count = a.count;
        if (count > maxCount)
            Fail(where, "has " + std::to_string(count) + " elements, more than the " +
                            std::to_string(maxCount) + " a mesh may have");
        if (a.bufferView < 0 || size_t(a.bufferView) >= model_.bufferViews.size())
            Fail(where, "has no buffer view");
        const tinygltf::BufferView& v = model_.bufferViews[size_t(a.bufferView)];
        if (v.buffer < 0 || size_t(v.buffer) >= model_.buffers.size())
            Fail(where, "its buffer view names a buffer that does not exist");
        const size_t bufferSize = model_.buffers[size_t(v.buffer)].data.size();
        // Bytes of one element without padding: a float VEC3 takes 4 * 3 = 12, an unsigned short
        // SCALAR takes 2.
        const size_t element = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(componentType))) *
                               size_t(tinygltf::GetNumComponentsInType(uint32_t(type)));
        // A byteStride of 0 means the elements follow each other without gaps.
        stride = v.byteStride ? v.byteStride : element;
        // A stride below the element size would make elements overlap. The upper bound also keeps
        // the product further down small.
        if (stride < element || stride > 252) Fail(where, "has a byte stride of " + std::to_string(stride));
        // The first test makes the subtraction valid, and subtracting instead of adding avoids a
        // sum that wraps around. With a buffer of 100 bytes and an offset of 40, the view may hold
        // at most 60.
        if (v.byteOffset > bufferSize || v.byteLength > bufferSize - v.byteOffset)
            Fail(where, "its buffer view reaches past the end of its buffer");
        // Has to come before the range test, where count - 1 would wrap at zero. The callers'
        // loops run zero times then, so the null is not read. In that test the last element needs
        // no full stride: 3 elements of 12 bytes at stride 16 end at 2 * 16 + 12 = 44.
        if (count == 0) return nullptr;
        // Sizes are bounded above, so these products cannot overflow.
        if (a.byteOffset > v.byteLength || (count - 1) * stride + element > v.byteLength - a.byteOffset)
            Fail(where, "reaches past the end of its buffer view");
        // A float accessor at offset 6 is refused, since 6 % 4 is 2. The callers copy with memcpy
        // and so do not depend on the final address being aligned.
        if (a.byteOffset % tinygltf::GetComponentSizeInBytes(uint32_t(componentType)) != 0)
            Fail(where, "is not aligned to its component size");
        return model_.buffers[size_t(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
    }

    // Unpacks a float accessor into a flat list of N values per element, replacing what out held.
    // N must be 2 or 3, as the accessor type is chosen between those two.
    template <int N>
    void Floats(int index, size_t expected, const std::string& place, std::vector<float>& out) const {
        size_t count = 0, stride = 0;
        const int type = N == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
        const unsigned char* p =
            Data(index, TINYGLTF_COMPONENT_TYPE_FLOAT, type, kMaxVertices, place, count, stride);
        // Positions pass kAnyCount and so set the vertex count; other attributes must match it,
        // because they are later read with the same vertex number.
        if (expected != kAnyCount && count != expected)
            Fail(place,
                 "has " + std::to_string(count) + " elements for " + std::to_string(expected) + " vertices");
        out.resize(count * N);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&out[i * N], p + i * stride, sizeof(float) * N);
            for (int k = 0; k < N; ++k)
                if (!std::isfinite(out[i * N + size_t(k)]))
                    Fail(place, "element " + std::to_string(i) + " is not a finite number");
        }
    }

    // Appends to out and leaves the values local to the primitive, which is why they are compared
    // with its own vertex count. The caller shifts them to mesh-wide numbers afterwards.
    void Indices(int index, size_t vertexCount, const std::string& place, std::vector<uint32_t>& out) const {
        // Data makes the same test, but the component type has to be read from the accessor before
        // Data can be called with it.
        if (index < 0 || size_t(index) >= model_.accessors.size())
            Fail(place, "names accessor " + std::to_string(index) + ", which does not exist");
        const int ct = model_.accessors[size_t(index)].componentType;
        if (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            Fail(place, "indices must be unsigned short or unsigned int");
        size_t count = 0, stride = 0;
        const unsigned char* p = Data(index, ct, TINYGLTF_TYPE_SCALAR, kMaxIndices, place, count, stride);
        if (count % 3 != 0) Fail(place, "has " + std::to_string(count) + " indices, not whole triangles");
        const size_t base = out.size();
        out.resize(base + count);
        for (size_t i = 0; i < count; ++i) {
            uint32_t v = 0;
            if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                uint16_t s = 0;
                std::memcpy(&s, p + i * stride, 2);
                v = s;
            } else {
                std::memcpy(&v, p + i * stride, 4);
            }
            if (v >= vertexCount)
                Fail(place, "index " + std::to_string(i) + " is " + std::to_string(v) +
                                ", but the primitive has " + std::to_string(vertexCount) + " vertices");
            out[base + i] = v;
        }
    }

   private:
    static std::string TypeName(int type) {
        switch (type) {
            case TINYGLTF_TYPE_SCALAR:
                return "SCALAR";
            case TINYGLTF_TYPE_VEC2:
                return "VEC2";
            case TINYGLTF_TYPE_VEC3:
                return "VEC3";
            case TINYGLTF_TYPE_VEC4:
                return "VEC4";
            default:
                return std::to_string(type);
        }
    }

    const tinygltf::Model& model_;
    const std::string& file_;
};

// Gives -1 for an absent attribute, so callers test the sign before they use the index.
int Attribute(const std::map<std::string, int>& attributes, const char* name) {
    auto it = attributes.find(name);
    return it == attributes.end() ? -1 : it->second;
}

// Buffer files a mesh may read: `.bin` files at or below its own folder, regular files only, within
// one byte budget for them all. Without a folder every buffer must be embedded.
struct BufferFiles {
    std::filesystem::path folder;
    // What is left for the files still to come: after a buffer of 20 MiB, 44 MiB remain.
    size_t budget = kMaxFileBytes;
};

// Called by tinygltf for each outside buffer; user is the BufferFiles registered with the
// callbacks. On refusal it returns false and puts the reason in err.
bool ReadBufferFile(std::vector<unsigned char>* out, std::string* err, const std::string& name, void* user) {
    auto& files = *static_cast<BufferFiles*>(user);
    auto refuse = [&](const std::string& why) {
        // ReadGltfMesh searches the error text for these opening words to pick out the reason, so
        // the two must change together.
        if (err) *err = "the buffer file \"" + name + "\" " + why;
        return false;
    };
    if (files.folder.empty()) return refuse("is not read (buffers must be embedded)");
    // Tested before the name is joined to the folder, since joining an absolute path with / would
    // discard the folder.
    if (!Content::IsSafeRelative(name)) return refuse("is outside the mesh's folder");
    if (std::filesystem::path(name).extension() != ".bin") return refuse("is not read (only .bin files are)");
    size_t size = 0;
    std::string why;
    const int fd = OpenRegularFile(files.folder / name, files.budget, size, why);
    // A reason that begins with "is " already continues the sentence after the file name; others
    // need the lead-in.
    if (fd < 0) return refuse(why.rfind("is ", 0) == 0 ? why : "cannot be read: " + why);
    out->resize(size);
    size_t done = 0;
    // A single read may return fewer bytes than asked for, so it is repeated. An interrupted call
    // is tried again; end of file or another error leaves done short of size.
    while (done < size) {
        const ssize_t n = ::read(fd, out->data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    // Also catches a file that became shorter after its size was taken. The descriptor is already
    // closed here, and the budget is charged only for a full read.
    if (done != size) return refuse("cannot be read whole");
    files.budget -= size;
    return true;
}
// Every name is tried as given; the reader above decides what may be read and says why not.
bool TryEveryFile(const std::string&, void*) { return true; }
std::string SameName(const std::string& name, void*) { return name; }
bool RefuseWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }
// Images in a mesh file are not used; they are never decoded.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Reporting success lets a mesh file that lists images load; false would fail the whole file.
    return true;
}

// Appends one primitive: its vertices to the shared arrays, its triangles as a new submesh, and
// one delta per vertex to each blend shape. Positions are read first because their count is what
// the other parts are checked against. A throw can leave mesh partly filled, so the caller must
// drop it then.
void ReadPrimitive(const Reader& r, const tinygltf::Primitive& prim, const std::string& place, Mesh& mesh,
                   size_t shapeCount, std::vector<std::string>& notes) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) r.Fail(place, "only triangle primitives are supported");
    const int positions = Attribute(prim.attributes, "POSITION");
    if (positions < 0) r.Fail(place, "has no POSITION attribute");
    std::vector<float> p, uv;
    r.Floats<3>(positions, kAnyCount, place + " POSITION", p);
    // base is the number of vertices already in the mesh, taken before this primitive adds its
    // own.
    const size_t n = p.size() / 3, base = mesh.vertices.size();
    if (base + n > kMaxVertices)
        r.Fail(place, "the mesh has more than " + std::to_string(kMaxVertices) + " vertices");
    const int texcoords = Attribute(prim.attributes, "TEXCOORD_0");
    if (texcoords >= 0)
        r.Floats<2>(texcoords, n, place + " TEXCOORD_0", uv);
    else  // it still loads, but every vertex samples one corner of its texture
        notes.push_back(place +
                        " has no texture coordinates (TEXCOORD_0): its texture cannot be placed on it");
    // A uv is pushed even when the file has none, which keeps both arrays the same length. With
    // coordinates, a v of 0.25 becomes 0.75.
    for (size_t i = 0; i < n; ++i) {
        mesh.vertices.push_back({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
        // glTF counts v from the top of the image; the engine from the bottom.
        mesh.uv.push_back(uv.empty() ? Vector2{} : Vector2{uv[i * 2], 1.0f - uv[i * 2 + 1]});
    }
    std::vector<uint32_t>& tris = mesh.subMeshes.emplace_back();
    if (prim.indices >= 0) {
        r.Indices(prim.indices, n, place + " indices", tris);
        // With 100 vertices already in the mesh, local index 2 becomes 102. The vertex limit
        // tested above keeps the sum well within 32 bits.
        for (uint32_t& i : tris) i += uint32_t(base);
    } else {
        // Without indices, each three vertices in a row form a triangle: 6 vertices at base 100
        // give the indices 100 to 105.
        if (n % 3 != 0) r.Fail(place, "has no indices and a vertex count that is not whole triangles");
        for (size_t i = 0; i < n; ++i) tris.push_back(uint32_t(base + i));
    }
    if (prim.targets.size() != shapeCount)
        r.Fail(place, "has " + std::to_string(prim.targets.size()) + " morph targets, the first primitive " +
                          std::to_string(shapeCount));
    for (size_t t = 0; t < shapeCount; ++t) {
        const std::string tplace = place + " target " + std::to_string(t);
        std::vector<float> d;
        const int deltas = Attribute(prim.targets[t], "POSITION");
        if (deltas >= 0) r.Floats<3>(deltas, n, tplace + " POSITION", d);
        auto& out = mesh.blendShapes[t].deltas;
        // A target without positions still adds a default delta per vertex. Skipping it would
        // shift the deltas of later primitives onto the wrong vertices.
        for (size_t i = 0; i < n; ++i)
            out.push_back(d.empty() ? Vector3{} : Vector3{d[i * 3], d[i * 3 + 1], d[i * 3 + 2]});
    }
}

}  // namespace

// Builds into a local Mesh that is returned only after Validate accepts it, so a failed read never
// hands back a partial one.
Mesh ReadGltfMesh(const std::string& text, const std::string& displayName,
                  const std::filesystem::path& folder) {
    // The length goes to tinygltf as an unsigned int, and the cast below would cut a larger one
    // short.
    if (text.size() > std::numeric_limits<unsigned int>::max())
        throw ContentError(displayName, "", "is too large");
    // tinygltf recurses once per nesting level: deep nesting is refused before it sees the text.
    Content::CheckJsonShape(text, displayName);
    tinygltf::TinyGLTF loader;
    // Passed to the callbacks by address, so it must live until the load is done; its budget
    // shrinks with each buffer read.
    BufferFiles files{folder};
    loader.SetFsCallbacks({TryEveryFile, SameName, ReadBufferFile, RefuseWrite, &files});
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        ok = loader.LoadASCIIFromString(&model, &err, &warn, text.data(), unsigned(text.size()), "");
    } catch (const std::exception& e) {
        // ok is still false here, so an exception from the parser ends as a ContentError naming
        // the file, like any other failed parse.
        err = e.what();
    }
    if (!ok) {
        // A refused buffer file: our own reason, without tinygltf's wrapping around it.
        if (const size_t at = err.find("the buffer file \""); at != std::string::npos)
            throw ContentError(displayName, "buffers", err.substr(at, err.find('\n', at) - at));
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        throw ContentError(displayName, "",
                           "is not a readable glTF 2.0 file: " + (err.empty() ? "unknown" : err));
    }
    if (model.meshes.empty()) throw ContentError(displayName, "meshes", "the file holds no mesh");
    // Further meshes in the file are ignored without a message.
    const tinygltf::Mesh& m = model.meshes.front();
    Reader r(model, displayName);
    if (m.primitives.empty()) r.Fail("meshes[0]", "the mesh has no primitives");
    if (m.primitives.size() > kMaxPrimitives)
        r.Fail("meshes[0]", "has " + std::to_string(m.primitives.size()) + " primitives");
    // The first primitive sets the number of blend shapes for the whole mesh; ReadPrimitive
    // refuses a later one that differs.
    const size_t shapeCount = m.primitives.front().targets.size();
    if (shapeCount > kMaxBlendShapes)
        r.Fail("meshes[0]", "has " + std::to_string(shapeCount) + " morph targets, more than " +
                                std::to_string(kMaxBlendShapes));

    Mesh mesh;
    mesh.name = m.name;
    mesh.blendShapes.resize(shapeCount);
    // Value::Get asserts on anything but an object: a file without extras, or with extras of another kind,
    // simply has no names.
    static const tinygltf::Value kNone;
    const tinygltf::Value& names = m.extras.IsObject() ? m.extras.Get("targetNames") : kNone;
    for (size_t t = 0; t < shapeCount; ++t) {
        // The list may be shorter than the targets or hold other kinds of value; an unnamed third
        // shape becomes "shape2". The reference keeps the temporary Value alive until the end of
        // the loop body.
        const tinygltf::Value& n =
            names.IsArray() && int(t) < int(names.ArrayLen()) ? names.Get(int(t)) : tinygltf::Value();
        mesh.blendShapes[t].name = n.IsString() ? n.Get<std::string>() : "shape" + std::to_string(t);
    }
    // Weights are optional in the file; without them these zeros remain.
    mesh.defaultBlendShapeWeights.assign(shapeCount, 0.0f);
    if (!m.weights.empty() && m.weights.size() != shapeCount)
        r.Fail("meshes[0].weights", "has " + std::to_string(m.weights.size()) + " weights for " +
                                        std::to_string(shapeCount) + " morph targets");
    for (size_t t = 0; t < m.weights.size(); ++t) {
        if (!std::isfinite(m.weights[t])) r.Fail("meshes[0].weights", "holds a weight that is not a number");
        // Stored as percent: a weight of 0.25 becomes 25.
        mesh.defaultBlendShapeWeights[t] = float(m.weights[t] * 100.0);
    }
    // Kept until Validate has passed, so a refused mesh reports its error without these notes.
    std::vector<std::string> notes;
    size_t indices = 0;
    for (size_t i = 0; i < m.primitives.size(); ++i) {
        ReadPrimitive(r, m.primitives[i], "meshes[0].primitives[" + std::to_string(i) + "]", mesh, shapeCount,
                      notes);
        // Data limits each accessor alone, while this limits their sum. Testing after each
        // primitive stops the growth at most one primitive past the limit.
        indices += mesh.subMeshes.back().size();
        if (indices > kMaxIndices)
            r.Fail("meshes[0]", "has more than " + std::to_string(kMaxIndices) + " indices");
    }
    if (std::string problem = mesh.Validate(); !problem.empty()) r.Fail("meshes[0]", problem);
    for (const std::string& note : notes) Log::Error(displayName + ": mesh \"" + m.name + "\" at " + note);
    return mesh;
}

Mesh ReadGltfMeshFile(const std::filesystem::path& file, const std::string& displayName) {
    std::string text, why;
    if (!ReadRegularFile(file, kMaxFileBytes, text, why))
        throw ContentError(displayName, "", "cannot be read: " + why);
    // A bare file name has an empty parent path, and an empty folder would forbid outside buffers;
    // "." lets the files beside the mesh be read.
    return ReadGltfMesh(text, displayName, file.parent_path().empty() ? "." : file.parent_path());
}

}  // namespace plumage
