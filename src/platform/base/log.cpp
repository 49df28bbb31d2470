/*
 * Keeps the program's log in memory and copies each line, as configured, to a file, to stderr and,
 * for problems, to a separate stream. Error adds a prefix and goes through Report, which calls
 * Write and then the problem stream. All of it shares one state behind one lock, so lines from
 * several threads do not mix.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace plumage {
namespace {

// One lock for all of it: an SDK's continuation may write from its own thread.
struct LogState {
    std::recursive_mutex lock;  // Report writes while holding it
    std::vector<std::string> lines;
    // Index of the first line TakeUnread has not yet returned, not a count of unread lines.
    size_t unread = 0;
    bool enabled = true;
    bool echo = false;
    // Not owned: the stream must outlive its use here, or be reset to null first.
    std::ostream* problems = nullptr;
    std::ofstream file;
};

// Built on first use, so logging also works while other static objects are being constructed.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    std::lock_guard hold(s.lock);
    // While disabled, a line is dropped altogether, not held back for later.
    if (!s.enabled) return;
    s.lines.emplace_back(line);
    if (s.file.is_open()) {
        s.file << line << '\n';
        // Flushed line by line, so the file holds the last lines even if the process crashes.
        s.file.flush();
    }
    if (s.echo) std::cerr << line << '\n';
}

void Log::Error(std::string_view line) { Report("Error: " + std::string(line)); }

void Log::Report(std::string_view line) {
    LogState& s = State();
    std::lock_guard hold(s.lock);
    Write(line);
    // With echo on, the line is on stderr already.
    if (s.enabled && s.problems && !(s.echo && s.problems == &std::cerr)) {
        *s.problems << line << '\n';
        s.problems->flush();
    }
}

void Log::SetProblemStream(std::ostream* out) {
    std::lock_guard hold(State().lock);
    State().problems = out;
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard hold(State().lock);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard hold(State().lock);
    return State().enabled;
}

void Log::SetFile(const std::filesystem::path& path) {
    LogState& s = State();
    std::lock_guard hold(s.lock);
    // The old file is closed before the new path is checked, so after a refusal no file is open.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    // Opening a pipe for writing would wait for a reader forever; a folder cannot be written at all.
    std::error_code ec;
    const auto type = std::filesystem::status(path, ec).type();
    // A failed status call yields neither type, so such a path is refused as well.
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        std::cerr << "cannot open log file " << path.string() << ": it is not a regular file\n";
        return;
    }
    s.file.open(path, std::ios::out | std::ios::app);
    if (!s.file) std::cerr << "cannot open log file " << path.string() << '\n';
}

void Log::SetEcho(bool echo) {
    std::lock_guard hold(State().lock);
    State().echo = echo;
}

std::vector<std::string> Log::TakeUnread() {
    LogState& s = State();
    std::lock_guard hold(s.lock);
    // With five lines and `unread` at 3, the last two are returned and `unread` becomes 5; the
    // lines stay in memory for Lines and Contains.
    std::vector<std::string> out(s.lines.begin() + static_cast<long>(s.unread), s.lines.end());
    s.unread = s.lines.size();
    return out;
}

// Returns a copy, since a reference would be read outside the lock.
std::vector<std::string> Log::Lines() {
    std::lock_guard hold(State().lock);
    return State().lines;
}

bool Log::Contains(std::string_view line) {
    std::lock_guard hold(State().lock);
    for (const auto& l : State().lines)
        if (l == line) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard hold(State().lock);
    State().lines.clear();
    // Must go back to 0 with the lines, or TakeUnread would start past the end of the list.
    State().unread = 0;
}

}  // namespace plumage
