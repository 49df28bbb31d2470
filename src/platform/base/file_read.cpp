/*
 * Opens and reads files whose path may lead to something else, such as a folder or a pipe.
 * OpenRegularFile judges kind and size from the descriptor it has just opened, so what it checked
 * is what gets read. ReadRegularFile adds the read loop on top.
 */
#include "platform/base/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plumage {

std::string FileKind(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

namespace {

std::string Size(size_t bytes) {
    if (bytes >= 1024 * 1024) {
        // One decimal, cut rather than rounded, so a file just past a limit never reads as the limit.
        const size_t tenths = bytes * 10 / (1024 * 1024);
        // A zero decimal is dropped: 1572864 bytes make 15 tenths, "1.5 MB", and 2097152 make 20,
        // "2 MB".
        return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " MB";
    }
    if (bytes >= 1024) return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// `size` is set only on success, when the descriptor passes to the caller; on every refusal it is
// closed here.
int OpenRegularFile(const std::filesystem::path& path, size_t maxBytes, size_t& size, std::string& error) {
    // Non-blocking, so that opening a FIFO returns at once; the kind is checked on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT ? "file not found" : std::string("cannot open: ") + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = "is " + FileKind(st.st_mode) + ", not a file";
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "is " + Size(static_cast<size_t>(st.st_size)) + ", more than the " + Size(maxBytes) +
                " a file may have";
    } else {
        size = static_cast<size_t>(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

bool ReadRegularFile(const std::filesystem::path& path, size_t maxBytes, std::string& out,
                     std::string& error) {
    out.clear();
    size_t size = 0;
    const int fd = OpenRegularFile(path, maxBytes, size, error);
    if (fd < 0) return false;
    // The size found at opening bounds the read, so bytes added to the file afterwards are left
    // out.
    out.resize(size);
    size_t done = 0;
    bool ok = true;
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        // A signal interrupted the call before it read anything, so the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read: ") + std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;  // shrank while reading: keep what is there
        done += static_cast<size_t>(n);
    }
    // After an error `out` is emptied, so a caller never gets half a file along with false.
    out.resize(ok ? done : 0);
    ::close(fd);
    return ok;
}

}  // namespace plumage
