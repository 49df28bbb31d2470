#include "platform/content/content.h"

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

// Finds the first bracket that nests deeper than the limit, outside strings and comments, so a
// hostile file is refused before anything is built from it. npos when the nesting is fine.
size_t TooDeepAt(const std::string& text, int limit) {
    int depth = 0;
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
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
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

Json Content::ParseJson(const std::string& text, const std::string& displayName) {
    if (size_t at = TooDeepAt(text, kMaxJsonDepth); at != std::string::npos)
        throw ContentError(displayName, PlaceOf(text, at),
                           "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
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
