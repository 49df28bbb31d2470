#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Shows an interstitial from an interface element, without pacing.
class showinter : public Behaviour {
   public:
    static constexpr const char* kTypeName = "showinter";
    static void Describe(Fields<showinter>& f);

    void showads();
};

}  // namespace plumage
