#pragma once
#include <functional>
#include <string>

namespace plumage {

// The analytics SDK as the game uses it.
class AnalyticsSdk {
   public:
    virtual ~AnalyticsSdk() = default;
    // Checks the SDK's dependencies; `done` receives the status ("available" when usable).
    // The continuation may run on another thread and must not touch game state: it posts its work
    // to the frame loop (FrameLoop::Post).
    virtual void CheckAndFixDependenciesAsync(std::function<void(std::string status)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

}  // namespace plumage
