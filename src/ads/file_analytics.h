#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "ads/analytics_sdk.h"

namespace plumage {

// The built-in analytics: one JSON object per event, appended to analytics.jsonl in the
// data folder, and kept in memory for the automation driver's dump.
class FileAnalytics : public AnalyticsSdk {
   public:
    // No file until one is set: events are only kept in memory.
    void SetFile(const std::filesystem::path& file) { file_ = file; }

    // Its dependencies are this file; the answer comes at once.
    void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) override;
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void LogEvent(const std::string& name) override;

    // Event names logged since the previous call.
    std::vector<std::string> TakeUnread();
    const std::vector<std::string>& events() const { return events_; }

   private:
    std::filesystem::path file_;
    bool enabled_ = false;
    bool reportedWriteError_ = false;
    std::vector<std::string> events_;
    size_t unread_ = 0;
};

}  // namespace plumage
