#pragma once
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date_time.h"

namespace plumage {

enum class ScriptCommandKind {
    Wait,           // wait S
    Frames,         // frames N
    UntilScene,     // until-scene NAME [S]
    Tap,            // tap PATH
    Press,          // press X Y
    Move,           // move X Y
    Release,        // release X Y
    Drag,           // drag PATH DX DY [S]
    Wheel,          // wheel X Y NOTCHES
    Pinch,          // pinch X Y FACTOR [S]
    SecondTouch,    // touch2 down|move|up X Y
    KeyBack,        // key back
    Call,           // call PATH Component.Operation [ARG]
    ClockSet,       // clock YYYY-MM-DDTHH:MM:SS
    ClockShift,     // clock +HOURS
    Ads,            // ads rewarded ready|none|watch|close, ads interstitial ready|none
    Tree,           // tree [PATH]
    Print,          // print PATH
    PrintData,      // print data:NAME
    Dump,           // dump
    Screenshot,     // screenshot FILE
    Raycast,        // raycast X Y
    Locate,         // locate PATH
    ExpectScene,    // expect scene NAME
    ExpectActive,   // expect active PATH true|false
    ExpectText,     // expect text PATH "TEXT"
    ExpectPref,     // expect pref KEY VALUE
    ExpectNoPref,   // expect no-pref KEY
    ExpectLog,      // expect log "LINE"
    ExpectSound,    // expect sound NAME
    ExpectSilent,   // expect no-sound NAME
    ExpectCoins,    // expect coins N
    ExpectHit,      // expect hit X Y PATH U0 V0 U1 V1
    ExpectPainted,  // expect painted PATH texture:BASE texture:MASK
    Quit,           // quit
};

// One checked line of a script. Which members are meaningful depends on `kind`.
struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int line = 0;              // 1-based line in the script text
    std::string source;        // the line as written, without comment and outer blanks
    std::string path;          // object path, scene name, file, pref key, data asset name
    std::string text;          // expected text or value, log line, sound name, ads verb
    std::string component;     // call: component type
    std::string operation;     // call: operation name; ads: "rewarded" | "interstitial"
    std::string arg;           // call: the argument as written
    bool hasArg = false;       // call: an argument was given
    double seconds = 0;        // wait, until-scene timeout (default 10), drag duration (default 0.5)
    long long count = 0;       // frames, expect coins
    double x = 0, y = 0;       // press/move/release point; drag offset; raycast and expect hit point
    double uvMin[2] = {0, 0};  // expect hit: the box the texture coordinate must lie in
    double uvMax[2] = {0, 0};
    bool flag = false;  // expect active
    double hours = 0;   // clock +HOURS
    double amount = 0;  // wheel notches, pinch factor
    TimePoint when{};   // clock YYYY-MM-DDTHH:MM:SS
};

// Longer lines are refused: no command needs one, and a stream without line ends is not a script.
constexpr size_t kMaxScriptLineLength = 10000;

// Reads a script from a stream (standard input, say) of at most `maxBytes`, stopping at once at a
// line longer than kMaxScriptLineLength, so that an endless stream ends quickly. False with `error`
// set (naming the line when it is a line that is too long).
bool ReadScriptStream(std::istream& in, size_t maxBytes, std::string& text, std::string& error);

struct ScriptError {
    int line = 0;
    std::string message;
};

// An automation script: one command per line, `#` starts a comment outside quotes,
// "quoted words" keep blanks and take \" and \\ escapes.
class AutomationScript {
   public:
    // Reads the whole text; every bad line is reported, so a script is fixed in one go.
    static AutomationScript Parse(std::string_view text);

    bool ok() const { return errors_.empty(); }
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    const std::vector<ScriptError>& errors() const { return errors_; }

   private:
    std::vector<ScriptCommand> commands_;
    std::vector<ScriptError> errors_;
};

}  // namespace plumage
