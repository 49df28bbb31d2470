#include "platform/store/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <variant>

#include "platform/base/float_chars.h"
#include "platform/base/log.h"
#include "platform/store/move_aside.h"
#include "platform/store/prefs_file.h"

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

using Values = std::map<std::string, Value, std::less<>>;
using Keys = std::set<std::string, std::less<>>;

// A failing save is tried again this often (from the frame), until it succeeds.
constexpr auto kRetryPeriod = std::chrono::seconds(3);

struct Store {
    Values values;
    Keys dirty;              // changed or deleted since the last save (while the store belongs on disk)
    bool clearFile = false;  // DeleteAll() since the last save
    fs::path dataDir;        // set by Open(): the store belongs on disk, even while it cannot get there
    fs::path file;
    std::string problem;  // why the saved game is not up to date; empty while it is
    int failures = 0;     // failed opens and saves since Open()
    std::chrono::steady_clock::time_point lastAttempt{};
    Keys skipped;          // keys of rows left in the file as damaged
    fs::path skippedCopy;  // the copy made before the first write over them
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
    unwritable,  // readable, but it refuses every write: move it aside, its entries carried over
    failed,      // could not get at the file at all (not a file, permissions, I/O, full disk): leave it alone
};

OpenResult Classify(int rc, const std::string& message) {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenResult::unreadable;
    // A file format newer than this SQLite knows.
    if (primary == SQLITE_ERROR && message.find("unsupported file format") != std::string::npos)
        return OpenResult::unreadable;
    return OpenResult::failed;
}

// A write refused for what the file is, not for a passing cause (a lock, a full disk).
OpenResult ClassifyWrite(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH ||
                   primary == SQLITE_ERROR
               ? OpenResult::unwritable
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
int LoadRows(Connection& c, Values& values, std::vector<std::string>& skipped, Keys& skippedKeys) {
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
        if (!ok && keyIsText) skippedKeys.insert(key);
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
               " entries with a bad type or value (" + names +
               "); they are left in the file, and it is copied aside before the game writes over them");
}

int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// What TryOpen read from the file, whether or not it could be used.
struct Loaded {
    Values values;
    bool read = false;  // the rows were read (the file is a sound prefs database)
    Keys skipped;
};

// Writes one row of each type and takes them back: a file that passes every check may still refuse
// writes (a CHECK or a strict column of its own). 0, or the failing step's code with `reason` set.
int ProbeWrites(Connection& c, sqlite3_stmt* upsert, std::string& reason) {
    // A rollback, not a savepoint released: that would commit, and write the file's header.
    int rc = c.Run("BEGIN");
    for (int type = 0; rc == SQLITE_OK && type < 3; ++type) {
        rc = BindText(upsert, 1, "\x01write-probe");
        if (!rc) rc = BindText(upsert, 2, kTypeNames[type]);
        if (!rc)
            rc = type == 0   ? sqlite3_bind_int(upsert, 3, 1)
                 : type == 1 ? sqlite3_bind_double(upsert, 3, 1.5)
                             : BindText(upsert, 3, "probe");
        if (!rc) rc = sqlite3_step(upsert);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (rc) reason = c.Error();
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
    }
    c.Run("ROLLBACK");
    return rc;
}

// Opens and checks the file, and on success hands the connection to the store. What it could read
// is in `loaded`, also when the file cannot be used.
OpenResult TryOpen(const fs::path& file, std::string& reason, Loaded& loaded) {
    reason = NotAFileProblem(file);
    if (!reason.empty()) return OpenResult::failed;
    if (!HasDatabaseHeader(file, reason)) return OpenResult::unreadable;
    // SQLite is never let create the file itself: on a full disk it would leave an empty one.
    if (!CreateIfMissing(file, kCreateTable, reason)) return OpenResult::failed;
    Connection c;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE, nullptr);
    auto fail = [&](int code) {
        reason = c.Error();
        return Classify(code, reason);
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
    std::vector<std::string> skipped;
    if (!kind.empty()) {
        reason = SchemaProblem(c, rc);
        if (rc != SQLITE_OK) return Classify(rc, reason);
        if (!reason.empty()) return OpenResult::unreadable;
        if ((rc = LoadRows(c, loaded.values, skipped, loaded.skipped)) != SQLITE_OK) return fail(rc);
    }
    loaded.read = true;
    // (A header from a newer SQLite, or a file the system lets us only read.)
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        reason = "the file can be read but not written";
        return OpenResult::unwritable;
    }

    sqlite3_stmt *upsert = nullptr, *remove = nullptr, *removeAll = nullptr;
    auto prepare = [&] {
        return c.Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", upsert) ||
               c.Prepare("DELETE FROM prefs WHERE key = ?1", remove) ||
               c.Prepare("DELETE FROM prefs", removeAll);
    };
    // Before anything changes the file (the journal mode is in its header), so that one that refuses
    // writes is moved aside as it was.
    if (!kind.empty()) {
        if (prepare()) return fail(SQLITE_ERROR);
        std::string refusal;
        if ((rc = ProbeWrites(c, upsert, refusal)) != SQLITE_OK) {
            reason = "it refuses writes (" + refusal + ")";
            return ClassifyWrite(rc);
        }
    }

    std::string mode;
    if ((rc = c.Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) mode = c.Error();
    if (mode != "wal") Log::Error("prefs: " + file.string() + " is not in WAL journal mode (" + mode + ")");
    if ((rc = c.Run("PRAGMA synchronous=FULL")) != SQLITE_OK)
        Log::Error("prefs: " + file.string() + ": cannot set synchronous=FULL (" + c.Error() + ")");
    if (kind.empty()) {
        if ((rc = c.Run(kCreateTable)) != SQLITE_OK) {
            reason = c.Error();
            return ClassifyWrite(rc);
        }
        if (prepare()) return fail(SQLITE_ERROR);
    }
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
    if (s.db || !s.dataDir.empty()) s.dirty.emplace(key);
}

void (*&SavedHook())() {
    static void (*hook)() = nullptr;
    return hook;
}

std::string FloatText(float f) {
    char text[64];
    const auto result = FloatToChars(text, text + sizeof text, f);
    return std::string(text, result.ptr);
}

// Logs a problem with the saved game once, not at every retry.
void NoteProblem(const std::string& problem) {
    Store& s = S();
    ++s.failures;
    if (problem != s.problem) Log::Error("prefs: " + problem);
    s.problem = problem;
}

// Before the first write over a row that was skipped as damaged, the file is copied aside with it.
// False with `reason` set when the copy cannot be made; nothing is then written.
bool KeepSkippedRows(Store& s, std::string& reason) {
    if (s.skipped.empty() || !s.skippedCopy.empty()) return true;
    bool touched = s.clearFile;
    for (const std::string& key : s.dirty) touched = touched || s.skipped.count(key);
    if (!touched) return true;
    const fs::path copy = FreeAsideName(s.file, "skipped", reason);
    if (copy.empty()) return false;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (!rc) rc = BindText(stmt, 1, copy.string());
    if (!rc) rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    if (rc)
        reason = "cannot copy it aside before writing over the entries it skipped (" +
                 std::string(sqlite3_errmsg(s.db)) + ")";
    sqlite3_finalize(stmt);
    if (rc) {
        std::error_code ec;
        fs::remove(copy, ec);  // our own, half made
        return false;
    }
    Log::Write("prefs: copied " + s.file.string() + " to " + copy.string() +
               " before writing over the entries it skipped");
    s.skippedCopy = copy;
    return true;
}

// Opens DATA/prefs.sqlite for the store, moving an unusable file aside. `keepMemory`: what is in
// memory is the game's state (a retry after a failed open) and goes into the file; otherwise the
// file's entries replace it.
bool Attach(bool keepMemory) {
    Store& s = S();
    const fs::path file = s.dataDir / "prefs.sqlite";
    std::string reason;
    Loaded loaded;
    OpenResult result = TryOpen(file, reason, loaded);
    bool carried = false;
    if (result == OpenResult::unreadable || result == OpenResult::unwritable) {
        const std::string what = result == OpenResult::unreadable
                                     ? " is not a readable preferences database ("
                                     : " is not a usable preferences database (";
        fs::path movedTo;
        std::string moveError;
        if (!MoveAside(file, movedTo, moveError)) {
            if (!keepMemory && loaded.read) s.values = std::move(loaded.values);
            NoteProblem(file.string() + what + reason + ") and could not be moved aside (" + moveError +
                        "); the game cannot save until it is removed");
            return false;
        }
        carried = loaded.read && !loaded.values.empty();
        Log::Error("prefs: " + file.string() + what + reason + "); moved it to " + movedTo.string() +
                   (carried ? " and carried its " + std::to_string(loaded.values.size()) +
                                  " entries into a fresh one"
                            : " and started with empty preferences"));
        s.movedAside = {movedTo, reason, carried};
        Loaded fresh;
        result = TryOpen(file, reason, fresh);
        if (!carried) loaded = std::move(fresh);
    }
    if (result != OpenResult::ok) {
        if (!keepMemory && loaded.read) s.values = std::move(loaded.values);
        NoteProblem("cannot open " + file.string() + " (" + reason +
                    "); preferences stay in memory and saving is tried again");
        return false;
    }
    s.skipped = std::move(loaded.skipped);
    s.skippedCopy.clear();
    if (keepMemory || carried) {
        if (!keepMemory) s.values = std::move(loaded.values);
        for (const auto& entry : s.values) s.dirty.insert(entry.first);
    } else {
        s.values = std::move(loaded.values);
        s.dirty.clear();
        s.clearFile = false;
    }
    return true;
}

}  // namespace

bool Prefs::Open(const fs::path& dataDir) {
    Close();
    Store& s = S();
    s.movedAside = {};
    s.problem.clear();
    s.failures = 0;
    s.dataDir = dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);  // a failure shows up as the open's own error
    if (!Attach(false)) return false;
    // Entries carried over from an unusable file reach the fresh one at once.
    if (!s.dirty.empty()) Save();
    return true;
}

bool Prefs::Close() {
    Store& s = S();
    const bool saved = s.dataDir.empty() || Save();
    if (s.db) {
        ForgetStatements();
        if (sqlite3_close(s.db) != SQLITE_OK) Log::Error("prefs: closing " + s.file.string() + " failed");
        s.db = nullptr;
    }
    s.values.clear();
    s.dirty.clear();
    s.clearFile = false;
    s.file.clear();
    s.dataDir.clear();
    s.skipped.clear();
    s.skippedCopy.clear();
    return saved;
}

bool Prefs::SaveFailing() { return !S().problem.empty(); }

int Prefs::FailedSaves() { return S().failures; }

const std::string& Prefs::SaveProblem() { return S().problem; }

void Prefs::RetryFailedSave() {
    Store& s = S();
    if (s.problem.empty() || s.dataDir.empty()) return;
    if (std::chrono::steady_clock::now() - s.lastAttempt < kRetryPeriod) return;
    Save();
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
    if (s.db || !s.dataDir.empty()) s.dirty.emplace(key);
}

void Prefs::DeleteAll() {
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    if (s.db || !s.dataDir.empty()) s.clearFile = true;
}

bool Prefs::Save() {
    Store& s = S();
    if (s.dataDir.empty()) return true;  // in memory by design
    s.lastAttempt = std::chrono::steady_clock::now();
    if (!s.db && !Attach(true)) return false;
    if (s.dirty.empty() && !s.clearFile) {
        s.problem.clear();
        return true;
    }
    std::string reason;
    int rc = KeepSkippedRows(s, reason) ? SQLITE_OK : SQLITE_ERROR;
    if (!rc) {
        rc = sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (!rc && s.clearFile) rc = StepOnce(s.removeAll);
        for (auto it = s.dirty.begin(); !rc && it != s.dirty.end(); ++it) rc = WriteKey(s, *it);
        if (!rc) rc = sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc) {
            reason = sqlite3_errmsg(s.db);
            if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    if (rc) {
        NoteProblem("saving " + std::to_string(s.dirty.size() + (s.clearFile ? 1 : 0)) + " changes to " +
                    s.file.string() + " failed (" + reason +
                    "); they stay pending and saving is tried again");
        return false;
    }
    if (!s.problem.empty()) Log::Write("prefs: saved to " + s.file.string() + " again");
    s.problem.clear();
    s.dirty.clear();
    s.clearFile = false;
    if (SavedHook()) SavedHook()();
    return true;
}

void Prefs::SetSavedHook(void (*hook)()) { SavedHook() = hook; }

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
