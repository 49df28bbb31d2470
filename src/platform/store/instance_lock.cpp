/*
 * Holds an exclusive flock on a file in the data folder. The open descriptor carries the lock:
 * Acquire hands it to the object, and closing it in the destructor releases it.
 */
#include "platform/store/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plumage {

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::filesystem::path& dir, std::string& error) {
    const std::filesystem::path file = dir / "plumage.lock";
    // Close-on-exec: a child program must not keep the folder locked after we exit.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; only a call interrupted
    // by a signal is repeated.
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // close() may overwrite errno, so it is kept first.
        const int cause = errno;
        close(fd);
        if (cause == EWOULDBLOCK)
            error = "another Plumage is already running with data folder " + dir.string();
        else
            error = "cannot lock " + file.string() + ": " + std::strerror(cause);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock() { close(fd); }

}  // namespace plumage
