// A save that returned true must survive the process being killed at any later moment,
// including in the middle of the next save or of a checkpoint.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "store/store_test_util.h"

namespace plumage {
namespace {

// The child: a storm of Set + Save on the same folder, reporting each committed counter.
[[noreturn]] void SaveStorm(const std::filesystem::path& dir, int writeFd, uint32_t first) {
    Log::SetEnabled(false);
    // Exit codes 3, 4 and 5 tell in the child's status which step failed; the parent accepts
    // nothing but death by SIGKILL.
    if (!Prefs::Open(dir)) _exit(3);
    for (uint32_t i = first;; ++i) {
        const std::string n = std::to_string(i);
        Prefs::SetInt("counter", static_cast<int>(i));
        Prefs::SetInt("k" + n, static_cast<int>(i));
        // The 64 text keys are reused with values of 100 to 399 characters, so rows are
        // overwritten by longer and shorter ones. Round 65, for example, writes 165 times 'n' to
        // "text1".
        Prefs::SetString("text" + std::to_string(i % 64),
                         std::string(100 + i % 300, 'a' + static_cast<char>(i % 26)));
        // Dropping the temp key of the round before makes the saves mix deletions with new and
        // changed rows.
        Prefs::DeleteKey("k" + std::to_string(i - 1) + "-temp");
        Prefs::SetFloat("k" + n + "-temp", static_cast<float>(i));
        if (!Prefs::Save()) _exit(4);
        // Sent only after Save returned true, so each number that reaches the parent stands for a
        // save that must survive.
        if (write(writeFd, &i, sizeof i) != sizeof i) _exit(5);
    }
}

// Collects what the child reports until the deadline, then kills it hard.
std::vector<uint32_t> RunAndKill(const std::filesystem::path& dir, uint32_t first,
                                 std::chrono::milliseconds delay, int& childStatus) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        SaveStorm(dir, fds[1], first);
    }
    // Once the child is dead no write end is left open, so the last drain meets end of file and
    // returns false.
    close(fds[1]);
    std::vector<uint32_t> reported;
    const auto deadline = std::chrono::steady_clock::now() + delay;
    // Drain while the child runs, so that a full pipe never stalls it.
    std::string pending;
    auto drain = [&](int timeoutMs) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, static_cast<size_t>(n));
        return true;
    };
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a millisecond left is cut to 0, and a deadline just passed can give a negative
        // number, which poll takes as waiting without limit. The floor of 1 rules out both.
        drain(static_cast<int>(std::max<int64_t>(1, left.count())));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &childStatus, 0);
    // Bytes written just before the kill stay in the pipe. Without this loop the latest saves, the
    // ones most at risk, would go unchecked.
    while (drain(0)) {
    }
    close(fds[0]);
    // The bytes of all reads were joined first, so a number split between two reads comes out
    // whole.
    for (size_t at = 0; at + sizeof(uint32_t) <= pending.size(); at += sizeof(uint32_t)) {
        uint32_t v;
        std::memcpy(&v, pending.data() + at, sizeof v);
        reported.push_back(v);
    }
    return reported;
}

TEST(PrefsDurability, EveryCommittedSaveSurvivesSigkill) {
    Prefs::Close();
    test::TempDir dir;
    std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> jitter(0, 40);
    const int baseDelaysMs[] = {5, 30, 80, 150, 250, 400};

    uint32_t next = 1;
    size_t committed = 0;
    for (int baseMs : baseDelaysMs) {
        const auto delay = std::chrono::milliseconds(baseMs + jitter(rng));
        SCOPED_TRACE("kill after " + std::to_string(delay.count()) + " ms, counter from " +
                     std::to_string(next));
        int status = 0;
        const std::vector<uint32_t> reported = RunAndKill(dir.path, next, delay, status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status;
        committed += reported.size();

        Log::Clear();
        ASSERT_TRUE(Prefs::Open(dir.path));
        EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
        for (uint32_t v : reported) {
            ASSERT_EQ(Prefs::GetInt("k" + std::to_string(v), -1), static_cast<int>(v)) << "lost save " << v;
        }
        // The child can die after a save but before reporting it, so the stored counter may be
        // ahead. With 41 as the last report and 42 saved, the counter reads 42 and the next storm
        // starts at 43.
        const int counter = Prefs::GetInt("counter", 0);
        if (!reported.empty()) {
            EXPECT_GE(counter, static_cast<int>(reported.back()));
        }
        // The next storm starts past whatever was committed, reported or not.
        next = static_cast<uint32_t>(std::max<int>(counter, static_cast<int>(next) - 1)) + 1;
        Prefs::Close();
    }
    // If each kill came before the first report, the loops above would have compared nothing and
    // still passed.
    EXPECT_GT(committed, 0u) << "no save finished before any kill: the test proved nothing";
}

}  // namespace
}  // namespace plumage
