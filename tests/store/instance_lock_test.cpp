/*
 * Checks that one process at a time can hold the lock on a data folder, with a forked child as the
 * rival. The child tries for the lock inside the constructor and reports the result as one byte
 * through a pipe; the parent reads it with Locked, then calls Finish to end and reap the child.
 * That order matters, because Finish closes the pipe end that Locked reads from.
 */
#include "platform/store/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/store_test_util.h"

namespace plumage {
namespace {

// Forks a child that takes the lock, tells the parent whether it got it, and waits to be told to exit.
struct LockHolder {
    pid_t pid = -1;
    int toParent[2] = {-1, -1};
    int toChild[2] = {-1, -1};

    explicit LockHolder(const std::filesystem::path& dir) {
        if (pipe(toParent) != 0 || pipe(toChild) != 0) ADD_FAILURE() << "pipe failed";
        pid = fork();
        if (pid == 0) {
            std::string error;
            // Nothing here releases the lock by hand: _exit runs no destructors, so it is the end
            // of the process that frees it, after a normal exit as after SIGKILL.
            auto lock = InstanceLock::Acquire(dir, error);
            const char got = lock ? 'y' : 'n';
            if (write(toParent[1], &got, 1) != 1) _exit(2);
            char go;
            if (read(toChild[0], &go, 1) < 0) _exit(2);
            _exit(0);
        }
        // With the parent's copy of the write end closed, Locked meets end of file and returns
        // false if the child dies before reporting, instead of blocking.
        close(toParent[1]);
        close(toChild[0]);
    }
    bool Locked() {
        char got = 0;
        return read(toParent[0], &got, 1) == 1 && got == 'y';
    }
    void Finish(bool kill9) {
        if (kill9)
            kill(pid, SIGKILL);
        else if (write(toChild[1], "x", 1) != 1)
            ADD_FAILURE() << "child gone";
        int status = 0;
        // Waiting until the child is gone lets the caller try the lock right afterwards without a
        // race.
        waitpid(pid, &status, 0);
        close(toParent[0]);
        close(toChild[1]);
    }
};

TEST(InstanceLock, HeldByAnotherProcessUntilItEnds) {
    for (bool kill9 : {false, true}) {
        SCOPED_TRACE(kill9 ? "holder killed" : "holder exits");
        test::TempDir dir;
        LockHolder holder(dir.path);
        ASSERT_TRUE(holder.Locked());

        std::string error;
        EXPECT_EQ(InstanceLock::Acquire(dir.path, error), nullptr);
        EXPECT_EQ(error, "another Plumage is already running with data folder " + dir.path.string());

        holder.Finish(kill9);
        error.clear();
        EXPECT_NE(InstanceLock::Acquire(dir.path, error), nullptr) << error;
    }
}

TEST(InstanceLock, ReleasedByTheDestructor) {
    test::TempDir dir;
    std::string error;
    auto first = InstanceLock::Acquire(dir.path, error);
    ASSERT_NE(first, nullptr) << error;
    {
        // The child sees the parent's lock as someone else's.
        LockHolder holder(dir.path);
        EXPECT_FALSE(holder.Locked());
        holder.Finish(false);
    }
    first.reset();
    LockHolder holder(dir.path);
    EXPECT_TRUE(holder.Locked());
    holder.Finish(false);
}

TEST(InstanceLock, MissingFolderIsAnError) {
    test::TempDir dir;
    std::string error;
    EXPECT_EQ(InstanceLock::Acquire(dir.path / "missing", error), nullptr);
    EXPECT_NE(error.find("plumage.lock"), std::string::npos) << error;
}

}  // namespace
}  // namespace plumage
