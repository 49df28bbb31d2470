#pragma once
#include <string>
#include <vector>

#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// One record of the back-key table: what the back key does on the scene `current`.
struct SceneTransition {
    static constexpr const char* kTypeName = "SceneTransition";
    static void Describe(Fields<SceneTransition>& f);

    std::string current;
    std::string previous;  // where back leads, unless `exit`
    bool areYouSurePopUp = false;
    bool exit = false;
    bool checkForOpenPopUps = false;  // carried in the content; nothing depends on it
};

// The back key and every on-screen back button, for the whole run (on the services tree). The table
// `sceneOrder` is content; it is checked once when the handler starts: a record that leads nowhere is
// named in the log and its back does nothing, and so is a scene of the game without a record.
class EscapeButtonManager : public Behaviour {
   public:
    static constexpr const char* kTypeName = "EscapeButtonManager";
    static void Describe(Fields<EscapeButtonManager>& f);

    static EscapeButtonManager* Instance() { return instance_.get(); }

    std::vector<SceneTransition> sceneOrder;
    Ref<GameObject> canvas;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The back action for the shown scene. Ignored while a scene change is under way.
    void Escape();

    // The problems the check at start found, one line each (tests, dumps).
    const std::vector<std::string>& tableProblems() const { return problems_; }
    // Checks the table against the game's scenes; returns the problems and marks the bad records.
    std::vector<std::string> CheckTable();

    static void ResetShared() { instance_ = nullptr; }

   private:
    const SceneTransition* RecordFor(const std::string& scene, size_t* index) const;

    std::vector<bool> unusable_;
    std::vector<std::string> problems_;
    bool checked_ = false;
    inline static Ref<EscapeButtonManager> instance_;
};

}  // namespace plumage
