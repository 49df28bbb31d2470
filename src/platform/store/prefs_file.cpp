#include "platform/store/prefs_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/base/file_read.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::string NotAFileProblem(const fs::path& file) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0) return "";  // missing: a new store; otherwise the open says why
    if (S_ISREG(st.st_mode)) return "";
    if (!S_ISLNK(st.st_mode)) return "it is " + FileKind(st.st_mode) + ", not a file";
    // SQLite would create the missing file a link leads to, wherever that is.
    if (::stat(file.c_str(), &st) != 0) return "it is a link to a file that is not there";
    if (!S_ISREG(st.st_mode)) return "it is a link to " + FileKind(st.st_mode) + ", not a file";
    return "";
}

bool HasDatabaseHeader(const fs::path& file, std::string& reason) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return true;  // missing: a new store
    const auto size = fs::file_size(file, ec);
    if (ec) return true;
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating NUL: 16 bytes
    char head[sizeof kHeader] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    if (size >= sizeof head && in && std::memcmp(head, kHeader, sizeof head) == 0) return true;
    reason = size == 0 ? "the file is empty, not a database"
                       : "not a database: " + std::to_string(size) + " bytes without the SQLite header";
    return false;
}

bool CreateIfMissing(const fs::path& file, const char* createTable, std::string& reason) {
    std::error_code ec;
    // (A missing file also sets `ec`: only the type says what is there.)
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) return true;
    const fs::path temp = file.string() + ".new";
    fs::remove(temp, ec);
    fs::remove(temp.string() + "-journal", ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, createTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) reason = db ? sqlite3_errmsg(db) : "out of memory";
    if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        reason = "closing the new file failed";
    }
    if (rc == SQLITE_OK) {
        fs::rename(temp, file, ec);
        if (ec) reason = ec.message();
    }
    if (rc != SQLITE_OK || ec) {
        fs::remove(temp, ec);
        fs::remove(temp.string() + "-journal", ec);
        reason = "cannot create it (" + reason + ")";
        return false;
    }
    // The rename itself must reach the disk before anything is saved into the file.
    if (const int dir =
            ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace plumage
