/*
 * Replaces or extends regular files on a POSIX file system. WriteRegularFile first resolves what
 * the path leads to and checks its folder, then fills a temporary file beside the target, syncs it
 * and renames it into place; until that rename the target is untouched, and a failure removes the
 * temporary. AppendRegularFile resolves the path the same way but writes straight into the target.
 * The helpers report through `error`, with the system's reason added where there is one.
 */
#include "platform/base/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/base/file_read.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

std::string Errno(const char* what, int code) { return std::string(what) + ": " + std::strerror(code); }

// What a write to `path` may replace: the path itself, or the regular file a link leads to. Only
// looks (lstat, stat), so that a pipe or a device is never opened. `existing` is 0 when nothing is
// there, else the mode of the file that is.
bool ResolveTarget(const fs::path& path, fs::path& target, mode_t& existing, std::string& error) {
    struct stat st {};
    existing = 0;
    target = path;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;  // the folder's own check says more
        error = Errno("cannot look at it", errno);
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        // stat follows the link and overwrites `st`, so from here on the mode is that of the file
        // it leads to.
        if (::stat(path.c_str(), &st) != 0) {
            error = errno == ENOENT ? "is a link to a file that is not there"
                                    : Errno("cannot follow the link", errno);
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "is a link to " + FileKind(st.st_mode) + ", not a file";
            return false;
        }
        std::error_code ec;
        // The rename must land on the real file: renaming over `path` would replace the link
        // itself and leave its file as it was.
        target = fs::canonical(path, ec);
        if (ec) {
            error = "cannot follow the link: " + ec.message();
            return false;
        }
    } else if (!S_ISREG(st.st_mode)) {
        error = "is " + FileKind(st.st_mode) + ", not a file";
        return false;
    }
    // The mode includes the file type bits, so it is nonzero even for a file with no permissions,
    // and 0 can stand for "nothing there".
    existing = st.st_mode;
    return true;
}

bool CheckFolder(const fs::path& folder, std::string& error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = errno == ENOENT ? "the folder " + folder.string() + " does not exist"
                                : Errno(("cannot use the folder " + folder.string()).c_str(), errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = folder.string() + " is not a folder";
        return false;
    }
    return true;
}

// A new file of our own beside the target, never one that was there.
int CreateTemporary(const fs::path& target, fs::path& temp, std::string& error) {
    // Together with the process id this keeps names apart between threads and between running
    // processes.
    static std::atomic<unsigned> counter{0};
    const fs::path folder = target.parent_path();
    // A name already taken, perhaps left by a process that was killed, moves on to the next
    // number; any other error ends the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(counter++));
        // O_EXCL makes the call fail rather than open an existing file or follow a link placed at
        // that name.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            error = Errno("cannot create a file in its folder", errno);
            return -1;
        }
    }
    error = "no free temporary name in its folder";
    return -1;
}

// Makes the rename itself last through a power loss, since the new name is stored in the folder.
// The file is already in place by then, so a failure here is not reported.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// write may take only part of the bytes, so the view is cut by what was taken and the rest is
// offered again.
bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so EIO stands in for it; going on could
            // loop forever.
            error = Errno("cannot write", n < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool WriteRegularFile(const fs::path& path, const FileFiller& fill, std::string& error) {
    error.clear();
    if (path.empty() || !path.has_filename()) {
        error = "is not a file name";
        return false;
    }
    fs::path target;
    mode_t existing = 0;
    if (!ResolveTarget(path, target, existing, error)) return false;
    // A bare name such as "a.txt" has an empty parent, which stat and open would refuse; "./a.txt"
    // names the same file with a usable folder.
    if (target.parent_path().empty()) target = fs::path(".") / target;
    if (!CheckFolder(target.parent_path(), error)) return false;

    fs::path temp;
    const int fd = CreateTemporary(target, temp, error);
    if (fd < 0) return false;
    // A replaced file keeps its permissions.
    if (existing) ::fchmod(fd, existing & 07777);
    // From here the stream owns the descriptor, and fclose closes both; only when fdopen fails is
    // it closed by hand.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        error = Errno("cannot write", errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    bool ok = fill(file, error);
    // Call it right after the failing function, before anything else can change errno.
    auto failed = [&ok, &error](const char* what) {
        ok = false;
        error = Errno(what, errno);
    };
    // This moves stdio's buffer to the system; fsync sees only what has arrived there, so the
    // order matters.
    if (ok && std::fflush(file) != 0) failed("cannot write");
    // On the disk before the rename, so that a crash never leaves the target empty.
    if (ok && ::fsync(fd) != 0) failed("cannot write");
    // Closes in every case, but a failure here does not replace an earlier error.
    if (std::fclose(file) != 0 && ok) failed("cannot write");
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) failed("cannot replace it");
    if (!ok) {
        // A filler may return false without giving a reason, and the caller still needs one.
        if (error.empty()) error = "cannot write";
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

// An empty view skips fwrite and leaves an empty file.
bool WriteRegularFile(const fs::path& path, std::string_view bytes, std::string& error) {
    return WriteRegularFile(
        path,
        [bytes](std::FILE* file, std::string& e) {
            if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
                e = Errno("cannot write", errno);
                return false;
            }
            return true;
        },
        error);
}

// There is no temporary file here: if a write fails midway, the bytes already appended stay.
bool AppendRegularFile(const fs::path& path, std::string_view bytes, std::string& error) {
    error.clear();
    fs::path target;
    mode_t existing = 0;
    if (!ResolveTarget(path, target, existing, error)) return false;
    // Non-blocking, and checked again on what was opened: the path may have changed meanwhile.
    const int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Errno("cannot open", errno);
        return false;
    }
    struct stat st {};
    bool ok = true;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "is not a regular file";
        ok = false;
    }
    if (ok) ok = WriteAll(fd, bytes, error);
    ::close(fd);
    return ok;
}

}  // namespace plumage
