/*
 * Runs an automation script against the game, one command after the other. Run refuses a script
 * with parse errors before anything is executed; otherwise each command goes through Execute, and
 * its Outcome decides whether Run goes on, ends normally or reports the script line and returns
 * the status. Frames advance only through RunFrames, with a fixed step, so commands that merely
 * queue input need a later command that runs frames. Results are printed as JSON lines to out_,
 * problems go to err_.
 */
#include "platform/backend/headless/runner.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <tuple>

#include "platform/backend/headless/object_json.h"
#include "platform/backend/headless/runner_outcome.h"
#include "platform/base/application.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/base/time.h"
#include "platform/content/action_list.h"
#include "platform/content/assets.h"
#include "platform/content/content_error.h"
#include "platform/content/scenes.h"
#include "platform/frame/frame_renderer.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/world.h"
#include "platform/render/png.h"
#include "platform/ui/screen_point.h"

namespace plumage {
namespace {

// "Canvas/PopUps/Gift": says how far the path does lead, so a typo is found quickly.
std::string NoObjectMessage(const std::string& path) {
    // The full path is not tried again, as the caller has just failed to find it; the loop tests
    // only the prefixes that end before a slash.
    std::string message = "no object at \"" + path + "\"";
    std::string reached;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        if (slash == std::string::npos) break;
        std::string prefix = path.substr(0, slash);
        if (!World::Instance().FindPath(prefix)) break;
        reached = prefix;
        start = slash + 1;
    }
    if (!reached.empty()) {
        // With "Canvas/PopUps/Gift" and only "Canvas" found, the next slash is at 13, so 13 - 6 -
        // 1 = 6 characters from position 7 give "PopUps". When only the last name is wrong there
        // is no further slash and the rest of the path is taken.
        const size_t end = path.find('/', reached.size() + 1);
        message += " (\"" + reached + "\" has no child \"" +
                   path.substr(reached.size() + 1,
                               end == std::string::npos ? std::string::npos : end - reached.size() - 1) +
                   "\")";
    }
    return message;
}

// Runs no frame itself: Tap, Drag and Pinch do that after pushing, the plain pointer commands
// leave it to the script.
void PushPointer(InputEvent::Kind kind, Vector2 at) { Input::Push({kind, at, {}}); }

// to_string writes six decimals, so 2.500000 becomes "2.5" and 10.000000 becomes "10". The zeros
// go before the point does, which keeps the zero of 10.
std::string Number(double v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

AutomationRunner::AutomationRunner(AutomationHooks hooks, std::ostream& out, std::ostream& err, float fps)
    : hooks_(std::move(hooks)), out_(out), err_(err), fps_(fps) {}

int AutomationRunner::Run(std::string_view scriptText) { return Run(AutomationScript::Parse(scriptText)); }

// Stops at the first command that fails and returns its status. A quit, asked for by the script or
// by the game, ends the run with kAutomationOk.
int AutomationRunner::Run(const AutomationScript& script) {
    if (!script.ok()) {
        for (const ScriptError& e : script.errors()) err_ << "line " << e.line << ": " << e.message << '\n';
        err_.flush();
        return kAutomationScriptError;
    }
    // Written as !(fps_ > 0) so that NaN is refused too; RunFrames divides by this value.
    if (!(fps_ > 0) || !std::isfinite(fps_)) {
        err_ << "the frame rate must be more than 0, found " << fps_ << '\n';
        return kAutomationScriptError;
    }
    for (const ScriptCommand& c : script.commands()) {
        Outcome o;
        // An exception from game code becomes an ordinary error outcome, so the report still names
        // the script line.
        try {
            o = Execute(c);
        } catch (const std::exception& e) {
            o = Outcome::Error(std::string("the game failed: ") + e.what());
        }
        // Output of this command is pushed out before any error text about it, and a program
        // reading along gets it at once.
        out_.flush();
        // The game is quitting (a signal, say): the command was cut short, so its outcome says nothing.
        if (Application::quitRequested()) break;
        if (o.status == kAutomationExpectFailed) {
            err_ << "line " << c.line << ": " << c.source << '\n'
                 << "  expected: " << o.expected << '\n'
                 << "  actual:   " << o.actual << '\n';
            err_.flush();
            return o.status;
        }
        if (o.status != kAutomationOk) {
            err_ << "line " << c.line << ": " << c.source << ": " << o.message << '\n';
            err_.flush();
            return o.status;
        }
        if (o.quit) break;
    }
    return kAutomationOk;
}

long long AutomationRunner::FramesFor(double seconds) const {
    const long long n = std::llround(seconds * fps_);
    return seconds > 0 && n < 1 ? 1 : n;
}

void AutomationRunner::RunFrames(long long n) {
    const float dt = 1.0f / fps_;
    // The quit request is tested before each frame, so a long wait ends early; framesRun_ counts
    // only frames that were completed.
    for (long long i = 0; i < n && !Application::quitRequested(); ++i) {
        FrameLoop::RunFrame(dt);
        ++framesRun_;
    }
}

// `failure` is written only when the result is null, so callers return it just in that case.
GameObject* AutomationRunner::Object(const std::string& path, Outcome& failure) const {
    GameObject* go = World::Instance().FindPath(path);
    if (!go) failure = Outcome::Error(NoObjectMessage(path));
    return go;
}

AutomationRunner::Outcome AutomationRunner::Execute(const ScriptCommand& c) {
    using K = ScriptCommandKind;
    switch (c.kind) {
        case K::Wait:
            RunFrames(FramesFor(c.seconds));
            return Outcome::Ok();
        case K::Frames:
            RunFrames(c.count);
            return Outcome::Ok();
        case K::UntilScene:
            return Until(c);
        case K::Tap:
            return Tap(c);
        case K::Press:
        case K::Move:
        case K::Release:
            return Pointer(c);
        case K::Drag:
            return Drag(c);
        case K::Wheel:
            Input::Push({InputEvent::Kind::Wheel, {float(c.x), float(c.y)}, {}, float(c.amount)});
            // The wheel event gets its frame here, unlike the second touch and back key below,
            // which are only queued.
            RunFrames(1);
            return Outcome::Ok();
        case K::Pinch:
            return Pinch(c);
        case K::SecondTouch:
            // A text other than "down" or "move" counts as lifting the finger.
            PushPointer(c.text == "down"   ? InputEvent::Kind::SecondTouchDown
                        : c.text == "move" ? InputEvent::Kind::SecondTouchMove
                                           : InputEvent::Kind::SecondTouchUp,
                        {float(c.x), float(c.y)});
            return Outcome::Ok();
        case K::KeyBack:
            Input::Push({InputEvent::Kind::KeyBack, {}, {}});
            return Outcome::Ok();
        case K::Call:
            return Call(c);
        case K::ClockSet:
        case K::ClockShift:
            return Clock(c);
        case K::Ads: {
            if (!hooks_.ads) return Outcome::Missing("ads", "the simulated ad provider");
            std::string error;
            if (!hooks_.ads(c.operation, c.text, error))
                return Outcome::Error(error.empty() ? "the ad provider refused" : error);
            return Outcome::Ok();
        }
        case K::Tree:
            return Tree(c);
        case K::Print:
            return Print(c);
        case K::PrintData:
            return PrintData(c);
        case K::Dump:
            return Dump();
        case K::Screenshot: {
            // The last frame drawn (the frame renderer runs in each frame's render hook).
            std::string error;
            if (!WritePng(c.path, FrameRenderer::framebuffer(), error))
                return Outcome::Error("cannot write " + c.path + ": " + error);
            return Outcome::Ok();
        }
        case K::Raycast:
            return Raycast(c);
        case K::Locate:
            return Locate(c);
        case K::Quit: {
            Outcome o;
            o.quit = true;
            return o;
        }
        // Kinds without a case of their own are treated as expectations, so a new command that is
        // not one needs a case above.
        default:
            return Expect(c);
    }
}

AutomationRunner::Outcome AutomationRunner::Until(const ScriptCommand& c) {
    // Tested before any frame runs, so a scene that is already active costs no time.
    if (Scenes::ActiveName() == c.path) return Outcome::Ok();
    const long long limit = FramesFor(c.seconds);
    for (long long i = 0; i < limit && !Application::quitRequested(); ++i) {
        // One frame at a time, so the script goes on right after the frame in which the scene
        // became active.
        RunFrames(1);
        if (Scenes::ActiveName() == c.path) return Outcome::Ok();
    }
    return Outcome::Error("scene \"" + c.path + "\" was not reached within " + Number(c.seconds) + " s (" +
                          std::to_string(limit) + " frames); the active scene is \"" + Scenes::ActiveName() +
                          "\"");
}

// Fails in two ways with different messages: no such object, or an object without a point on
// screen. The free function needs its `plumage::` prefix because this method hides it.
std::optional<Vector2> AutomationRunner::ScreenPointOf(const ScriptCommand& c, Outcome& failure) const {
    GameObject* go = Object(c.path, failure);
    if (!go) return std::nullopt;
    std::optional<Vector2> p = plumage::ScreenPointOf(*go);
    if (!p) failure = Outcome::Error("\"" + c.path + "\" is not on screen");
    return p;
}

AutomationRunner::Outcome AutomationRunner::Tap(const ScriptCommand& c) {
    Outcome failure;
    std::optional<Vector2> p = ScreenPointOf(c, failure);
    if (!p) return failure;
    // Press and release each get their own frame, so the game sees the pointer held down for one.
    // Both use the point found at the start, even if the object moves in between.
    PushPointer(InputEvent::Kind::PointerDown, *p);
    RunFrames(1);
    PushPointer(InputEvent::Kind::PointerUp, *p);
    RunFrames(1);
    return Outcome::Ok();
}

// Where `tap PATH` would press, for a driver of another build of the game (the browser's page test).
AutomationRunner::Outcome AutomationRunner::Locate(const ScriptCommand& c) {
    Outcome failure;
    std::optional<Vector2> p = ScreenPointOf(c, failure);
    if (!p) return failure;
    out_ << JsonLine({{"path", c.path}, {"x", p->x}, {"y", p->y}}) << '\n';
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::Drag(const ScriptCommand& c) {
    Outcome failure;
    std::optional<Vector2> start = ScreenPointOf(c, failure);
    if (!start) return failure;
    const Vector2 offset{static_cast<float>(c.x), static_cast<float>(c.y)};
    PushPointer(InputEvent::Kind::PointerDown, *start);
    RunFrames(1);
    // A drag of 0 seconds still needs one step, since the loop divides by `steps`.
    const long long steps = std::max(1LL, FramesFor(c.seconds));
    for (long long i = 1; i <= steps; ++i) {
        // Worked out from the start each time, so rounding does not add up: an offset of 100 in 4
        // steps gives 25, 50, 75 and 100. The last move is already at the end point, where the
        // release follows in a frame of its own.
        const Vector2 at = *start + offset * (static_cast<float>(i) / static_cast<float>(steps));
        PushPointer(InputEvent::Kind::PointerMove, at);
        RunFrames(1);
    }
    const Vector2 end = *start + offset;
    PushPointer(InputEvent::Kind::PointerUp, end);
    RunFrames(1);
    return Outcome::Ok();
}

// Two fingers 80 px apart on either side of (X, Y), spread (or closed) to FACTOR times that, lifted.
AutomationRunner::Outcome AutomationRunner::Pinch(const ScriptCommand& c) {
    const Vector2 centre{float(c.x), float(c.y)};
    auto fingers = [&](float half) {
        return std::make_pair(centre - Vector2{half, 0}, centre + Vector2{half, 0});
    };
    auto [a, b] = fingers(40);
    // The first finger gets a frame before the second one lands, so the gesture begins as a plain
    // press.
    PushPointer(InputEvent::Kind::PointerDown, a);
    RunFrames(1);
    PushPointer(InputEvent::Kind::SecondTouchDown, b);
    RunFrames(1);
    const long long steps = std::max(1LL, FramesFor(c.seconds));
    for (long long i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        // Scales half the distance evenly from 40 to 40 times the factor. With factor 2 and 4
        // steps it is 50, 60, 70 and 80, so the fingers end 160 px apart; factor 0.5 brings them
        // to 40 px.
        std::tie(a, b) = fingers(40 * (1 + (float(c.amount) - 1) * t));
        PushPointer(InputEvent::Kind::PointerMove, a);
        PushPointer(InputEvent::Kind::SecondTouchMove, b);
        RunFrames(1);
    }
    // Both fingers are lifted before the same frame, the second one first.
    PushPointer(InputEvent::Kind::SecondTouchUp, b);
    PushPointer(InputEvent::Kind::PointerUp, a);
    RunFrames(1);
    return Outcome::Ok();
}

// Only queues the event, so a script can combine several before it lets frames run.
AutomationRunner::Outcome AutomationRunner::Pointer(const ScriptCommand& c) {
    const InputEvent::Kind kind = c.kind == ScriptCommandKind::Press  ? InputEvent::Kind::PointerDown
                                  : c.kind == ScriptCommandKind::Move ? InputEvent::Kind::PointerMove
                                                                      : InputEvent::Kind::PointerUp;
    PushPointer(kind, {static_cast<float>(c.x), static_cast<float>(c.y)});
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::Call(const ScriptCommand& c) {
    Outcome failure;
    GameObject* go = Object(c.path, failure);
    if (!go) return failure;
    // The argument check covers operations the registry describes. An unknown component or
    // operation passes through here and is left to the hook and InvokeOperation.
    if (const TypeInfo* info = TypeRegistry::Instance().Find(c.component)) {
        const OperationInfo* op = info->FindOperation(c.operation);
        if (op && op->paramType.empty() && c.hasArg)
            return Outcome::Error(c.component + "." + c.operation + " takes no argument");
        // Called without one it would run with an empty argument and, likely, do nothing.
        if (op && !op->paramType.empty() && !c.hasArg)
            return Outcome::Error(c.component + "." + c.operation + " takes an argument (" + op->paramType +
                                  ")");
    }
    // The game may veto the call before the operation runs; its text becomes the error.
    if (hooks_.checkCall) {
        std::string error;
        if (!hooks_.checkCall(c.component, c.operation, c.arg, error)) return Outcome::Error(error);
    }
    // An argument given as empty text is still an argument; only hasArg tells it from none.
    const ActionArg arg = c.hasArg ? ActionArg::Text(c.arg) : ActionArg{};
    std::string error;
    if (!InvokeOperation(*go, c.component, c.operation, arg, error)) return Outcome::Error(error);
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::Clock(const ScriptCommand& c) {
    if (c.kind == ScriptCommandKind::ClockSet) {
        WallClock::Set(c.when);
    } else {
        // Rounded to whole seconds: 1.5 hours move the clock by 5400 s, and negative hours give a
        // negative shift.
        WallClock::Advance(std::chrono::seconds(std::llround(c.hours * 3600.0)));
    }
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::Tree(const ScriptCommand& c) {
    // Without a path the whole world is printed, otherwise only the object and what is below it.
    if (c.path.empty()) {
        out_ << JsonLine(WorldTreeJson()) << '\n';
        return Outcome::Ok();
    }
    Outcome failure;
    GameObject* go = Object(c.path, failure);
    if (!go) return failure;
    out_ << JsonLine(ObjectTreeJson(*go)) << '\n';
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::Print(const ScriptCommand& c) {
    Outcome failure;
    GameObject* go = Object(c.path, failure);
    if (!go) return failure;
    out_ << JsonLine(ObjectDetailJson(*go)) << '\n';
    return Outcome::Ok();
}

AutomationRunner::Outcome AutomationRunner::PrintData(const ScriptCommand& c) {
    // The copy already in memory is preferred, and loading is tried only when there is none. Only
    // ContentError is handled here; other exceptions reach Run, which reports them as a failure of
    // the game.
    std::shared_ptr<DataAsset> asset = Assets::FindLoadedData(c.path);
    if (!asset) {
        try {
            asset = Assets::Data(c.path);
        } catch (const ContentError& e) {
            return Outcome::Error(std::string("data asset \"") + c.path + "\": " + e.what());
        }
    }
    out_ << JsonLine(DataAssetJson(*asset)) << '\n';
    return Outcome::Ok();
}

// Prints one line with the same keys whatever hooks are set: a fact the game does not supply is
// null, and a missing hook or one that returns no array gives an empty list. Taking the unread log
// entries uses them up, so a dump affects what the next one shows.
AutomationRunner::Outcome AutomationRunner::Dump() {
    Json state = hooks_.gameState ? hooks_.gameState() : Json::object();
    // A hook result that is not an object is replaced by an empty one, so the key lookups in
    // `fact` hold and yield null.
    if (!state.is_object()) state = Json::object();
    auto fact = [&state](const char* key) { return state.contains(key) ? state[key] : Json(nullptr); };
    auto list = [](const std::function<Json()>& hook) {
        Json a = hook ? hook() : Json::array();
        return a.is_array() ? a : Json::array();
    };
    Json j = Json::object();
    j["t"] = Time::time;
    j["frame"] = Time::frameCount;
    j["scene"] = Scenes::ActiveName();
    j["lastScene"] = fact("lastScene");
    j["timeScale"] = Time::timeScale;
    j["coins"] = fact("coins");
    j["itemsUsed"] = fact("itemsUsed");
    j["prefs"] = PrefsJson();
    j["log"] = Log::TakeUnread();
    j["sounds"] = list(hooks_.soundsSinceLastDump);
    j["analytics"] = list(hooks_.analyticsSinceLastDump);
    out_ << JsonLine(j) << '\n';
    return Outcome::Ok();
}

}  // namespace plumage
