#include "ads/file_analytics.h"

#include <fstream>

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
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    out.flush();
    if (!out && !reportedWriteError_) {
        reportedWriteError_ = true;
        Log::Error("Analytics: cannot append to " + file_.string());
    }
}

std::vector<std::string> FileAnalytics::TakeUnread() {
    std::vector<std::string> out(events_.begin() + static_cast<std::ptrdiff_t>(unread_), events_.end());
    unread_ = events_.size();
    return out;
}

}  // namespace plumage
