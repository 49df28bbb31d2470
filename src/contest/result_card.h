#pragma once
#include <string>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class CanvasGroup;
class GameObject;
class Text;

// What went into the look, as the effort counter counted it.
struct EffortSummary {
    int counter = 0;  // GlobalVariables::itemsUsed: what decides the place
    int makeUp = 0;   // kinds of make-up
    int dress = 0, pants = 0, skirt = 0, shirt = 0, shoes = 0;
    int hair = 0;
    bool stylist = false;
    // Whether a hairstyle would still count (none is set); the hair salon counts only the first.
    bool hairCanCount = true;
    // The tally adds up to the counter; otherwise only the counter's number can be explained.
    bool known = true;

    int garments() const { return dress + pants + skirt + shirt + shoes; }
    // The shared state now.
    static EffortSummary Current();
};

// The contest card's words: what was used, and what would win a better place.
std::string ExplainResult(const EffortSummary& effort, int place);

// The card under the result message: fades in with the message and goes with it.
class ResultCard : public Behaviour {
   public:
    static constexpr const char* kTypeName = "ResultCard";
    static void Describe(Fields<ResultCard>& f);

    Ref<Text> text;
    Ref<GameObject> message;  // the result message: the card leaves when it closes
    float fadeSeconds = 0.3f;

    void Show(int place);
    // The card of the active scene, or null.
    static ResultCard* OfScene();

    void Update() override;

   private:
    float shown_ = -1;  // seconds since Show; negative while hidden
};

}  // namespace plumage
