#pragma once
#include <functional>
#include <string>

#include "platform/base/color.h"

namespace plumage {

// Where the banner sits on the screen.
enum class BannerPosition : int32_t {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// What a full-screen unit reports. Every event arrives on the frame loop's thread;
// an unset handler ignores its event.
struct AdUnitEvents {
    std::function<void()> loaded;
    std::function<void()> loadFailed;
    std::function<void()> displayed;
    std::function<void()> clicked;
    std::function<void()> hidden;
    std::function<void()> displayFailed;
    std::function<void()> rewardReceived;  // rewarded unit only
};

enum class AdUnitKind { Interstitial, Rewarded };

// The ad-mediation SDK as the game uses it.
class AdNetwork {
   public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialize(std::function<void()> initialized) = 0;

    virtual void CreateBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& unitId, Color color) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;

    // Replaces the handlers of that unit.
    virtual void SetEvents(AdUnitKind kind, AdUnitEvents events) = 0;
    virtual void Load(AdUnitKind kind, const std::string& unitId) = 0;
    virtual bool IsReady(AdUnitKind kind, const std::string& unitId) const = 0;
    virtual void Show(AdUnitKind kind, const std::string& unitId) = 0;

    // Whether the device reports an internet connection.
    virtual bool InternetReachable() const = 0;
};

}  // namespace plumage
