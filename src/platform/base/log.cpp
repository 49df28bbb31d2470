#include "platform/base/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace plumage {
namespace {

struct LogState {
    std::vector<std::string> lines;
    size_t unread = 0;
    bool enabled = true;
    bool echo = false;
    std::ostream* problems = nullptr;
    std::ofstream file;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    if (!s.enabled) return;
    s.lines.emplace_back(line);
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    if (s.echo) std::cerr << line << '\n';
}

void Log::Error(std::string_view line) { Report("Error: " + std::string(line)); }

void Log::Report(std::string_view line) {
    Write(line);
    LogState& s = State();
    // With echo on, the line is on stderr already.
    if (s.enabled && s.problems && !(s.echo && s.problems == &std::cerr)) {
        *s.problems << line << '\n';
        s.problems->flush();
    }
}

void Log::SetProblemStream(std::ostream* out) { State().problems = out; }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    // Opening a pipe for writing would wait for a reader forever; a folder cannot be written at all.
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        std::cerr << "cannot open log file " << path.string() << ": it is not a regular file\n";
        return;
    }
    s.file.open(path, std::ios::out | std::ios::app);
    if (!s.file) std::cerr << "cannot open log file " << path.string() << '\n';
}

void Log::SetEcho(bool echo) { State().echo = echo; }

std::vector<std::string> Log::TakeUnread() {
    LogState& s = State();
    std::vector<std::string> out(s.lines.begin() + static_cast<long>(s.unread), s.lines.end());
    s.unread = s.lines.size();
    return out;
}

const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view line) {
    for (const auto& l : State().lines)
        if (l == line) return true;
    return false;
}

void Log::Clear() {
    State().lines.clear();
    State().unread = 0;
}

}  // namespace plumage
