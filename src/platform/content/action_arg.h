#pragma once
#include <optional>
#include <string>

#include "platform/object/ref.h"

namespace plumage {

class GameObject;

// The optional constant argument of a bound operation.
struct ActionArg {
    enum class Kind { None, Text, Number, Bool, Object };
    Kind kind = Kind::None;
    std::string text;
    double number = 0;
    bool boolean = false;
    Ref<GameObject> object;
    std::string objectPath;  // as written, for messages and dumps

    static ActionArg Text(std::string t) {
        ActionArg a;
        a.kind = Kind::Text;
        a.text = std::move(t);
        return a;
    }
    static ActionArg Number(double n) {
        ActionArg a;
        a.kind = Kind::Number;
        a.number = n;
        return a;
    }
    static ActionArg Bool(bool b) {
        ActionArg a;
        a.kind = Kind::Bool;
        a.boolean = b;
        return a;
    }
    static ActionArg Object(Ref<GameObject> o) {
        ActionArg a;
        a.kind = Kind::Object;
        a.object = o;
        return a;
    }
};

// Conversions to an operation's parameter type; nullopt with `error` set when impossible.
std::optional<std::string> ArgToText(const ActionArg& a, std::string& error);
std::optional<double> ArgToNumber(const ActionArg& a, std::string& error);
std::optional<bool> ArgToBool(const ActionArg& a, std::string& error);
GameObject* ArgToObject(const ActionArg& a, std::string& error);

}  // namespace plumage
