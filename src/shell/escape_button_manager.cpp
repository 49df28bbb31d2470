/*
 * Turns the back key, or a call of the Escape operation, into the step that the content table
 * gives for the active scene: quit, load another scene, or ask first. CheckTable goes through the
 * table, collects the problems as text and marks in unusable_ the records that cannot be followed.
 * Escape looks up the record by scene name and consults that mark by index, so it runs the check
 * itself if Start has not done so yet. One instance serves all scenes and is kept across scene
 * loads.
 */
#include "shell/escape_button_manager.h"

#include <filesystem>
#include <set>

#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/content/object_loader.h"
#include "platform/content/scenes.h"
#include "platform/input/input.h"
#include "platform/object/world.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

// The scene names of the game: the files of its scenes folder.
std::vector<std::string> GameScenes() {
    std::vector<std::string> names;
    // Any name would do here, as only the folder part of the path is kept.
    const std::filesystem::path dir = ObjectLoader::ScenePath("x").parent_path();
    // With the error code, a folder that is missing or cannot be read ends the loop instead of
    // throwing; CheckTable then reports fewer scenes without a record.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    return names;
}

}  // namespace

void SceneTransition::Describe(Fields<SceneTransition>& f) {
    f.Field("current", &SceneTransition::current);
    f.Field("previous", &SceneTransition::previous);
    f.Field("areYouSurePopUp", &SceneTransition::areYouSurePopUp);
    f.Field("exit", &SceneTransition::exit);
    f.Field("checkForOpenPopUps", &SceneTransition::checkForOpenPopUps);
}

void EscapeButtonManager::Describe(Fields<EscapeButtonManager>& f) {
    f.Field("sceneOrder", &EscapeButtonManager::sceneOrder);
    f.Operation("Escape", &EscapeButtonManager::Escape);
}

void EscapeButtonManager::Awake() {
    if (instance_ && instance_.get() != this) return;  // the services tree removes a second copy
    instance_ = this;
    DontDestroyOnLoad(&gameObject());
}

void EscapeButtonManager::Start() {
    if (checked_) return;
    for (const std::string& p : CheckTable()) Log::Error("EscapeButtonManager: " + p);
}

// Rebuilds both lists from nothing, so it can be called again. After a change to sceneOrder it has
// to be, because unusable_ matches the records by index.
std::vector<std::string> EscapeButtonManager::CheckTable() {
    checked_ = true;
    problems_.clear();
    unusable_.assign(sceneOrder.size(), false);
    std::set<std::string> seen;
    for (size_t i = 0; i < sceneOrder.size(); ++i) {
        const SceneTransition& r = sceneOrder[i];
        const std::string where = "sceneOrder[" + std::to_string(i) + "] (\"" + r.current + "\")";
        if (!Scenes::Exists(r.current)) {
            problems_.push_back(where + " names no scene of the game");
            unusable_[i] = true;
        } else if (!seen.insert(r.current).second) {
            // Reported but not marked unusable: RecordFor stops at the first match, so if records
            // 0 and 3 name the same scene, record 0 acts and record 3 is never reached.
            problems_.push_back(where + " repeats a scene; only the first record counts");
        }
        // An exit record leads to no scene, so its `previous` may hold anything.
        if (!r.exit && !Scenes::Exists(r.previous)) {
            problems_.push_back(where + " goes back to \"" + r.previous +
                                "\", which is no scene of the game; its back key does nothing");
            unusable_[i] = true;
        }
    }
    for (const std::string& scene : GameScenes())
        if (!seen.count(scene))
            problems_.push_back("the scene \"" + scene + "\" has no record; its back key does nothing");
    return problems_;
}

void EscapeButtonManager::Update() {
    if (!Input::backPressed()) return;
    Log::Write("SISTEMSKI BACK PRITISNUT");
    Escape();
}

// The pointer leads into sceneOrder and holds only while that vector is unchanged. When no record
// matches, the result is null and `index` is left as it was.
const SceneTransition* EscapeButtonManager::RecordFor(const std::string& scene, size_t* index) const {
    for (size_t i = 0; i < sceneOrder.size(); ++i)
        if (sceneOrder[i].current == scene) {
            *index = i;
            return &sceneOrder[i];
        }
    return nullptr;
}

void EscapeButtonManager::Escape() {
    if (!checked_) CheckTable();
    // Found again at each press, since this object outlives the scenes and an earlier canvas
    // belongs to a scene that may be gone.
    canvas = Ref<GameObject>(World::Instance().activeScene().FindPath("Canvas"));
    MenuManager* menus = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
    const std::string scene = Scenes::ActiveName();
    size_t index = 0;
    const SceneTransition* record = RecordFor(scene, &index);
    if (!record) return;
    if (index < unusable_.size() && unusable_[index]) {
        Log::Write("EscapeButtonManager: the back key does nothing on \"" + scene +
                   "\" (its record is broken)");
        return;
    }
    // A second back while the scene is being left would load twice or stack a load on the transition.
    if (Scenes::LoadPending() || (menus && menus->leaving())) {
        Log::Write("EscapeButtonManager: back ignored, the scene is being left");
        return;
    }
    // Tested before areYouSurePopUp, so a record with both flags quits without asking.
    if (record->exit) {
        Application::Quit();
        return;
    }
    if (!record->areYouSurePopUp) {
        if (menus) {
            menus->LoadScene(record->previous);
            return;
        }
        // Without a MenuManager the scene is loaded directly; a load that fails becomes a report
        // here rather than an exception thrown out of Update or a button's action.
        try {
            Scenes::Load(record->previous);
        } catch (const SceneLoadError& e) {
            Log::Report(std::string("Can't load scene: ") + e.what());
        }
        return;
    }
    // With no MenuManager there is no way to ask, so back does nothing rather than drop the
    // progress unasked.
    if (!menus) return;
    // The answer comes later, so the action holds its own copy of the scene name and a Ref that it
    // tests, not the record or the raw menu pointer.
    menus->ShowPopUpDialog(
        "Are you sure?", "Current progress will be lost!",
        [ref = Ref<MenuManager>(menus), previous = record->previous] {
            if (ref) ref->LoadSceneWithComingTransition(previous);
        },
        [] {});
}

}  // namespace plumage
