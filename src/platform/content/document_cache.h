#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/json.h"

namespace plumage {

// Parsed content files, kept for the run: loading a scene again builds it from the parsed document instead
// of reading and parsing the file. A file changed on disk since (other time or size) is read again. Safe to
// use from a background load.
class DocumentCache {
   public:
    // Like Content::ReadJson; a failed read or parse is not kept, so the next call reports it again.
    static std::shared_ptr<const Json> Read(const std::filesystem::path& file,
                                            const std::string& displayName);
    static void Clear();
    // Files read and parsed, for measurements and tests.
    static size_t parses();
};

}  // namespace plumage
