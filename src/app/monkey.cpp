/*
 * Plays the game headless with random input drawn from one seed until the asked number of events,
 * a failure or a stop request. Each event looks for things to touch, then pushes input, calls an
 * ad hook, moves the clock or jumps to a scene, runs frames at a fixed step, and has the game's
 * invariants checked. Before each event the replay command goes into a shared record, which the
 * crash handlers and a watchdog thread print when the process cannot report normally. Frames must
 * run through one helper, since it feeds the watchdog, the game time and the quit handling.
 */
#include "app/monkey.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/automation_hooks.h"
#include "app/monkey_invariants.h"
#include "app/monkey_targets.h"
#include "platform/base/application.h"
#include "platform/base/date_time.h"
#include "platform/base/screen.h"
#include "platform/content/content.h"
#include "platform/content/scenes.h"
#include "platform/frame/frame_renderer.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/world.h"
#include "platform/render/png.h"
#include "platform/ui/event_system.h"
#include "shell/menu_manager.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro and Clang through __has_feature; the nested test
// below keeps a preprocessor without __has_feature from having to parse it.
#define PLUMAGE_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLUMAGE_MONKEY_SANITIZED 1
#endif
#endif
#ifdef PLUMAGE_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace plumage {
namespace {

constexpr double kStuckSeconds = 120;  // of game time with nothing to touch and no scene change
constexpr double kHangSeconds = 5;     // of wall time without a frame

// The monkey's own generator (splitmix64): the same numbers on every library, apart from the game's.
class MonkeyRandom {
   public:
    // The seed sets the whole state, so equal seeds give equal draws as long as the calls come in
    // the same order.
    explicit MonkeyRandom(uint64_t seed) : state_(seed ^ 0x6d6f6e6b6579ull) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. With n of 0 or less it returns 0 without drawing, so the sequence does not
    // advance.
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    // Uses the top 24 bits of a draw, which a float holds exactly, as a fraction of 2^24: half of
    // that range with -300 and 300 gives 0.
    float Between(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
    }

   private:
    uint64_t state_;
};

// What a crash report needs, readable from a signal handler: plain characters, written before each event.
struct Progress {
    char line[512] = {};
    // Raised by the playing thread after each frame and read by the watchdog thread, hence atomic.
    std::atomic<long long> frames{0};
};
Progress progress;

// Writes straight to the descriptor, past the stream buffers that a dying process may not flush.
// snprintf returns the length it wanted, so the count is cut to what the buffer holds.
void WriteProgressLine(const char* what) {
    char buf[700];
    const int n = std::snprintf(buf, sizeof buf, "\nmonkey: FAIL %s: %s\n", progress.line, what);
    if (n > 0) (void)!write(STDERR_FILENO, buf, static_cast<size_t>(std::min<int>(n, sizeof buf - 1)));
}

#ifdef PLUMAGE_MONKEY_SANITIZED
void OnSanitizerDeath() { WriteProgressLine("a sanitizer report (above)"); }
#else
extern "C" void OnFatalSignal(int signal) {
    WriteProgressLine(signal == SIGSEGV   ? "a crash (SIGSEGV)"
                      : signal == SIGABRT ? "an abort (SIGABRT)"
                      : signal == SIGFPE  ? "a crash (SIGFPE)"
                                          : "a crash (SIGBUS)");
    // Raising the signal again under its default action lets the process still die by it, so the
    // parent sees the real cause in the exit status.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

void CatchFatalEnds() {
#ifdef PLUMAGE_MONKEY_SANITIZED
    // The sanitizer keeps its own signal handling and report here; this callback only adds the
    // replay line before the process dies.
    __sanitizer_set_death_callback(OnSanitizerDeath);
#else
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS}) std::signal(s, OnFatalSignal);
#endif
}

// Ends the process when no frame has run for kHangSeconds of wall time.
class HangWatch {
   public:
    HangWatch()
        : thread_([this] {
              // The lock is held except while waiting. The counter is compared about every 250 ms,
              // so a hang is noticed a little after the 5 s have passed, and any new frame
              // restarts the count.
              std::unique_lock lock(mutex_);
              long long seen = progress.frames.load();
              auto since = std::chrono::steady_clock::now();
              while (!done_) {
                  wake_.wait_for(lock, std::chrono::milliseconds(250));
                  const long long now = progress.frames.load();
                  if (now != seen) {
                      seen = now;
                      since = std::chrono::steady_clock::now();
                  } else if (std::chrono::steady_clock::now() - since >
                             std::chrono::duration<double>(kHangSeconds)) {
                      WriteProgressLine("a hang (no frame for 5 s)");
                      // The playing thread is stuck, so the process leaves at once, without
                      // destructors or exit handlers that could wait for it.
                      _exit(1);
                  }
              }
          }) {}
    ~HangWatch() {
        {
            // The flag changes under the mutex, so the thread cannot miss the wake-up between
            // testing it and going to sleep. The join must follow, as destroying a running
            // std::thread terminates the program.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

   private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    // Declared last so that the mutex, the condition and the flag exist before the thread starts
    // using them.
    std::thread thread_;
};

// The game's scenes but the splash (which only starts the game), from the content folder.
std::vector<std::string> PlayableScenes() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be read gives an empty list instead of an
    // exception; scene jumps then do nothing.
    for (const auto& e : std::filesystem::directory_iterator(Content::Root() / "scenes", ec))
        if (e.path().extension() == ".json" && e.path().stem() != "Splash") out.push_back(e.path().stem());
    // Directory order is unspecified; sorting makes ties between scenes fall the same way in a
    // replay.
    std::sort(out.begin(), out.end());
    return out;
}

class Monkey {
   public:
    Monkey(const MonkeyRun& run, std::ostream& out, std::ostream& err)
        : run_(run),
          out_(out),
          err_(err),
          random_(run.seed),
          hooks_(GameAutomationHooks()),
          scenes_(PlayableScenes()) {}

    int Play() {
        // Entering every playable scene with 0 makes those never visited show up in the report.
        for (const std::string& s : scenes_) perScene_[s] = 0;
        std::string failure;
        for (event_ = 0; event_ < run_.events && failure.empty() && !stopped_; ++event_) {
            const std::string scene = Scenes::ActiveName();
            // Must come before the event, so that a crash inside it names it. Events count from 0
            // while the replay takes a number of events: a failure at event 41 needs 42 of them.
            std::snprintf(progress.line, sizeof progress.line,
                          "seed %llu event %lld (%s); replay: plumage --headless --fps %g --monkey %llu %lld",
                          static_cast<unsigned long long>(run_.seed), event_, scene.c_str(),
                          static_cast<double>(run_.fps), static_cast<unsigned long long>(run_.seed),
                          event_ + 1);
            ++perScene_[scene];
            const std::string what = PlayOne();
            if (run_.trace) out_ << "monkey: " << event_ << " " << scene << ": " << what << '\n';
            // A failure met while running frames wins over the invariants, and the stuck check
            // comes last.
            failure = failed_.empty() ? BrokenGameInvariant() : failed_;
            if (failure.empty()) failure = Stuck();
            if (!failure.empty()) failure += " (after " + what + ")";
        }
        if (!failure.empty()) {
            // The screen as it stood, beside the saved game.
            std::string error;
            const std::string shot = (run_.dataDir / "monkey-fail.png").string();
            // If the picture cannot be written, the failure is still reported, only without its
            // path.
            if (WritePng(shot, FrameRenderer::framebuffer(), error)) failure += "; the screen: " + shot;
            err_ << "monkey: FAIL " << progress.line << ": " << failure << '\n';
            err_.flush();
            return 1;
        }
        Report();
        return 0;
    }

   private:
    std::string PlayOne() {
        const std::vector<MonkeyTarget> targets = FindMonkeyTargets();
        // Anything touchable counts as a way out and restarts the stuck clock.
        if (!targets.empty()) lastWayOut_ = gameTime_;
        if (targets.empty()) {
            // Nothing to touch: what a player would try.
            Input::Push({InputEvent::Kind::KeyBack, {}, {}});
            Frames(random_.Below(30) + 10);
            return "back (nothing to touch)";
        }
        // Out of 100: 56 tap a target, 12 drag, 4 tap anywhere, 6 go back, 6 use ads, 3 move the
        // clock, 3 type, 7 wait and 3 jump. Without a focused field the typing share falls through
        // to waiting.
        const int roll = random_.Below(100);
        if (roll < 56) return Tap(Pick(targets));
        if (roll < 68) return Drag(targets);
        if (roll < 72) {
            const Vector2 p{random_.Between(0, static_cast<float>(Screen::width)),
                            random_.Between(0, static_cast<float>(Screen::height))};
            return Tap({MonkeyTarget::Kind::Ui, p, false, "anywhere"});
        }
        if (roll < 78) {
            Input::Push({InputEvent::Kind::KeyBack, {}, {}});
            Frames(random_.Below(30) + 2);
            return "back";
        }
        if (roll < 84) return Ads();
        if (roll < 87) return ClockJump();
        if (roll < 90 && EventSystem::focused) return Type();
        if (roll < 97) {
            const int n = random_.Below(120) + 1;
            Frames(n);
            return "wait " + std::to_string(n) + " frames";
        }
        return JumpToScene();
    }

    // Of two targets drawn at random, the one touched less often: the monkey wanders further.
    const MonkeyTarget& Pick(const std::vector<MonkeyTarget>& targets) {
        // Needs at least one target, which PlayOne has checked. Both draws may hit the same one,
        // and a tie keeps the first; with counts of 3 and 1 the second is taken. The result refers
        // into the caller's list.
        const int n = static_cast<int>(targets.size());
        const MonkeyTarget& a = targets[static_cast<size_t>(random_.Below(n))];
        const MonkeyTarget& b = targets[static_cast<size_t>(random_.Below(n))];
        const MonkeyTarget& t = touched_[b.path] < touched_[a.path] ? b : a;
        ++touched_[t.path];
        return t;
    }

    void Frames(int n) {
        // A fixed step, not measured time, keeps a replay independent of the machine's speed.
        const float dt = 1.0f / run_.fps;
        for (int i = 0; i < n && !stopped_; ++i) {
            const std::string before = Scenes::ActiveName();
            FrameLoop::RunFrame(dt);
            progress.frames.fetch_add(1);
            gameTime_ += dt;
            const std::string after = Scenes::ActiveName();
            if (after != before) {
                // A scene change also counts as a way out. Only the first arrival in a scene is
                // recorded, as a jump or as ordinary play.
                lastWayOut_ = gameTime_;
                if (!reachedBy_.count(after)) reachedBy_[after] = jumping_ ? "jump" : "play";
            }
            if (Application::quitRequested()) {
                // A failed game is tested first, so it is reported even when a stop was also
                // requested; a stop ends the run without a failure. Any other quit is cleared and
                // play goes on.
                if (Application::failed()) {
                    failed_ = "the game ended: it cannot go on (see the message above)";
                    stopped_ = true;
                    return;
                }
                if (run_.stopRequested && run_.stopRequested()) {
                    stopped_ = true;
                    return;
                }
                // The game asked to end (back on the home scene): the player starts it again.
                Application::ResetQuit();
                ++quits_;
            }
        }
    }

    std::string Tap(const MonkeyTarget& t) {
        // At least one frame runs between press and release, so the two do not arrive in the same
        // frame.
        Input::Push({InputEvent::Kind::PointerDown, t.point, {}});
        Frames(1 + random_.Below(3));
        Input::Push({InputEvent::Kind::PointerUp, t.point, {}});
        Frames(1 + random_.Below(10));
        return "tap " + t.path;
    }

    std::string Drag(const std::vector<MonkeyTarget>& targets) {
        std::vector<const MonkeyTarget*> draggable;
        for (const MonkeyTarget& t : targets)
            if (t.drags) draggable.push_back(&t);
        // Without a draggable target the drag starts on any target, which tries drags where none
        // is expected.
        const MonkeyTarget& from =
            draggable.empty()
                ? targets[static_cast<size_t>(random_.Below(static_cast<int>(targets.size())))]
                : *draggable[static_cast<size_t>(random_.Below(static_cast<int>(draggable.size())))];
        Vector2 to;
        std::string onto;
        if (random_.Below(2) == 0) {
            const MonkeyTarget& t =
                targets[static_cast<size_t>(random_.Below(static_cast<int>(targets.size())))];
            to = t.point;
            onto = " onto " + t.path;
        } else {
            // Up to 300 across and 500 up or down, kept on the screen: the last valid position is
            // the size minus 1.
            to = {std::clamp(from.point.x + random_.Between(-300, 300), 0.0f, Screen::width - 1.0f),
                  std::clamp(from.point.y + random_.Between(-500, 500), 0.0f, Screen::height - 1.0f)};
        }
        const int steps = 2 + random_.Below(20);
        Input::Push({InputEvent::Kind::PointerDown, from.point, {}});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            // Moves in equal parts, one per frame, and the last one reaches the end point: from x
            // 100 to 300 in 4 steps gives 150, 200, 250 and 300.
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            Input::Push({InputEvent::Kind::PointerMove, from.point + (to - from.point) * f, {}});
            Frames(1);
        }
        Input::Push({InputEvent::Kind::PointerUp, to, {}});
        Frames(1 + random_.Below(10));
        return "drag " + from.path + onto;
    }

    std::string Ads() {
        static const char* const verbs[][2] = {{"rewarded", "ready"},     {"rewarded", "none"},
                                               {"rewarded", "watch"},     {"rewarded", "close"},
                                               {"interstitial", "ready"}, {"interstitial", "none"}};
        // The bound must match the number of rows above. A refused or unset hook is no failure of
        // the run; it only shows in the event's description.
        const auto& v = verbs[random_.Below(6)];
        std::string error;
        const bool ok = hooks_.ads && hooks_.ads(v[0], v[1], error);
        Frames(1 + random_.Below(10));
        return std::string("ads ") + v[0] + " " + v[1] + (ok ? "" : " (" + error + ")");
    }

    // One jump in five goes back by 0 to 47 hours; the others go forward by 1 to 72.
    std::string ClockJump() {
        // Forward mostly, by up to three days; sometimes the device clock is set back.
        const int hours = random_.Below(5) == 0 ? -random_.Below(48) : random_.Below(72) + 1;
        WallClock::Advance(std::chrono::hours(hours));
        Frames(1 + random_.Below(5));
        return "clock " + std::to_string(hours) + " h";
    }

    std::string Type() {
        static const char* const texts[] = {"a", "Mia",  " ",        ":",
                                            "|", "\x01", "\xc3\xa9", "0123456789abcdefgh"};
        // 0 to 7 index the eight texts, among them a control character and a two-byte UTF-8
        // letter; 8 and 9 are the editing keys.
        const int pick = random_.Below(10);
        if (pick == 8) {
            Input::Push({InputEvent::Kind::Backspace, {}, {}});
        } else if (pick == 9) {
            Input::Push({InputEvent::Kind::Submit, {}, {}});
        } else {
            Input::Push({InputEvent::Kind::Text, {}, texts[pick]});
        }
        Frames(1);
        return "type";
    }

    // To the scene played least so far, as a button of the game would go there.
    std::string JumpToScene() {
        if (scenes_.empty()) return "no scenes";
        std::string least = scenes_.front();
        for (const std::string& s : scenes_)
            if (perScene_[s] < perScene_[least]) least = s;
        // Stays set while the frames below run, so that a scene first reached in them is recorded
        // as a jump.
        jumping_ = true;
        if (auto* menu = World::Instance().FindObjectOfType<MenuManager>())
            menu->LoadScene(least);
        else
            Scenes::Load(least);
        Frames(2 + random_.Below(30));
        jumping_ = false;
        ++jumps_;
        return "jump to " + least;
    }

    std::string Stuck() {
        // Measured in game time, so a slow machine does not count as stuck. With the last way out
        // at 40 s, the check fails at 160.5 s and reports 120 s.
        if (gameTime_ - lastWayOut_ <= kStuckSeconds) return {};
        return "stuck: nothing to touch in \"" + Scenes::ActiveName() + "\" for " +
               std::to_string(static_cast<int>(gameTime_ - lastWayOut_)) + " s of play";
    }

    void Report() {
        out_ << "monkey: seed " << run_.seed << ": " << event_ << " events clean, " << progress.frames.load()
             << " frames, " << static_cast<long long>(gameTime_) << " s of play, " << jumps_
             << " scene jumps, " << quits_ << " quits\n";
        // A scene without the "first reached" note was not entered from another scene during the
        // run.
        for (const auto& [scene, n] : perScene_)
            out_ << "monkey:   " << scene << " " << n << " events"
                 << (reachedBy_.count(scene) ? " (first reached by " + reachedBy_[scene] + ")" : "") << '\n';
        out_.flush();
    }

    // Held by reference, so the caller's run must outlive this object.
    const MonkeyRun& run_;
    std::ostream& out_;
    std::ostream& err_;
    MonkeyRandom random_;
    AutomationHooks hooks_;
    std::vector<std::string> scenes_;
    std::map<std::string, long long> perScene_;
    std::map<std::string, std::string> reachedBy_;
    // Taps by target path, which Pick uses to favour what was touched less.
    std::map<std::string, long long> touched_;
    long long event_ = 0;
    double gameTime_ = 0;
    // The game time at which there was last something to touch or the scene changed.
    double lastWayOut_ = 0;
    long long jumps_ = 0;
    long long quits_ = 0;
    bool jumping_ = false;
    bool stopped_ = false;
    std::string failed_;
};

}  // namespace

int RunMonkey(const MonkeyRun& run, std::ostream& out, std::ostream& err) {
    CatchFatalEnds();
    // Runs for the whole of play, including the setup of the scene list, and is joined only after
    // the result is known.
    HangWatch watch;
    return Monkey(run, out, err).Play();
}

}  // namespace plumage
