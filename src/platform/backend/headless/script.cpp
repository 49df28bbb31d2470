/*
 * Turns automation script text into a list of checked commands plus a list of errors with their
 * line numbers. ReadScriptStream loads the text within size limits; AutomationScript::Parse then
 * takes it line by line, has Tokenize split each line into words and hands those to a
 * CommandReader, which fills one ScriptCommand. A bad line adds one error and parsing goes on, so
 * a single pass reports problems from the whole script. Argument counts, ranges and keywords are
 * settled here, and the runner's methods rely on that when they use a command's fields.
 */
#include "platform/backend/headless/script.h"

#include <charconv>
#include <cmath>

#include "platform/base/float_chars.h"

namespace plumage {
namespace {

// Counting '\r' as blank lets files with CRLF line ends parse the same as those with LF, since
// lines are cut at '\n' alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Longer waits are typos or attacks: a script that really needed them would run for hours.
constexpr double kMaxSeconds = 24 * 60 * 60;
// Comes to 5,184,000 frames, the same day that kMaxSeconds allows at 60 frames a second.
constexpr long long kMaxFrames = 24LL * 60 * 60 * 60;  // a day at 60 frames a second

// Splits `line` into words and finds where the content ends (a comment or the line end).
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error,
              size_t& contentEnd) {
    words.clear();
    // Stays at the line end unless a comment is found; Parse uses it to cut the comment off the
    // command's source text.
    contentEnd = line.size();
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // A '#' outside quotes starts a comment even directly after a word: `tap a#b` gives the
        // words tap and a, while `tap "a#b"` keeps the whole name.
        if (line[i] == '#') {
            contentEnd = i;
            return true;
        }
        std::string word;
        if (line[i] == '"') {
            // Remembers where the quote began for the error message; columns are reported counting
            // from 1, hence the + 1.
            const size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character has nothing to escape. Leaving the loop
                    // with `closed` still false turns it into the unclosed quote error.
                    if (i >= line.size()) break;
                    char e = line[i++];
                    if (e != '"' && e != '\\') {
                        error =
                            std::string("unknown escape \\") + e + " in a quoted word (only \\\" and \\\\)";
                        return false;
                    }
                    // The escaped character replaces the backslash and skips the closing quote
                    // test above, so "say \"hi\"" becomes say "hi".
                    c = e;
                }
                word += c;
            }
            if (!closed) {
                error = "the quote opened at column " + std::to_string(open + 1) + " is not closed";
                return false;
            }
            // Refuses "a"b rather than guessing whether one word or two were meant. A comment may
            // follow the quote directly. At this point `i` is already past the closing quote.
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error = "a closing quote must be followed by a blank, at column " + std::to_string(i + 1);
                return false;
            }
        } else {
            // Backslashes are ordinary characters in an unquoted word; escapes exist only between
            // quotes.
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote inside a word, at column " + std::to_string(i + 1) +
                            " (quote the whole word)";
                    return false;
                }
                word += line[i++];
            }
        }
        // An empty pair of quotes still pushes a word, an empty one. That is how `expect text PATH
        // ""` reaches its four words and can check for empty text.
        words.push_back(std::move(word));
    }
    return true;
}

// Drops blanks at both ends without copying; the result points into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts a number only when it uses up the whole word, so "3s" fails instead of reading as 3. A
// single leading '+' is dropped first, and infinities and NaN are refused, which lets the range
// checks further on compare plain finite values.
bool ReadNumber(const std::string& text, double& out) {
    std::string_view s = text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = FloatFromChars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// Like ReadNumber for integers: "+5" gives 5, "2.5" fails because reading stops at the point, and
// a value too large for long long fails through `ec`. std::from_chars does not take a leading '+',
// so it is removed beforehand. On a false return `out` may still have been written: "12x" leaves
// 12 there.
bool ReadWhole(const std::string& text, long long& out) {
    std::string_view s = text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Checks the words of one command and fills `c`; false with `error` set.
class CommandReader {
   public:
    // Keeps references only, so the words, the command and the error string must outlive the
    // reader. Parse declares all three before it.
    CommandReader(const std::vector<std::string>& words, ScriptCommand& c, std::string& error)
        : w_(words), c_(c), error_(error) {}

    // Needs at least one word, which Parse ensures by skipping empty lines. A false return can
    // leave the command partly filled, so the caller must drop it.
    bool Read() {
        const std::string& name = w_[0];
        if (name == "wait") return Wait();
        if (name == "frames") return Frames();
        if (name == "until-scene") return UntilScene();
        if (name == "tap") return Arity(2, 2, "tap PATH") && Set(ScriptCommandKind::Tap, &c_.path, 1);
        if (name == "press") return Point(ScriptCommandKind::Press, "press X Y");
        if (name == "move") return Point(ScriptCommandKind::Move, "move X Y");
        if (name == "release") return Point(ScriptCommandKind::Release, "release X Y");
        if (name == "drag") return Drag();
        if (name == "wheel") return Wheel();
        if (name == "pinch") return Pinch();
        if (name == "touch2") return SecondTouch();
        if (name == "key") return Key();
        if (name == "call") return Call();
        if (name == "clock") return Clock();
        if (name == "ads") return Ads();
        // The path is optional: with `tree` alone, Set finds no word at index 1 and leaves the
        // path at its default.
        if (name == "tree") return Arity(1, 2, "tree [PATH]") && Set(ScriptCommandKind::Tree, &c_.path, 1);
        if (name == "print") return Print();
        if (name == "dump") return Arity(1, 1, "dump") && Set(ScriptCommandKind::Dump, nullptr, 0);
        if (name == "screenshot")
            return Arity(2, 2, "screenshot FILE") && Set(ScriptCommandKind::Screenshot, &c_.path, 1);
        if (name == "raycast") return Point(ScriptCommandKind::Raycast, "raycast X Y");
        if (name == "locate")
            return Arity(2, 2, "locate PATH") && Set(ScriptCommandKind::Locate, &c_.path, 1);
        if (name == "expect") return Expect();
        if (name == "quit") return Arity(1, 1, "quit") && Set(ScriptCommandKind::Quit, nullptr, 0);
        // Marks that the first word itself was not recognised, so that Parse does not put the same
        // word in front of the message again.
        unknown_ = true;
        return Fail("unknown command \"" + name + "\"");
    }
    bool unknown() const { return unknown_; }

   private:
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }
    // Both limits count the command word itself, so `tap PATH` is 2 and `expect scene NAME` is 3.
    // This check has to pass before words are read by index, because Number and Seconds do no
    // bounds check of their own.
    bool Arity(size_t min, size_t max, const char* usage) {
        if (w_.size() >= min && w_.size() <= max) return true;
        return Fail(std::string(w_.size() < min ? "too few" : "too many") + " arguments; usage: " + usage);
    }
    // Returns true in all cases so that it can end an `Arity(...) && Set(...)` chain. A null slot
    // serves commands without arguments.
    bool Set(ScriptCommandKind kind, std::string* slot, size_t index) {
        c_.kind = kind;
        if (slot && index < w_.size()) *slot = w_[index];
        return true;
    }
    bool Number(size_t index, const char* what, double& out) {
        if (ReadNumber(w_[index], out)) return true;
        return Fail(std::string(what) + " \"" + w_[index] + "\" is not a number");
    }
    // Accepts up to and including 86400. Whether 0 is allowed depends on the command: a wait, drag
    // or pinch may take no time, but a time limit for until-scene must be above 0.
    bool Seconds(size_t index, bool zeroAllowed, double& out) {
        if (!Number(index, "seconds", out)) return false;
        if (out < 0 || (!zeroAllowed && out == 0))
            return Fail(std::string("seconds must be ") + (zeroAllowed ? "0 or more" : "more than 0") +
                        ", found " + w_[index]);
        if (out > kMaxSeconds)
            return Fail("seconds must be at most " + std::to_string(static_cast<long long>(kMaxSeconds)) +
                        " (one day), found " + w_[index]);
        return true;
    }

    bool Wait() {
        c_.kind = ScriptCommandKind::Wait;
        return Arity(2, 2, "wait SECONDS") && Seconds(1, true, c_.seconds);
    }
    bool Frames() {
        c_.kind = ScriptCommandKind::Frames;
        if (!Arity(2, 2, "frames COUNT")) return false;
        // The parse must be tested first, since the count means nothing if it failed. Zero frames
        // is accepted.
        if (!ReadWhole(w_[1], c_.count) || c_.count < 0)
            return Fail("frame count \"" + w_[1] + "\" is not a whole number 0 or more");
        if (c_.count > kMaxFrames)
            return Fail("frame count must be at most " + std::to_string(kMaxFrames) +
                        " (a day at 60 frames a second), found " + w_[1]);
        return true;
    }
    bool UntilScene() {
        c_.kind = ScriptCommandKind::UntilScene;
        if (!Arity(2, 3, "until-scene NAME [SECONDS]")) return false;
        c_.path = w_[1];
        // Ten seconds is the default limit; Seconds overwrites it only if a third word is given.
        c_.seconds = 10;
        return w_.size() < 3 || Seconds(2, false, c_.seconds);
    }
    // Shared by press, move, release and raycast, which differ only in kind and usage text.
    bool Point(ScriptCommandKind kind, const char* usage) {
        c_.kind = kind;
        return Arity(3, 3, usage) && Number(1, "x", c_.x) && Number(2, "y", c_.y);
    }
    bool Drag() {
        c_.kind = ScriptCommandKind::Drag;
        if (!Arity(4, 5, "drag PATH DX DY [SECONDS]")) return false;
        c_.path = w_[1];
        c_.seconds = 0.5;
        // Here x and y hold the offset DX, DY, not a screen position as in the pointer commands.
        return Number(2, "dx", c_.x) && Number(3, "dy", c_.y) &&
               (w_.size() < 5 || Seconds(4, true, c_.seconds));
    }
    bool Wheel() {
        c_.kind = ScriptCommandKind::Wheel;
        if (!Arity(4, 4, "wheel X Y NOTCHES")) return false;
        if (!Number(1, "x", c_.x) || !Number(2, "y", c_.y) || !Number(3, "notches", c_.amount)) return false;
        // Both ends are allowed and the sign is kept, so -1000 passes and -1001 does not.
        if (std::abs(c_.amount) > 1000) return Fail("notches must lie within -1000..1000, found " + w_[3]);
        return true;
    }
    bool Pinch() {
        c_.kind = ScriptCommandKind::Pinch;
        if (!Arity(4, 5, "pinch X Y FACTOR [SECONDS]")) return false;
        c_.seconds = 0.5;
        if (!Number(1, "x", c_.x) || !Number(2, "y", c_.y) || !Number(3, "factor", c_.amount)) return false;
        // The ends 0.1 and 10 are accepted. The lower bound also shuts out zero and negative
        // factors.
        if (!(c_.amount >= 0.1 && c_.amount <= 10))
            return Fail("factor must lie within 0.1..10, found " + w_[3]);
        return w_.size() < 5 || Seconds(4, true, c_.seconds);
    }
    bool SecondTouch() {
        c_.kind = ScriptCommandKind::SecondTouch;
        if (!Arity(4, 4, "touch2 down|move|up X Y")) return false;
        // The phase of the touch travels in the command's text field and is limited to these three
        // words here.
        c_.text = w_[1];
        if (c_.text != "down" && c_.text != "move" && c_.text != "up")
            return Fail("\"" + c_.text + "\" is not down, move or up");
        return Number(2, "x", c_.x) && Number(3, "y", c_.y);
    }
    bool Key() {
        c_.kind = ScriptCommandKind::KeyBack;
        if (!Arity(2, 2, "key back")) return false;
        if (w_[1] != "back") return Fail("unknown key \"" + w_[1] + "\"; the only key is back");
        return true;
    }
    bool Call() {
        c_.kind = ScriptCommandKind::Call;
        if (!Arity(3, 4, "call PATH Component.Operation [ARG]")) return false;
        c_.path = w_[1];
        const std::string& call = w_[2];
        const size_t dot = call.find('.');
        // Exactly one dot with something on each side: "Panel.Open" splits into Panel and Open,
        // while ".Open", "Panel." and "A.B.C" are refused.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size() ||
            call.find('.', dot + 1) != std::string::npos)
            return Fail("\"" + call + "\" is not Component.Operation");
        c_.component = call.substr(0, dot);
        c_.operation = call.substr(dot + 1);
        // Keeps a missing argument apart from an empty one: `call P C.Op ""` sets hasArg with an
        // empty arg.
        c_.hasArg = w_.size() == 4;
        if (c_.hasArg) c_.arg = w_[3];
        return true;
    }
    bool Clock() {
        if (!Arity(2, 2, "clock YYYY-MM-DDTHH:MM:SS | clock +HOURS")) return false;
        const std::string& v = w_[1];
        // The sign alone picks the form. "+2" and "-1.5" are shifts in hours; "2" has no sign, so
        // it is tried as a date-time and reported as neither.
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            c_.kind = ScriptCommandKind::ClockShift;
            // "+-2" reads as two hours back, like "-2".
            std::string number = v.size() > 1 && v[0] == '+' && v[1] == '-' ? v.substr(1) : v;
            if (!ReadNumber(number, c_.hours)) return Fail("hours \"" + v + "\" is not a number");
            // A shift the clock cannot hold (beyond some hundred years) is a typo.
            if (std::abs(c_.hours) > 24.0 * 366 * 200) return Fail("hours \"" + v + "\" is out of range");
            return true;
        }
        c_.kind = ScriptCommandKind::ClockSet;
        auto when = ParseAutomationDateTime(v);
        if (!when) return Fail("\"" + v + "\" is neither a date-time YYYY-MM-DDTHH:MM:SS nor +HOURS");
        c_.when = *when;
        return true;
    }
    bool Ads() {
        c_.kind = ScriptCommandKind::Ads;
        if (!Arity(3, 3, "ads rewarded ready|none|watch|close, or ads interstitial ready|none")) return false;
        // The ad kind goes into the operation field and the verb into text. Only rewarded ads take
        // watch and close.
        c_.operation = w_[1];
        c_.text = w_[2];
        const std::string& v = c_.text;
        if (c_.operation == "rewarded") {
            if (v == "ready" || v == "none" || v == "watch" || v == "close") return true;
            return Fail("ads rewarded takes ready, none, watch or close, found \"" + v + "\"");
        }
        if (c_.operation == "interstitial") {
            if (v == "ready" || v == "none") return true;
            return Fail("ads interstitial takes ready or none, found \"" + v + "\"");
        }
        return Fail("unknown ad kind \"" + c_.operation + "\"; expected rewarded or interstitial");
    }
    bool Print() {
        if (!Arity(2, 2, "print PATH | print data:NAME")) return false;
        const std::string& p = w_[1];
        // Tests for the prefix at position 0. `print data:levels` stores the path "levels"; a word
        // with this prefix is therefore always taken as a data asset, even when quoted.
        if (p.rfind("data:", 0) == 0) {
            c_.kind = ScriptCommandKind::PrintData;
            c_.path = p.substr(5);
            if (c_.path.empty()) return Fail("print data: needs the data asset's name");
            return true;
        }
        return Set(ScriptCommandKind::Print, &c_.path, 1);
    }
    bool Expect() {
        // Must come before the read of the second word, which a bare `expect` does not have.
        if (w_.size() < 2)
            return Fail(
                "expect needs what to check: scene, active, text, pref, no-pref, log, sound, no-sound, "
                "coins, "
                "hit or painted");
        const std::string& what = w_[1];
        if (what == "scene")
            return Arity(3, 3, "expect scene NAME") && Set(ScriptCommandKind::ExpectScene, &c_.path, 2);
        if (what == "active") {
            c_.kind = ScriptCommandKind::ExpectActive;
            if (!Arity(4, 4, "expect active PATH true|false")) return false;
            c_.path = w_[2];
            // Only the exact lower-case words pass. Without this test, "True" or a typo would
            // silently become false in the comparison that sets the flag.
            if (w_[3] != "true" && w_[3] != "false")
                return Fail("expected true or false, found \"" + w_[3] + "\"");
            c_.flag = w_[3] == "true";
            return true;
        }
        // Both checks have the same shape, a key or path followed by the wanted value. The value
        // is one word, so text with blanks must be quoted or the count check reports too many
        // arguments.
        if (what == "text" || what == "pref") {
            c_.kind = what == "text" ? ScriptCommandKind::ExpectText : ScriptCommandKind::ExpectPref;
            if (!Arity(4, 4, what == "text" ? "expect text PATH \"TEXT\"" : "expect pref KEY VALUE"))
                return false;
            c_.path = w_[2];
            c_.text = w_[3];
            return true;
        }
        if (what == "no-pref")
            return Arity(3, 3, "expect no-pref KEY") && Set(ScriptCommandKind::ExpectNoPref, &c_.path, 2);
        if (what == "log")
            return Arity(3, 3, "expect log \"LINE\"") && Set(ScriptCommandKind::ExpectLog, &c_.text, 2);
        if (what == "sound")
            return Arity(3, 3, "expect sound NAME") && Set(ScriptCommandKind::ExpectSound, &c_.text, 2);
        if (what == "no-sound")
            return Arity(3, 3, "expect no-sound NAME") && Set(ScriptCommandKind::ExpectSilent, &c_.text, 2);
        if (what == "coins") {
            c_.kind = ScriptCommandKind::ExpectCoins;
            if (!Arity(3, 3, "expect coins N")) return false;
            // No range check follows, so a negative count is accepted and compared as it is.
            if (!ReadWhole(w_[2], c_.count)) return Fail("coins \"" + w_[2] + "\" is not a whole number");
            return true;
        }
        if (what == "hit") return ExpectHit();
        if (what == "painted") {
            c_.kind = ScriptCommandKind::ExpectPainted;
            if (!Arity(5, 5, "expect painted PATH texture:BASE texture:MASK")) return false;
            c_.path = w_[2];
            c_.text = w_[3];
            c_.arg = w_[4];
            // The runner's ExpectPainted cuts the first 8 characters, the length of "texture:",
            // off both names without looking. This check is what makes that cut valid; change the
            // two together.
            if (c_.text.rfind("texture:", 0) != 0 || c_.arg.rfind("texture:", 0) != 0)
                return Fail("expect painted names its base and mask as texture:PATH");
            return true;
        }
        return Fail("unknown check \"expect " + what + "\"");
    }
    // The box is given as two corners: `expect hit 100 200 Face 0.2 0.3 0.4 0.5` stores uvMin as
    // 0.2, 0.3 and uvMax as 0.4, 0.5.
    bool ExpectHit() {
        c_.kind = ScriptCommandKind::ExpectHit;
        if (!Arity(9, 9, "expect hit X Y PATH U0 V0 U1 V1")) return false;
        c_.path = w_[4];
        if (!Number(2, "x", c_.x) || !Number(3, "y", c_.y) || !Number(5, "u0", c_.uvMin[0]) ||
            !Number(6, "v0", c_.uvMin[1]) || !Number(7, "u1", c_.uvMax[0]) || !Number(8, "v1", c_.uvMax[1]))
            return false;
        // A box with its corners swapped could not contain a point, so the expect would fail on
        // each run. Equal corners are allowed because the runner's comparison includes the edges.
        if (c_.uvMin[0] > c_.uvMax[0] || c_.uvMin[1] > c_.uvMax[1])
            return Fail("the texture coordinate box needs U0 <= U1 and V0 <= V1");
        return true;
    }

    const std::vector<std::string>& w_;
    ScriptCommand& c_;
    std::string& error_;
    // Stays false for an unknown check such as `expect foo`; only the command word sets it.
    bool unknown_ = false;
};

}  // namespace

// Fills `text` from the stream in blocks of 64 KB and stops at the first limit broken. On a false
// return `text` may hold part of the script and should not be used.
bool ReadScriptStream(std::istream& in, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    char buffer[64 * 1024];
    size_t lineStart = 0;
    int lineNo = 1;
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block is usually short, and reading it sets the stream's fail state, yet its
        // bytes are valid. They are counted here and handled before the loop condition is tested
        // again.
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        // Tested before appending, so the text does not grow past maxBytes; a script of exactly
        // that size is accepted.
        if (text.size() + got > maxBytes) {
            error = "the script is more than the " + std::to_string(maxBytes / (1024 * 1024)) +
                    " MB a script may have";
            return false;
        }
        // Only the new bytes are searched for line ends. lineStart and lineNo carry over between
        // blocks, so a line that spans two of them is still measured whole.
        const size_t from = text.size();
        text.append(buffer, got);
        // Captures by reference, so each call sees the current line start and number. A line of
        // exactly the limit passes, and a '\r' before the line end counts towards its length.
        auto tooLong = [&](size_t end) {
            if (end - lineStart <= kMaxScriptLineLength) return false;
            error = "line " + std::to_string(lineNo) + ": longer than the " +
                    std::to_string(kMaxScriptLineLength) + " characters a line may have";
            return true;
        };
        for (size_t i = from; i < text.size(); ++i) {
            if (text[i] != '\n') continue;
            if (tooLong(i)) return false;
            lineStart = i + 1;
            ++lineNo;
        }
        // Checks the line still open at the end of the block, so input without line ends is
        // refused after the block that breaks the limit instead of being read up to maxBytes. It
        // also covers a last line with no '\n'.
        if (tooLong(text.size())) return false;
    }
    // Reaching the end normally sets the eof and fail bits, so only bad() tells a real read error
    // from a finished script.
    if (in.bad()) {
        error = "cannot read it";
        return false;
    }
    return true;
}

// Returns both lists even when there are errors; the commands of good lines are kept beside them,
// so the caller has to look at the errors before running anything.
AutomationScript AutomationScript::Parse(std::string_view text) {
    AutomationScript script;
    // Left in place, the mark would become part of the first word and make a valid command
    // unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from some editors
    int lineNo = 0;
    size_t pos = 0;
    std::vector<std::string> words;
    // With `<=`, text ending in '\n' gets one more pass over an empty line, which is skipped. For
    // "quit\n", pos goes 0, 5, 6, and 6 ends the loop, being past the size of 5.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before the first `continue`, so blank, comment and faulty lines keep the numbers
        // in step with an editor.
        ++lineNo;
        std::string error;
        size_t contentEnd = 0;
        // Repeats the limit of ReadScriptStream because Parse takes text from any source, such as
        // a string passed straight to Run.
        if (line.size() > kMaxScriptLineLength) {
            script.errors_.push_back({lineNo, "the line has " + std::to_string(line.size()) +
                                                  " characters, more than the " +
                                                  std::to_string(kMaxScriptLineLength) + " a line may have"});
            continue;
        }
        if (const size_t nul = line.find('\0'); nul != std::string_view::npos) {
            script.errors_.push_back({lineNo, "a NUL byte at column " + std::to_string(nul + 1) +
                                                  "; a script is text (is this the right file?)"});
            continue;
        }
        if (!Tokenize(line, words, error, contentEnd)) {
            script.errors_.push_back({lineNo, error});
            continue;
        }
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        // Keeps the command as written, with its quotes but without the comment: `tap "A B"  # go`
        // is stored as `tap "A B"`.
        c.source = std::string(Trim(line.substr(0, contentEnd)));
        CommandReader reader(words, c, error);
        if (!reader.Read()) {
            // Puts the command's name in front of the message, as in `wait: seconds must be 0 or
            // more, found -1`. An unknown command's message already names the word.
            script.errors_.push_back({lineNo, reader.unknown() ? error : words[0] + ": " + error});
            continue;
        }
        script.commands_.push_back(std::move(c));
    }
    return script;
}

}  // namespace plumage
