#pragma once
#include "ads/simulated_ad_network.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// The simulated network's drawing and clock, on a surviving object of its own
// (template "ads/AdOverlay"): children "Banner", "FullScreen" with
// "FullScreen/Card/Header/Text", "FullScreen/Card/Countdown" and "FullScreen/Card/Close".
// Its fields are the network's settings as the content sets them.
class SimulatedAdOverlay : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SimulatedAdOverlay";
    static void Describe(Fields<SimulatedAdOverlay>& f);

    float fillRate = 1;
    float latency = 0.5f;
    bool answers = true;
    float rewardedLength = 5;
    float interstitialLength = 3;
    bool internet = true;

    SimulatedAdNetwork* network = nullptr;  // set by the network that made this overlay

    SimulatedAdNetwork::Settings ContentSettings() const;
    void Update() override;
    // Bound to the close button and to the ad's body.
    void Close();
    void Click();

   private:
    void Draw();
};

}  // namespace plumage
