#pragma once
#include <string>

#include "platform/backend/headless/runner.h"

namespace plumage {

// What one command came to; shared by the runner's source files.
struct AutomationRunner::Outcome {
    int status = kAutomationOk;
    bool quit = false;
    std::string message;   // status 2: what is wrong
    std::string expected;  // status 1
    std::string actual;    // status 1

    static Outcome Ok() { return {}; }
    static Outcome Error(std::string message) {
        Outcome o;
        o.status = kAutomationScriptError;
        o.message = std::move(message);
        return o;
    }
    static Outcome Failed(std::string expected, std::string actual) {
        Outcome o;
        o.status = kAutomationExpectFailed;
        o.expected = std::move(expected);
        o.actual = std::move(actual);
        return o;
    }
    // A command whose hook the game did not plug in.
    static Outcome Missing(const std::string& command, const char* facility) {
        return Error(command + " needs " + facility + ", which this build does not have yet");
    }
};

}  // namespace plumage
