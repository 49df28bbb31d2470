#pragma once
#include <filesystem>
#include <string>

#include "platform/content/type_info.h"

namespace plumage {

// Where the game's content lives and how its JSON files are read.
class Content {
   public:
    // Content files are small; a larger one is refused before it is read.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    // Brackets nested deeper than this are refused before parsing (objects use two per level).
    static constexpr int kMaxJsonDepth = 1024;
    // Content objects have a few dozen keys; each key is looked up among the ones before it.
    static constexpr size_t kMaxObjectMembers = 10000;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // content/<relative>; no check that it exists.
    static std::filesystem::path PathOf(std::string_view relative);
    // Reads a JSON file (comments allowed). Throws ContentError naming the file,
    // the line and column, and the problem.
    static Json ReadJson(const std::filesystem::path& file, const std::string& displayName);
    static Json ParseJson(const std::string& text, const std::string& displayName);
    // The shape checks ParseJson makes before parsing (nesting, members per object), for JSON that
    // another parser reads: throws ContentError naming the file, the line and column.
    static void CheckJsonShape(const std::string& text, const std::string& displayName);
    // A content-relative name must stay inside the content folder.
    static bool IsSafeRelative(std::string_view relative);
};

}  // namespace plumage
