// The stored and the automation date-time texts: anything parsed writes back as a text that parses
// to the same moment; nothing else is accepted, and no time writes as a crash.
#include <stdlib.h>
#include <time.h>

#include <cstring>

#include "fuzz_support.h"
#include "platform/base/date_time.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight time, so the gap and the doubled hour are met.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace plumage;
    const std::string text = fuzz::Text(data, size);
    for (auto parse : {&ParseLocalDateTime, &ParseAutomationDateTime}) {
        const std::optional<TimePoint> t = parse(text);
        if (!t) continue;
        if (text.size() != 19) fuzz::Fault("accepted a text of " + std::to_string(text.size()) + " bytes");
        const std::string written = FormatLocalDateTime(*t);
        const std::optional<TimePoint> back = ParseLocalDateTime(written);
        if (!back || *back != *t)
            fuzz::Fault("\"" + text + "\" writes as \"" + written + "\", which reads back different");
    }
    // Any moment at all, as the clock could be set to.
    if (size >= sizeof(int64_t)) {
        int64_t ticks;
        std::memcpy(&ticks, data, sizeof ticks);
        const TimePoint t{TimePoint::duration(ticks)};
        const std::string written = FormatLocalDateTime(t);
        if (written.size() < 19) fuzz::Fault("a moment wrote as \"" + written + "\"");
        (void)ParseLocalDateTime(written);
    }
    return 0;
}
