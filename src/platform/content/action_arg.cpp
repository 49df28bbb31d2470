/*
 * Converts the constant stored with an action into the type its operation takes. A missing
 * argument becomes the empty value of that type, while a kind that does not fit sets error. Texts
 * are also parsed as numbers, booleans or object paths, so content may write those values as
 * strings.
 */
#include "platform/content/action_arg.h"

#include <charconv>
#include <cstdlib>

#include "platform/base/float_chars.h"
#include "platform/object/game_object.h"
#include "platform/object/world.h"

namespace plumage {

std::optional<std::string> ArgToText(const ActionArg& a, std::string& error) {
    switch (a.kind) {
        case ActionArg::Kind::Text:
            return a.text;
        case ActionArg::Kind::None:
            return std::string();
        default:
            error = "the operation takes a text";
            return std::nullopt;
    }
}

std::optional<double> ArgToNumber(const ActionArg& a, std::string& error) {
    if (a.kind == ActionArg::Kind::Number) return a.number;
    if (a.kind == ActionArg::Kind::None) return 0.0;
    if (a.kind == ActionArg::Kind::Text) {
        // from_chars, not strtod: under a locale with decimal commas strtod stops at the point.
        const char* begin = a.text.data();
        const char* end = begin + a.text.size();
        // from_chars accepts no leading plus, so "+5" is read from the 5.
        if (begin != end && *begin == '+') ++begin;
        double v = 0;
        const auto [ptr, ec] = FloatFromChars(begin, end, v);
        // The whole text must be used up: "12px" stops at the p and is refused, and so is an empty
        // text, unlike a missing argument.
        if (begin != end && ec == std::errc() && ptr == end) return v;
    }
    error = "the operation takes a number";
    return std::nullopt;
}

std::optional<bool> ArgToBool(const ActionArg& a, std::string& error) {
    if (a.kind == ActionArg::Kind::Bool) return a.boolean;
    if (a.kind == ActionArg::Kind::None) return false;
    if (a.kind == ActionArg::Kind::Text && (a.text == "true" || a.text == "false")) return a.text == "true";
    error = "the operation takes true or false";
    return std::nullopt;
}

// nullptr alone does not mean failure: a missing argument gives it too and leaves error untouched,
// so callers need to look at error.
GameObject* ArgToObject(const ActionArg& a, std::string& error) {
    if (a.kind == ActionArg::Kind::Object) {
        if (!a.object && !a.objectPath.empty()) error = "the object \"" + a.objectPath + "\" is gone";
        return a.object.get();
    }
    if (a.kind == ActionArg::Kind::None) return nullptr;
    if (a.kind == ActionArg::Kind::Text) {
        std::string path = a.text;
        // The @ of content references is optional here: "@Menu/Play" and "Menu/Play" find the same
        // object.
        if (!path.empty() && path[0] == '@') path.erase(0, 1);
        if (GameObject* g = World::Instance().FindPath(path)) return g;
        error = "no object at \"" + a.text + "\"";
        return nullptr;
    }
    error = "the operation takes an object";
    return nullptr;
}

}  // namespace plumage
