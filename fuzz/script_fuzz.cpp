// The automation script reader: any text ends in commands or line-numbered errors.
#include <algorithm>
#include <sstream>

#include "fuzz_support.h"
#include "platform/backend/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    const std::string text = fuzz::Text(data, size);
    std::istringstream in(text);
    std::string read;
    std::string error;
    // Either outcome will do: a read must return the text byte for byte, a refusal must say why.
    // Parsing below uses the original text in both cases.
    if (ReadScriptStream(in, 1 << 20, read, error)) {
        if (read != text) fuzz::Fault("the stream read changed the script");
    } else if (error.empty()) {
        fuzz::Fault("a stream refused without a reason");
    }
    const AutomationScript script = AutomationScript::Parse(text);
    const long long lines = 1 + static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
    for (const ScriptError& e : script.errors()) {
        if (e.line < 1 || e.line > lines) fuzz::Fault("an error at line " + std::to_string(e.line));
        if (e.message.empty()) fuzz::Fault("an error without a message");
    }
    int last = 0;
    for (const ScriptCommand& c : script.commands()) {
        // Commands must come in strictly rising line order, so one line gives at most one command;
        // errors need only lie within the text.
        if (c.line <= last || c.line > lines) fuzz::Fault("a command at line " + std::to_string(c.line));
        last = c.line;
    }
    return 0;
}
