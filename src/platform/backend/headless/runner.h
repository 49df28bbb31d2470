#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/backend/headless/script.h"
#include "platform/base/math.h"
#include "platform/content/type_info.h"
#include "platform/object/game_object.h"

namespace plumage {

enum class PointerPhase { Press, Move, Release };

// What the game plugs into the runner. Every member is optional: a command whose
// hook is missing stops the script with status 2 and says what the build lacks.
struct AutomationHooks {
    // Runs one frame of `dt` seconds; when missing, FrameLoop::RunFrame.
    std::function<void(float dt)> step;
    // {lastScene, coins, itemsUsed}; absent keys show as null.
    std::function<Json()> gameState;
    std::function<Json()> soundsSinceLastDump;     // JSON array
    std::function<Json()> analyticsSinceLastDump;  // JSON array
    std::function<bool(const std::string& name)> soundPlayed;
    // A pointer event in logical screen pixels, origin bottom-left; delivered in the next frame.
    std::function<void(PointerPhase phase, float x, float y)> pointer;
    // Centre of the object on screen; nullopt when it is not shown.
    std::function<std::optional<Vector2>(GameObject& go)> screenPoint;
    // Writes the last frame as PNG; false with `error` set.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<void()> keyBack;
    // kind "rewarded" | "interstitial", verb "ready" | "none" | "watch" | "close"; false with `error` set.
    std::function<bool(const std::string& kind, const std::string& verb, std::string& error)> ads;
    // Adds what only drawing knows to `print`: screen rect, text, image, interactable.
    std::function<void(GameObject& go, Json& out)> describeObject;
};

// Exit status of a script run.
enum AutomationStatus : int {
    kAutomationOk = 0,            // every command ran and every expect held
    kAutomationExpectFailed = 1,  // an expect did not hold
    kAutomationScriptError = 2,   // the script or the content is wrong
};

// Plays an automation script against the live engine, one command at a time.
class AutomationRunner {
   public:
    AutomationRunner(AutomationHooks hooks, std::ostream& out, std::ostream& err, float fps = 60);

    // Parses and runs; a script with parse errors runs nothing and returns 2.
    int Run(std::string_view scriptText);
    int Run(const AutomationScript& script);

    float fps() const { return fps_; }
    long long framesRun() const { return framesRun_; }

   private:
    struct Outcome;
    Outcome Execute(const ScriptCommand& c);
    void RunFrames(long long n);
    long long FramesFor(double seconds) const;

    Outcome Until(const ScriptCommand& c);
    Outcome Tap(const ScriptCommand& c);
    Outcome Drag(const ScriptCommand& c);
    Outcome Pointer(const ScriptCommand& c);
    Outcome Call(const ScriptCommand& c);
    Outcome Clock(const ScriptCommand& c);
    Outcome Tree(const ScriptCommand& c);
    Outcome Print(const ScriptCommand& c);
    Outcome PrintData(const ScriptCommand& c);
    Outcome Dump();
    Outcome Expect(const ScriptCommand& c);
    Outcome ExpectText(const ScriptCommand& c);
    Outcome ExpectPref(const ScriptCommand& c);
    Outcome ExpectCoins(const ScriptCommand& c);

    // The object at `path`, or nullptr with an error outcome.
    GameObject* Object(const std::string& path, Outcome& failure) const;
    std::optional<Vector2> ScreenPointOf(const ScriptCommand& c, Outcome& failure);

    AutomationHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    float fps_;
    long long framesRun_ = 0;
};

}  // namespace plumage
