#pragma once
#include "platform/object/component.h"
#include "platform/object/routine.h"

namespace plumage {

template <typename T>
class Fields;
class Text;

// A coin display: a label that registers with the balance when its scene starts and
// counts to every new balance.
class CurrencyHolder : public Behaviour {
   public:
    static constexpr const char* kTypeName = "CurrencyHolder";
    static void Describe(Fields<CurrencyHolder>& f);

    Ref<Text> text;  // the Text on this object when not set

    void Start() override;
    // Starts the fill animation towards the balance.
    void UpdateHolder();
    void UpdateWithFill();
    // Shows the balance at once.
    void UpdateWithoutFill();

   private:
    Routine FillHolder();
};

}  // namespace plumage
