#include "platform/content/content.h"

#include <fstream>
#include <sstream>

#include "platform/content/content_error.h"

namespace plumage {
namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = "content";
    return root;
}
}  // namespace

void Content::SetRoot(const std::filesystem::path& root) { RootPath() = root; }
const std::filesystem::path& Content::Root() { return RootPath(); }

bool Content::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative[0] == '/' || relative.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(relative)};
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::filesystem::path Content::PathOf(std::string_view relative) {
    return RootPath() / std::string(relative);
}

Json Content::ParseJson(const std::string& text, const std::string& displayName) {
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column a person can find.
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        auto pos = what.find("syntax error");
        if (pos != std::string::npos) what = what.substr(pos);
        throw ContentError(displayName, "line " + std::to_string(line) + ", column " + std::to_string(col),
                           "not valid JSON: " + what);
    }
}

Json Content::ReadJson(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "cannot be read (missing file " + file.string() + ")");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), displayName);
}

}  // namespace plumage
