/*
 * Keeps parsed JSON documents by file path and hands them out as shared read-only pointers. Read
 * compares the file's current stamp with the stored one and parses again on a mismatch. One mutex
 * guards the map and the parse count, but is not held while a file is read.
 */
#include "platform/content/document_cache.h"

#include <map>
#include <mutex>
#include <system_error>

#include "platform/content/content.h"

namespace plumage {
namespace {

struct Stamp {
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
};

struct Cached {
    Stamp stamp;
    std::shared_ptr<const Json> doc;
};

struct DocumentCacheState {
    std::mutex mutex;
    std::map<std::filesystem::path, Cached> docs;
    size_t parses = 0;
};

DocumentCacheState& Documents() {
    static DocumentCacheState s;
    return s;
}

// A file that cannot be looked at gets no stamp and is never served from the cache.
bool StampOf(const std::filesystem::path& file, Stamp& out) {
    std::error_code e1, e2;
    out.time = std::filesystem::last_write_time(file, e1);
    out.size = std::filesystem::file_size(file, e2);
    return !e1 && !e2;
}

}  // namespace

std::shared_ptr<const Json> DocumentCache::Read(const std::filesystem::path& file,
                                                const std::string& displayName) {
    DocumentCacheState& s = Documents();
    Stamp stamp;
    // Taken before reading: if the file changes in between, the new text is stored under the old
    // stamp and the next call reads it again.
    const bool known = StampOf(file, stamp);
    if (known) {
        std::lock_guard lock(s.mutex);
        if (auto it = s.docs.find(file); it != s.docs.end() && it->second.stamp == stamp)
            return it->second.doc;
    }
    // Parsed without the lock, so two threads may both parse one file; the later result is kept
    // and both are counted.
    auto doc = std::make_shared<const Json>(Content::ReadJson(file, displayName));  // throws on bad content
    std::lock_guard lock(s.mutex);
    ++s.parses;
    if (known)
        s.docs[file] = {stamp, doc};
    else
        s.docs.erase(file);
    return doc;
}

// Documents already handed out live on with their holders, and the parse count is kept.
void DocumentCache::Clear() {
    std::lock_guard lock(Documents().mutex);
    Documents().docs.clear();
}

size_t DocumentCache::parses() {
    std::lock_guard lock(Documents().mutex);
    return Documents().parses;
}

}  // namespace plumage
