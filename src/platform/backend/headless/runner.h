#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/backend/headless/script.h"
#include "platform/base/math.h"
#include "platform/content/json.h"
#include "platform/object/game_object.h"

namespace plumage {

// What only the game knows, plugged into the runner. The engine side (frames, pointer and
// keys, screen points, screenshots, what `print` shows of widgets) the runner reaches itself,
// as a window does. Every member is optional: a command whose hook is missing stops the
// script with status 2 and says what the build lacks.
struct AutomationHooks {
    // {lastScene, coins, itemsUsed}; absent keys show as null.
    std::function<Json()> gameState;
    std::function<Json()> soundsSinceLastDump;     // JSON array
    std::function<Json()> analyticsSinceLastDump;  // JSON array
    std::function<bool(const std::string& name)> soundPlayed;
    // kind "rewarded" | "interstitial", verb "ready" | "none" | "watch" | "close"; false with `error` set.
    std::function<bool(const std::string& kind, const std::string& verb, std::string& error)> ads;
    // Checks a `call` argument the operation itself would only log about (a scene that is not
    // there, say); false with `error` set stops the script.
    std::function<bool(const std::string& component, const std::string& operation, const std::string& arg,
                       std::string& error)>
        checkCall;
};

// Exit status of a script run.
enum AutomationStatus : int {
    kAutomationOk = 0,            // every command ran and every expect held
    kAutomationExpectFailed = 1,  // an expect did not hold
    kAutomationScriptError = 2,   // the script or the content is wrong
};

// Plays an automation script against the live engine, one command at a time. Frames run
// through FrameLoop::RunFrame with whatever frame hooks are installed (InstallUiFrameHooks
// for the game); pointer and key events go into the input queue for the next frame.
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
    Outcome Locate(const ScriptCommand& c);
    Outcome Drag(const ScriptCommand& c);
    Outcome Pointer(const ScriptCommand& c);
    Outcome Pinch(const ScriptCommand& c);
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
    Outcome Raycast(const ScriptCommand& c);
    Outcome ExpectHit(const ScriptCommand& c);
    Outcome ExpectPainted(const ScriptCommand& c);

    // The object at `path`, or nullptr with an error outcome.
    GameObject* Object(const std::string& path, Outcome& failure) const;
    std::optional<Vector2> ScreenPointOf(const ScriptCommand& c, Outcome& failure) const;

    AutomationHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    float fps_;
    long long framesRun_ = 0;
};

}  // namespace plumage
