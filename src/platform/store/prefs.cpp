#include "platform/store/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <variant>

#include "platform/base/log.h"
#include "platform/store/move_aside.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;  // index order matches kTypeNames
constexpr const char* kTypeNames[] = {"int", "float", "string"};
// Our own checkpoints hold the file only briefly; a foreign program holding a lock must not freeze the
// frame loop: the save fails, its changes stay pending and the next save tries again.
constexpr int kBusyTimeoutMs = 250;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','string')), value)";

struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // changed or deleted since the last save (only while open)
    bool clearFile = false;                    // DeleteAll() since the last save
    fs::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Prefs::MovedAside movedAside;
};

Store& S() {
    static Store store;
    return store;
}

// How an attempt to open the file ended.
enum class OpenResult {
    ok,
    unreadable,  // not a usable prefs database: move it aside
    failed,      // could not get at the file at all (permissions, I/O): leave it alone
};

OpenResult Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::unreadable
                                                                 : OpenResult::failed;
}

// An open connection with the statements it prepared; closes whatever it still owns.
struct Connection {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;

    ~Connection() {
        for (sqlite3_stmt* s : statements) sqlite3_finalize(s);
        if (db) sqlite3_close(db);
    }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int Prepare(const char* sql, sqlite3_stmt*& out) {
        out = nullptr;
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr);
        if (out) statements.push_back(out);
        return rc;
    }

    // Runs a statement and keeps the first column of its first row, if any.
    int Run(const char* sql, std::string* firstValue = nullptr) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        bool first = true;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (first && firstValue) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                *firstValue = text ? reinterpret_cast<const char*>(text) : "";
            }
            first = false;
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Checks an existing prefs table; an empty result means it is usable.
std::string SchemaProblem(Connection& c, int& rc) {
    static constexpr const char* expected[] = {"key", "type", "value"};
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(c.db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return c.Error();
    std::string columns;
    bool matches = true;
    int count = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 1);
        const std::string column = name ? reinterpret_cast<const char*>(name) : "";
        const bool primaryKey = sqlite3_column_int(stmt, 5) != 0;
        columns += (count ? ", " : "") + column;
        if (count >= 3 || column != expected[count] || primaryKey != (count == 0)) matches = false;
        ++count;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return c.Error();
    rc = SQLITE_OK;
    if (matches && count == 3) return "";
    return "table prefs has columns (" + columns + "), expected (key PRIMARY KEY, type, value)";
}

// Reads every row; rows with a bad type or value are left in the file and named in `skipped`.
int LoadRows(Connection& c, std::map<std::string, Value, std::less<>>& values,
             std::vector<std::string>& skipped) {
    sqlite3_stmt* stmt = nullptr;
    int rc = c.Prepare("SELECT key, type, value FROM prefs", stmt);
    if (rc != SQLITE_OK) return rc;
    int row = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++row;
        const bool keyIsText = sqlite3_column_type(stmt, 0) == SQLITE_TEXT;
        std::string key;
        if (keyIsText) {
            key.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                       static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        const unsigned char* typeText = sqlite3_column_text(stmt, 1);
        const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
        const int storage = sqlite3_column_type(stmt, 2);
        bool ok = keyIsText;
        if (ok && type == "int" && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            ok = v >= INT_MIN && v <= INT_MAX;
            if (ok) values[key] = static_cast<int>(v);
        } else if (ok && type == "float" && storage == SQLITE_FLOAT) {
            values[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (ok && type == "string" && storage == SQLITE_TEXT) {
            values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                                      static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            ok = false;
        }
        if (!ok) skipped.push_back(keyIsText ? Quoted(key) : "row " + std::to_string(row));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void ReportSkipped(const fs::path& file, const std::vector<std::string>& skipped) {
    if (skipped.empty()) return;
    constexpr size_t kNamed = 10;
    std::string names;
    for (size_t i = 0; i < skipped.size() && i < kNamed; ++i) names += (i ? ", " : "") + skipped[i];
    if (skipped.size() > kNamed) names += ", ...";
    Log::Error("prefs: " + file.string() + ": skipped " + std::to_string(skipped.size()) +
               " entries with a bad type or value (" + names + "); they are left in the file");
}

// A file that is there but does not start as a database does (empty, cut short, something else) is
// damaged; SQLite itself would take an empty or tiny file for a new database and write over it.
bool HasDatabaseHeader(const fs::path& file, std::string& reason) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return true;  // missing: a new store; not a file: the open says why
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

// A new store is made under a temporary name and renamed into place, so that prefs.sqlite is never
// seen empty or half made, even after a kill at the worst moment: an empty one is always damage.
// On failure the open that follows makes the file itself and reports what is wrong.
void CreateIfMissing(const fs::path& file) {
    std::error_code ec;
    // (A missing file also sets `ec`: only the type says what is there.)
    if (fs::symlink_status(file, ec).type() != fs::file_type::not_found) return;
    const fs::path temp = file.string() + ".new";
    fs::remove(temp, ec);
    fs::remove(temp.string() + "-journal", ec);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (sqlite3_close(db) != SQLITE_OK) rc = SQLITE_ERROR;
    if (rc == SQLITE_OK) fs::rename(temp, file, ec);
    if (rc != SQLITE_OK || ec) {
        fs::remove(temp, ec);
        return;
    }
    // The rename itself must reach the disk before anything is saved into the file.
    if (const int dir =
            ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Opens and checks the file, and on success hands the connection and its contents to the store.
OpenResult TryOpen(const fs::path& file, std::string& reason) {
    if (!HasDatabaseHeader(file, reason)) return OpenResult::unreadable;
    CreateIfMissing(file);
    Connection c;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        reason = c.Error();
        return Classify(code);
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, kBusyTimeoutMs);
    // Until the file has passed its checks, closing must not checkpoint into it or delete its
    // journal: both belong to the copy that is moved aside.
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Read-only checks first, so that a file we are about to move aside is not touched. The store is
    // small, so the full check (which also compares every index with its table) costs little.
    std::string check;
    if ((rc = c.Run("PRAGMA integrity_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        return OpenResult::unreadable;
    }
    std::string kind;
    if ((rc = c.Run("SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", &kind)) !=
        SQLITE_OK)
        return fail(rc);
    if (!kind.empty() && kind != "table") {
        reason = "prefs is a " + kind + ", not a table";
        return OpenResult::unreadable;
    }
    // Anything beside our table means the file belongs to someone else: never write into it.
    std::string other;
    if ((rc = c.Run("SELECT type || ' ' || name FROM sqlite_master WHERE name NOT IN ('prefs', "
                    "'sqlite_autoindex_prefs_1') COLLATE NOCASE",
                    &other)) != SQLITE_OK)
        return fail(rc);
    if (!other.empty()) {
        reason = "it is not this game's preferences database (it holds " + other + ")";
        return OpenResult::unreadable;
    }
    std::map<std::string, Value, std::less<>> values;
    std::vector<std::string> skipped;
    if (!kind.empty()) {
        reason = SchemaProblem(c, rc);
        if (rc != SQLITE_OK) return Classify(rc);
        if (!reason.empty()) return OpenResult::unreadable;
        if ((rc = LoadRows(c, values, skipped)) != SQLITE_OK) return fail(rc);
    }

    // A file we may read but not write still gets loaded; its saves then fail with a logged error.
    std::string mode;
    if ((rc = c.Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) mode = c.Error();
    if (mode != "wal") Log::Error("prefs: " + file.string() + " is not in WAL journal mode (" + mode + ")");
    if ((rc = c.Run("PRAGMA synchronous=FULL")) != SQLITE_OK)
        Log::Error("prefs: " + file.string() + ": cannot set synchronous=FULL (" + c.Error() + ")");
    if (kind.empty() && (rc = c.Run(kCreateTable)) != SQLITE_OK) return fail(rc);

    sqlite3_stmt *upsert, *remove, *removeAll;
    if ((rc = c.Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", upsert)) ||
        (rc = c.Prepare("DELETE FROM prefs WHERE key = ?1", remove)) ||
        (rc = c.Prepare("DELETE FROM prefs", removeAll)))
        return fail(rc);
    sqlite3_db_config(c.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    ReportSkipped(file, skipped);

    // Success: the store takes over the connection and the statements it still needs.
    for (sqlite3_stmt* stmt : c.statements)
        if (stmt != upsert && stmt != remove && stmt != removeAll) sqlite3_finalize(stmt);
    c.statements.clear();
    Store& s = S();
    s.upsert = upsert;
    s.remove = remove;
    s.removeAll = removeAll;
    s.db = c.db;
    c.db = nullptr;
    s.file = file;
    s.values = std::move(values);
    s.dirty.clear();
    s.clearFile = false;
    return OpenResult::ok;
}

void ForgetStatements() {
    Store& s = S();
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.remove);
    sqlite3_finalize(s.removeAll);
    s.upsert = s.remove = s.removeAll = nullptr;
}

// Steps a prepared write statement once and makes it ready for the next use.
int StepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int WriteKey(Store& s, const std::string& key) {
    const auto it = s.values.find(key);
    if (it == s.values.end()) {
        if (int rc = BindText(s.remove, 1, key)) return rc;
        return StepOnce(s.remove);
    }
    int rc = BindText(s.upsert, 1, key);
    if (!rc) rc = BindText(s.upsert, 2, kTypeNames[it->second.index()]);
    if (!rc) {
        if (const int* i = std::get_if<int>(&it->second))
            rc = sqlite3_bind_int(s.upsert, 3, *i);
        else if (const float* f = std::get_if<float>(&it->second))
            rc = sqlite3_bind_double(s.upsert, 3, *f);
        else
            rc = BindText(s.upsert, 3, std::get<std::string>(it->second));
    }
    if (rc) {
        sqlite3_clear_bindings(s.upsert);
        return rc;
    }
    return StepOnce(s.upsert);
}

template <typename T>
const T* Find(std::string_view key) {
    const Store& s = S();
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, Value value) {
    Store& s = S();
    const auto it = s.values.find(key);
    if (it != s.values.end())
        it->second = std::move(value);
    else
        s.values.emplace(std::string(key), std::move(value));
    if (s.db) s.dirty.emplace(key);
}

std::string FloatText(float f) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, f);
    return std::string(text, result.ptr);
}

}  // namespace

bool Prefs::Open(const fs::path& dataDir) {
    Close();
    S().movedAside = {};
    std::error_code ec;
    fs::create_directories(dataDir, ec);  // a failure shows up as the open's own error
    const fs::path file = dataDir / "prefs.sqlite";
    std::string reason;
    OpenResult result = TryOpen(file, reason);
    if (result == OpenResult::unreadable) {
        fs::path movedTo;
        std::string moveError;
        if (!MoveAside(file, movedTo, moveError)) {
            Log::Error("prefs: " + file.string() + " is not a readable preferences database (" + reason +
                       ") and could not be moved aside (" + moveError + "); preferences stay in memory only");
            return false;
        }
        Log::Error("prefs: " + file.string() + " is not a readable preferences database (" + reason +
                   "); moved it to " + movedTo.string() + " and started with empty preferences");
        S().movedAside = {movedTo, reason};
        result = TryOpen(file, reason);
    }
    if (result != OpenResult::ok) {
        Log::Error("prefs: cannot open " + file.string() + " (" + reason +
                   "); preferences stay in memory only");
        return false;
    }
    return true;
}

void Prefs::Close() {
    Store& s = S();
    if (s.db) {
        Save();
        ForgetStatements();
        if (sqlite3_close(s.db) != SQLITE_OK) Log::Error("prefs: closing " + s.file.string() + " failed");
        s.db = nullptr;
    }
    s.values.clear();
    s.dirty.clear();
    s.clearFile = false;
    s.file.clear();
}

bool Prefs::IsOpen() { return S().db != nullptr; }

const Prefs::MovedAside& Prefs::LastMovedAside() { return S().movedAside; }

bool Prefs::HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Put(key, value); }

void Prefs::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL, which no later run could read back.
    if (std::isnan(value)) {
        Log::Error("prefs: refused to store NaN under " + Quoted(key));
        return;
    }
    Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Prefs::DeleteKey(std::string_view key) {
    Store& s = S();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (s.db) s.dirty.emplace(key);
}

void Prefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    if (s.db) s.clearFile = true;
}

bool Prefs::Save() {
    Store& s = S();
    if (!s.db || (s.dirty.empty() && !s.clearFile)) return true;
    int rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (!rc && s.clearFile) rc = StepOnce(s.removeAll);
    for (auto it = s.dirty.begin(); !rc && it != s.dirty.end(); ++it) rc = WriteKey(s, *it);
    if (!rc) rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc) {
        const std::string reason = sqlite3_errmsg(s.db);
        if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::Error("prefs: saving " + std::to_string(s.dirty.size()) + " changes to " + s.file.string() +
                   " failed (" + reason + "); they stay pending");
        return false;
    }
    s.dirty.clear();
    s.clearFile = false;
    return true;
}

std::vector<Prefs::Entry> Prefs::All() {
    std::vector<Entry> entries;
    entries.reserve(S().values.size());
    for (const auto& [key, value] : S().values) {
        std::string text;
        if (const int* i = std::get_if<int>(&value))
            text = std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
            text = FloatText(*f);
        else
            text = std::get<std::string>(value);
        entries.push_back({key, kTypeNames[value.index()], std::move(text)});
    }
    return entries;
}

}  // namespace plumage
