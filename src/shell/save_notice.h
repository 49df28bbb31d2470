#pragma once
#include <string>

#include "platform/object/component.h"
#include "platform/object/ref.h"

namespace plumage {

template <typename T>
class Fields;
class Text;

// Tells the player, once per run, that the saved game was damaged and where the damaged copy was
// kept: shows `panel` with `message` filled in until Dismiss().
class SaveDamageNotice : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SaveDamageNotice";
    static void Describe(Fields<SaveDamageNotice>& f);

    Ref<GameObject> panel;
    Ref<Text> message;

    void Start() override;
    void Dismiss();

    // The words shown for a copy kept at `copy` (`carried`: its entries went into the fresh file).
    static std::string MessageFor(const std::string& copy, bool carried = false);
};

// A small banner over every scene while the game cannot save: shows `banner` with `message` saying
// so, and hides it once a save has worked again (saving is retried all the while).
class SaveProblemBanner : public Behaviour {
   public:
    static constexpr const char* kTypeName = "SaveProblemBanner";
    static void Describe(Fields<SaveProblemBanner>& f);

    Ref<GameObject> banner;
    Ref<Text> message;

    void Update() override;

    static std::string MessageFor(const std::string& problem);
};

}  // namespace plumage
