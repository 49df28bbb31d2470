#include "platform/content/content.h"

#include <vector>

#include "platform/base/file_read.h"
#include "platform/content/content_error.h"

namespace plumage {
namespace {
// "line L, column C" of a byte offset.
std::string PlaceOf(const std::string& text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Finds where the text nests deeper than the limit, or where an object gets more members than the
// limit, outside strings and comments, so a hostile file is refused before anything is built from it
// (ordered objects look keys up one by one). npos when the shape is fine.
size_t BadShapeAt(const std::string& text, std::string& problem) {
    std::vector<std::pair<bool, size_t>> open;  // per level: an object?, its commas so far
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            open.emplace_back(c == '{', 0);
            if (open.size() > size_t(Content::kMaxJsonDepth)) {
                problem = "nested deeper than " + std::to_string(Content::kMaxJsonDepth) + " levels";
                return i;
            }
        } else if (c == ']' || c == '}') {
            if (!open.empty()) open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().first &&
                   ++open.back().second >= Content::kMaxObjectMembers) {
            problem = "an object with more than " + std::to_string(Content::kMaxObjectMembers) + " members";
            return i;
        }
    }
    return std::string::npos;
}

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

void Content::CheckJsonShape(const std::string& text, const std::string& displayName) {
    std::string problem;
    if (size_t at = BadShapeAt(text, problem); at != std::string::npos)
        throw ContentError(displayName, PlaceOf(text, at), problem);
}

Json Content::ParseJson(const std::string& text, const std::string& displayName) {
    CheckJsonShape(text, displayName);
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        auto pos = what.find("syntax error");
        if (pos != std::string::npos) what = what.substr(pos);
        // e.byte counts from 1 and points just past the offending character.
        throw ContentError(displayName, PlaceOf(text, e.byte > 0 ? e.byte - 1 : 0),
                           "not valid JSON: " + what);
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e400") and the like: place it at the text quoted.
        std::string what = e.what();
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        std::string place;
        auto open = what.find('\'');
        auto end = open == std::string::npos ? open : what.find('\'', open + 1);
        if (end != std::string::npos) {
            size_t at = text.find(what.substr(open + 1, end - open - 1));
            if (at != std::string::npos) place = PlaceOf(text, at);
        }
        throw ContentError(displayName, place, "not valid JSON: " + what);
    }
}

Json Content::ReadJson(const std::filesystem::path& file, const std::string& displayName) {
    std::string text, error;
    if (!ReadRegularFile(file, kMaxFileBytes, text, error))
        throw ContentError(displayName, "", "cannot be read: " + error + " (" + file.string() + ")");
    return ParseJson(text, displayName);
}

}  // namespace plumage
