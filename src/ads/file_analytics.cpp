/*
 * Records event names in memory and, once a file is set, appends each as a JSON line. Collection
 * starts disabled, and events logged while it is off are dropped, not held back. TakeUnread hands
 * out the memory list piecewise through a moving index.
 */
#include "ads/file_analytics.h"

#include "platform/base/file_write.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/json.h"

namespace plumage {

void FileAnalytics::CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) {
    if (done) done("available");
}

void FileAnalytics::LogEvent(const std::string& name) {
    if (!enabled_) return;
    events_.push_back(name);
    if (file_.empty()) return;
    Json line = Json::object();
    line["event"] = name;
    line["t"] = Time::time;
    // Never blocks on a pipe put in its place.
    std::string error;
    // A failed append is reported once per object, so a bad path does not fill the log; later
    // events still try the file.
    if (!AppendRegularFile(file_, line.dump() + '\n', error) && !reportedWriteError_) {
        reportedWriteError_ = true;
        Log::Error("Analytics: cannot append to " + file_.string() + ": " + error);
    }
}

std::vector<std::string> FileAnalytics::TakeUnread() {
    // The list is never trimmed, so the index stays valid: with 5 events and unread_ at 3, this
    // copies the last 2.
    std::vector<std::string> out(events_.begin() + static_cast<std::ptrdiff_t>(unread_), events_.end());
    unread_ = events_.size();
    return out;
}

}  // namespace plumage
