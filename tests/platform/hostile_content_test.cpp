// Content files written to break the loader: each must end in a message naming the file, the
// place and the problem, never in a crash, a hang or an exhausted machine.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "content_dir.h"

namespace plumage {

// Declared here and not in the testing namespace, because a specialisation of Codec has to stand
// in a namespace that encloses the template.
struct Exploding {};

// A field whose reading fails with something other than a ContentError, as a library call might.
template <>
struct Codec<Exploding> {
    static void Read(Exploding&, const Json&, ReadContext&) { throw std::length_error("vector too long"); }
    static Json Write(const Exploding&) { return nullptr; }
};

namespace testing {
namespace {

// A component with a field for each way a value can be refused. `value` and `scale` are limited
// only by their types, `count` and `size` also by stated bounds, and reading `boom` throws.
class Fragile : public Behaviour {
   public:
    static constexpr const char* kTypeName = "Fragile";
    static void Describe(Fields<Fragile>& f) {
        f.Field("value", &Fragile::value);
        f.Field("scale", &Fragile::scale);
        f.Field("boom", &Fragile::boom);
        f.Field("count", &Fragile::count, 0, 1000);
        f.Field("size", &Fragile::size, -1024.0f, 1024.0f);
    }
    int value = 0;
    int count = 0;
    float size = 0;
    float scale = 1;
    Exploding boom;
};

class HostileContent : public ContentDirTest {
   protected:
    void SetUp() override {
        ContentDirTest::SetUp();
        // Scene files name the component by its type name, so it has to be registered before a
        // scene that uses it is loaded.
        TypeRegistry::Instance().Component<Fragile>();
    }
    // Loads scene NAME and returns the error message, or "" when it loaded.
    static std::string LoadError(const std::string& name) {
        // Only SceneLoadError is caught. Any other exception would escape and fail the test, so
        // the std::length_error thrown for `boom` has to arrive here already turned into a load
        // error.
        try {
            Scenes::Load(name);
            return "";
        } catch (const SceneLoadError& e) {
            return e.what();
        }
    }
};

// {"children": [{"children": [ ... ]}]} nested `levels` objects deep, `inner` at the bottom.
std::string Nested(int levels, const std::string& inner = "") {
    // Nested(2, "X") gives {"name": "N", "children": [{"name": "N", "children": [X]}]}. It is
    // built with loops, so 100,000 levels cost the test itself no stack. With `inner` left empty,
    // the deepest object has an empty list of children.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    s += inner;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

TEST_F(HostileContent, RefusedWithFilePlaceAndProblem) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        std::vector<std::string> expected;  // every part must be in the message
    };
    // Templates T0..T20, each using the one before twice: 2^21 objects if nothing stopped it.
    std::map<std::string, std::string> doubling = {{"templates/T0.json", R"({"name": "Leaf"})"}};
    // Each template makes one object plus two copies of the one before: T0 makes 1, T1 3, T2 7,
    // and T20 2,097,151. The files stay tiny while the result grows, so a limit on file size could
    // not catch this.
    for (int i = 1; i <= 20; ++i)
        doubling["templates/T" + std::to_string(i) + ".json"] =
            R"({"name": "T", "children": [{"template": "T)" + std::to_string(i - 1) +
            R"("}, {"template": "T)" + std::to_string(i - 1) + R"("}]})";
    doubling["scenes/S.json"] = R"({"roots": [{"template": "T20"}]})";
    // A template 200 levels deep used 60 levels down: deep only together.
    std::map<std::string, std::string> tall = {
        {"templates/Tall.json", Nested(200)},
        {"templates/Tower.json", R"({"name": "Top", "children": [{"template": "Tall"}]})"},
        {"scenes/S.json",
         R"({"roots": [{"template": "Tower"}, )" + Nested(60, R"({"template": "Tower"})") + "]}"}};
    // The text is valid JSON and its roots are an empty list, so the number of keys is all there
    // is to refuse.
    std::string keys = R"({"roots": [], "names": {)";
    for (int i = 0; i < 200000; ++i) keys += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\": 0";
    keys += "}}";
    // One object over the limit of 50,000. Indexes count from 0, so the first one refused is
    // roots[50000], as the case expects.
    std::string wide = R"({"roots": [)";
    for (int i = 0; i < 50001; ++i) wide += std::string(i ? "," : "") + "{}";
    wide += "]}";

    const std::vector<Case> cases = {
        {"a template that uses itself",
         {{"templates/Loop.json", R"({"name": "L", "children": [{"template": "Loop"}]})"},
          {"scenes/S.json", R"({"roots": [{"template": "Loop"}]})"}},
         {"scenes/S.json", "templates/Loop.json", "cycle: Loop -> Loop", "children[0].template"}},
        {"two templates that use each other",
         {{"templates/A.json", R"({"name": "A", "children": [{"template": "B"}]})"},
          {"templates/B.json", R"({"name": "B", "children": [{"template": "A"}]})"},
          {"scenes/S.json", R"({"roots": [{}, {"template": "A"}]})"}},
         {"scenes/S.json", "roots[1].template", "cycle: A -> B -> A"}},
        {"objects 300 deep",
         {{"scenes/S.json", R"({"roots": [)" + Nested(300) + "]}"}},
         {"scenes/S.json", "nest deeper than 256 levels", "children[0].children[0]"}},
        {"brackets 100,000 deep",
         {{"scenes/S.json", R"({"roots": [)" + Nested(100000) + "]}"}},
         {"scenes/S.json", "line 1, column", "nested deeper than 1024 levels"}},
        {"templates deep only together",
         tall,
         {"scenes/S.json", "roots[1].children[0]", "template \"Tower\" (201 levels)",
          "nest deeper than 256"}},
        {"a template doubling 21 times", doubling, {"scenes/S.json", "more than 50000 objects"}},
        {"a scene of 50,001 objects",
         {{"scenes/S.json", wide}},
         {"scenes/S.json", "roots[50000]", "more than 50000"}},
        {"a number too large for a double",
         {{"scenes/S.json",
           "{\"roots\": [{\"components\": [\n {\"type\": \"Fragile\", \"scale\": 1e400}]}]}"}},
         {"scenes/S.json", "line 2, column 31", "number overflow", "1e400"}},
        {"a float field past float's range",
         {{"scenes/S.json", R"({"roots": [{"components": [{"type": "Fragile", "scale": 1e39}]}]})"}},
         {"scenes/S.json", "roots[0].components[0].scale", "out of range"}},
        {"a whole number past long long",
         {{"scenes/S.json",
           R"({"roots": [{"components": [{"type": "Fragile", "value": 18446744073709551615}]}]})"}},
         {"scenes/S.json", "roots[0].components[0].value", "out of range"}},
        {"a position that is not finite",
         {{"scenes/S.json", R"({"roots": [{"transform": {"position": [1e39, 0, 0]}}]})"}},
         {"scenes/S.json", "roots[0].transform.position", "finite"}},
        {"a whole number past its field's bounds",
         {{"scenes/S.json", R"({"roots": [{"components": [{"type": "Fragile", "count": 2147483647}]}]})"}},
         {"scenes/S.json", "roots[0].components[0].count", "2147483647 is outside 0..1000"}},
        {"a number past its field's bounds",
         {{"scenes/S.json", R"({"roots": [{"components": [{"type": "Fragile", "size": 3e38}]}]})"}},
         {"scenes/S.json", "roots[0].components[0].size", "3e+38 is outside -1024..1024"}},
        {"an error that is not the loader's own",
         {{"scenes/S.json", R"({"roots": [{"name": "X", "components": [{"type": "Fragile", "boom": 1}]}]})"}},
         {"scenes/S.json", "roots[0].components[0].boom", "vector too long"}},
        {"an object of 200,000 keys",
         {{"scenes/S.json", keys}},
         {"scenes/S.json", "line 1, column", "an object with more than 10000 members"}},
        {"a file past the size limit",
         {{"scenes/S.json", R"({"roots": []})" + std::string(Content::kMaxFileBytes, ' ')}},
         {"scenes/S.json", "more than the 4 MB"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the scene name S, so files from the case before must be gone.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        // Emptying the folder does not touch templates already held in memory; these are dropped
        // separately.
        Templates::Clear();
        for (const auto& [rel, text] : c.files) Write(rel, text);
        const std::string error = LoadError("S");
        // An empty message means the scene loaded. The assertion then ends the whole test, so
        // later cases do not run.
        ASSERT_FALSE(error.empty()) << "loaded";
        // The parts are looked for one by one, so neither their order nor the wording between them
        // is fixed here.
        for (const std::string& part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST_F(HostileContent, OnlyRegularFilesAreRead) {
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does.
    ASSERT_EQ(::mkfifo((dir / "scenes/Fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "scenes/Folder.json");
    // Writing a file below it makes "Dir.json" a folder.
    Write("templates/Dir.json/x", "");
    // The scene file itself is in order; the refusal has to come from the template it uses and
    // name that template's file.
    Write("scenes/UsesDir.json", R"({"roots": [{"template": "Dir"}]})");
    // Without the check each of these blocks on the pipe or reads a folder as empty text.
    EXPECT_NE(LoadError("Fifo").find("scenes/Fifo.json: cannot be read: is a pipe"), std::string::npos);
    EXPECT_NE(LoadError("Folder").find("scenes/Folder.json: cannot be read: is a folder"), std::string::npos);
    EXPECT_NE(LoadError("UsesDir").find("templates/Dir.json: cannot be read: is a folder"),
              std::string::npos);
    // A name longer than the file system allows is simply not a scene.
    EXPECT_NE(LoadError(std::string(5000, 'x')).find("not among the game's scenes"), std::string::npos);
}

TEST_F(HostileContent, LimitsLeaveRoomForRealContent) {
    // 250 levels and a template used many times stay within the bounds.
    Write("templates/Row.json", R"({"name": "Row", "children": [{}, {}, {}, {}]})");
    // A single root 250 levels deep, just under the limit of 256.
    std::string roots = R"({"roots": [)" + Nested(250);
    // Each Row is 5 objects, itself and four children, so 1,000 of them with the 250 nested ones
    // make 5,250, well under 50,000.
    for (int i = 0; i < 1000; ++i) roots += R"(, {"template": "Row"})";
    Write("scenes/Big.json", roots + "]}");
    EXPECT_EQ(LoadError("Big"), "");
    Frames(1);
    // Counts top-level objects only: the nested one and the 1,000 rows.
    EXPECT_EQ(World::Instance().activeScene().roots().size(), 1001u);
}

}  // namespace
}  // namespace testing
}  // namespace plumage
