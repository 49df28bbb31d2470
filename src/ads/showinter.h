#pragma once
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Shows an interstitial from an interface element, without pacing.
class showinter : public Behaviour {
   public:
    const char* TypeName() const override { return "showinter"; }
    static void Describe(Fields<showinter>& f);

    void showads();
};

}  // namespace plumage
