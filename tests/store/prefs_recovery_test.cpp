// What the store does with a prefs file it cannot fully trust.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "store/store_test_util.h"
#include "support/small_disk.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;
using test::RawDb;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A moved database counts once, however many journal files went with it, because names with a
// companion ending are left out. Sorting gives a fixed order, which directory iteration does not.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && !companion) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Without CHECK or STRICT this table takes any row, so in the cases that use it only the bytes
// patched afterwards make the file unusable.
constexpr const char* kPrefsTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)";

bool LogHas(const std::string& part) {
    for (const auto& line : Log::Lines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// rfind with start 0 can match only at the beginning of the line, so a message that merely
// contains the word further on is not counted.
std::vector<std::string> Errors() {
    std::vector<std::string> errors;
    for (const auto& line : Log::Lines())
        if (line.rfind("Error: ", 0) == 0) errors.push_back(line);
    return errors;
}

// A real prefs file with enough rows to span several pages, closed cleanly (WAL merged).
std::string SavedPrefsFile(const fs::path& dir) {
    // 300 values of 40 bytes are 12,000 bytes of text alone, more than two pages of 4096.
    Prefs::Open(dir);
    for (int i = 0; i < 300; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    Prefs::Close();
    return ReadFile(dir / "prefs.sqlite");
}

// Prefs and Log are used through static calls and so share their state across tests. Each test
// therefore begins with a closed store and an empty log, and TearDown closes the store before the
// member dir is destroyed.
class PrefsRecoveryTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Prefs::Close();
        Log::Clear();
    }
    void TearDown() override { Prefs::Close(); }
    fs::path File() const { return dir.path / "prefs.sqlite"; }

    // The damaged file must be kept byte for byte beside a fresh, working store.
    void ExpectMovedAsideAndFresh(const std::string& original, const std::string& reasonPart) {
        EXPECT_TRUE(Prefs::IsOpen());
        EXPECT_TRUE(Prefs::All().empty());
        const auto copies = CorruptCopies(dir.path);
        // This must hold before copies[0] is touched. A failed ASSERT leaves only this helper, and
        // the calling test goes on.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), original);
        const auto errors = Errors();
        // Exactly one error is expected, so the caller has to clear the log after making the
        // damaged file and before opening the store.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(reasonPart), std::string::npos) << errors[0];
        EXPECT_EQ(Prefs::LastMovedAside().copy, copies[0]);
        EXPECT_NE(Prefs::LastMovedAside().reason.find(reasonPart), std::string::npos);

        // Saving, closing and opening again shows that the fresh store really reaches the disk and
        // does not just work in memory.
        Prefs::SetInt("after", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir.path));
        EXPECT_EQ(Prefs::GetInt("after"), 1);
    }

    TempDir dir;
};

// make may use Prefs itself to produce a file, so it must leave the store closed and may leave
// lines in the log. reasonPart is searched for inside the message, not compared with the whole of
// it.
struct DamageCase {
    const char* name;
    std::function<std::string(const fs::path& dir)> make;  // writes the damaged file, returns its bytes
    const char* reasonPart;
};

TEST_F(PrefsRecoveryTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    const DamageCase cases[] = {
        {"garbage",
         [](const fs::path& d) {
             std::string bytes(5000, '\0');
             // The formula gives the same bytes in each run, starting 11, 48, 85, which is not how
             // a SQLite file begins.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37 + 11);
             WriteFile(d / "prefs.sqlite", bytes);
             return bytes;
         },
         "not a database"},
        {"text file",
         [](const fs::path& d) {
             const std::string bytes = "coins=100\nname=Lily\n";
             WriteFile(d / "prefs.sqlite", bytes);
             return bytes;
         },
         "not a database"},
        {"truncated",
         [](const fs::path& d) {
             std::string bytes = SavedPrefsFile(d);
             // The first third keeps the file header, so the file still passes for a database and
             // the loss shows only against the pages it should have.
             bytes.resize(bytes.size() / 3);
             WriteFile(d / "prefs.sqlite", bytes);
             return bytes;
         },
         "malformed"},
        {"damaged page",
         [](const fs::path& d) {
             std::string bytes = SavedPrefsFile(d);
             // Byte 4096 is where the second page starts. Its first 8 bytes stay and the next 192
             // are overwritten, while the header on the first page remains intact, so checking the
             // header alone would not find this.
             for (size_t i = 4096 + 8; i < 4096 + 200; ++i) bytes[i] = '\xff';
             WriteFile(d / "prefs.sqlite", bytes);
             return bytes;
         },
         "malformed"},
        {"other schema",
         [](const fs::path& d) {
             {
                 // The connection is a temporary that is gone at the end of this statement, before
                 // the bytes are read for the later comparison.
                 RawDb(d / "prefs.sqlite")
                     .Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00')");
             }
             return ReadFile(d / "prefs.sqlite");
         },
         "table prefs has columns (name, data)"},
        {"empty",
         [](const fs::path& d) {
             // SQLite itself would open a file of zero bytes as a new database, so the store has
             // to look at the size to treat it as damage.
             WriteFile(d / "prefs.sqlite", "");
             return std::string();
         },
         "the file is empty"},
        {"one byte",
         [](const fs::path& d) {
             WriteFile(d / "prefs.sqlite", "S");
             return std::string("S");
         },
         "1 bytes without the SQLite header"},
        {"index out of step with its table",
         [](const fs::path& d) {
             // A row id inside the key index points at the wrong row: only the full check sees it.
             int root = 0;
             {
                 RawDb raw(d / "prefs.sqlite");
                 raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
                 for (int i = 0; i < 100; ++i) {
                     char key[8];
                     // Zero padding gives the keys one length, so the search for "k050" below
                     // cannot hit part of a longer key.
                     std::snprintf(key, sizeof key, "k%03d", i);
                     raw.Exec("INSERT INTO prefs VALUES ('" + std::string(key) + "', 'int', " +
                              std::to_string(i) + ")");
                 }
                 // SQLite builds this index by itself for a TEXT primary key, and sqlite_master
                 // tells on which page it begins.
                 root = std::stoi(
                     raw.Query("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'"));
             }
             std::string bytes = ReadFile(d / "prefs.sqlite");
             // Pages are numbered from 1, so a root page of 3 would start at byte (3 - 1) * 4096 =
             // 8192.
             const size_t page = size_t(root - 1) * 4096;
             const size_t at = bytes.find("k050", page);
             // Fails if the key lies beyond the index page, and also if it is not found, since
             // npos is larger than any offset.
             EXPECT_LT(at, page + 4096);
             // In an index entry the row id follows the key text directly. "k050" was the 51st row
             // inserted, so the byte 51 becomes 52, the row of "k051". The entry keeps its form
             // and only disagrees with the table.
             bytes[at + 4] = char(bytes[at + 4] + 1);
             WriteFile(d / "prefs.sqlite", bytes);
             EXPECT_EQ(RawDb(d / "prefs.sqlite").Query("PRAGMA quick_check"), "ok");
             return bytes;
         },
         "missing from index"},
        {"another program's database",
         [](const fs::path& d) {
             { RawDb(d / "prefs.sqlite").Exec("CREATE TABLE notes(x); INSERT INTO notes VALUES (1)"); }
             return ReadFile(d / "prefs.sqlite");
         },
         "not this game's preferences database (it holds table notes)"},
        {"our table beside another's",
         [](const fs::path& d) {
             {
                 RawDb(d / "prefs.sqlite")
                     .Exec(
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value); CREATE TABLE "
                         "photos(x)");
             }
             return ReadFile(d / "prefs.sqlite");
         },
         "it holds table photos"},
        {"prefs is a view",
         [](const fs::path& d) {
             { RawDb(d / "prefs.sqlite").Exec("CREATE TABLE t(x); CREATE VIEW prefs AS SELECT x FROM t"); }
             return ReadFile(d / "prefs.sqlite");
         },
         "prefs is a view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A clean folder for each case, because a copy left by the case before would break the
        // check for exactly one.
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        const std::string original = c.make(dir.path);
        // Cleared only after make, which may have opened and closed the store and logged something
        // on the way.
        Log::Clear();
        EXPECT_TRUE(Prefs::Open(dir.path));
        ExpectMovedAsideAndFresh(original, c.reasonPart);
        Prefs::Close();
    }
}

TEST_F(PrefsRecoveryTest, JournalOfTheDamagedFileGoesAlongWithIt) {
    WriteFile(File(), std::string(3000, 'x'));
    // Left where it is, this journal would lie beside the fresh store under the very name SQLite
    // uses for that store's own WAL. The copy's name plus "-wal" keeps the pair together instead.
    WriteFile(dir.path / "prefs.sqlite-wal", "old journal");
    EXPECT_TRUE(Prefs::Open(dir.path));
    const auto copies = CorruptCopies(dir.path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0].string() + "-wal"), "old journal");
}

TEST_F(PrefsRecoveryTest, ExistingCorruptCopyIsNeverOverwritten) {
    // Take the names of this second and the next, so that the store must add a counter.
    std::vector<std::string> taken;
    const auto now = std::chrono::system_clock::now();
    // The clock may tick over between this loop and Open, so blocking a single second would let
    // the store sometimes find a free name without a counter.
    for (int s = 0; s < 2; ++s) {
        const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(s));
        std::tm tm{};
        // The stamp has to be in local time to collide with the names the store makes.
        localtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        taken.push_back("prefs.sqlite.corrupt-" + std::string(stamp));
        WriteFile(dir.path / taken.back(), "earlier copy");
    }
    WriteFile(File(), "broken again, broken again, broken again, broken again, broken again...");
    EXPECT_TRUE(Prefs::Open(dir.path));
    for (const auto& name : taken) EXPECT_EQ(ReadFile(dir.path / name), "earlier copy");
    // Which of the two seconds was current during Open is not known, so a "-2" after either name
    // will do.
    const bool counted = fs::exists(dir.path / (taken[0] + "-2")) || fs::exists(dir.path / (taken[1] + "-2"));
    EXPECT_TRUE(counted);
    // The two earlier copies plus the one just moved aside.
    EXPECT_EQ(CorruptCopies(dir.path).size(), 3u);
}

// Rows that a foreign writer or an older build left behind: the good ones load, each bad one is
// skipped (one error for all of them) and stays in the file untouched.
TEST_F(PrefsRecoveryTest, BadRowsAreSkippedWithOneErrorAndTheRestLoads) {
    {
        RawDb raw(File());
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");  // no CHECK: anything goes
        // The value column has no declared type, so SQLite converts nothing: '12' stays text and 2
        // stays an integer. 4294967296 is 2 to the power of 32 and does not fit a 32-bit int. A
        // TEXT primary key admits NULL in SQLite, so the last row is stored too. That makes 3 good
        // rows and 9 bad ones.
        raw.Exec(R"(INSERT INTO prefs VALUES
            ('good_int', 'int', 42), ('good_float', 'float', 1.5), ('good_string', 'string', 'hi'),
            ('bad_type', 'bool', 1), ('int_as_text', 'int', '12'), ('float_as_int', 'float', 2),
            ('string_as_int', 'string', 7), ('string_as_blob', 'string', x'6869'), ('int_too_big', 'int', 4294967296),
            ('null_value', 'int', NULL), ('null_type', NULL, 1), (NULL, 'int', 5))");
    }
    EXPECT_TRUE(Prefs::Open(dir.path));
    EXPECT_TRUE(CorruptCopies(dir.path).empty());
    EXPECT_EQ(Prefs::GetInt("good_int"), 42);
    EXPECT_EQ(Prefs::GetFloat("good_float"), 1.5f);
    EXPECT_EQ(Prefs::GetString("good_string"), "hi");
    EXPECT_EQ(Prefs::All().size(), 3u);
    // Eight names for nine skipped rows: the ninth has a NULL key and cannot be asked for.
    for (const char* bad : {"bad_type", "int_as_text", "float_as_int", "string_as_int", "string_as_blob",
                            "int_too_big", "null_value", "null_type"})
        EXPECT_FALSE(Prefs::HasKey(bad)) << bad;
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(File().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("skipped 9"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("\"bad_type\""), std::string::npos) << errors[0];

    Prefs::SetInt("good_int", 43);
    ASSERT_TRUE(Prefs::Save());
    RawDb raw(File());
    // All 12 rows are still there, so a save changes the rows it has to and does not rewrite the
    // table from what was loaded.
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "12");
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'int_as_text'"), "12");
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'good_int'"), "43");
}

// The game writing a key whose row was skipped, or clearing everything, keeps the old file first.
TEST_F(PrefsRecoveryTest, ARowSkippedAsDamagedIsCopiedAsideBeforeTheGameWritesOverIt) {
    {
        RawDb raw(File());
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");
        // The value of coins is text although its type says int, so the row is skipped, while name
        // loads normally.
        raw.Exec("INSERT INTO prefs VALUES ('coins', 'int', '1200'), ('name', 'string', 'Lily')");
    }
    ASSERT_TRUE(Prefs::Open(dir.path));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("they are left in the file"), std::string::npos) << Errors()[0];
    // Writing a different key must leave the skipped row as it was.
    Prefs::SetString("name", "Ann");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'coins'"), "1200");

    // Now the skipped key itself is written, and its old value would be lost without a copy made
    // first.
    Prefs::SetInt("coins", 300);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'coins'"), "300");
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().rfind("prefs.sqlite.skipped-", 0) == 0) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u);
    // typeof tells the old text '1200' from a number, which proves that the copy was taken before
    // 300 went in.
    EXPECT_EQ(RawDb(copies[0]).Query("SELECT typeof(value) || ' ' || value FROM prefs WHERE key = 'coins'"),
              "text 1200");
    EXPECT_TRUE(LogHas("prefs: copied " + File().string() + " to " + copies[0].string()));
    Prefs::SetInt("coins", 310);
    ASSERT_TRUE(Prefs::Save());  // one copy is enough
    size_t after = 0;
    for (const auto& e : fs::directory_iterator(dir.path))
        after += e.path().filename().string().rfind("prefs.sqlite.skipped-", 0) == 0;
    EXPECT_EQ(after, 1u);
}

// Readable files that refuse every write: moved aside byte for byte, their entries carried over.
TEST_F(PrefsRecoveryTest, AFileThatRefusesWritesIsMovedAsideAndItsEntriesCarried) {
    // carried says whether the entry of the old file must turn up in the new store. It is false
    // where the table holds no row to carry and where the file cannot be read at all.
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* reasonPart;
        bool carried;
    };
    // Replaces as many bytes as it is given, starting at the offset, so the file keeps its size.
    auto setByte = [](const fs::path& file, size_t at, std::string bytes) {
        std::string all = ReadFile(file);
        all.replace(at, bytes.size(), bytes);
        WriteFile(file, all);
    };
    const Case cases[] = {
        {"a newer SQLite's write version",
         [&](const fs::path& f) {
             { RawDb(f).Exec(std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('coins', 'int', 450)"); }
             // Byte 18 of a SQLite header is the write version. A value above 2 tells SQLite that
             // it may read the file but not write it.
             setByte(f, 18, "\x03");
         },
         "can be read but not written", true},
        {"a table that takes no text",
         [](const fs::path& f) {
             // In a STRICT table an INTEGER column takes the int entry but rejects a float, so
             // such a file looks fine until a value of another type is tried.
             RawDb(f).Exec(
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value INTEGER) STRICT; INSERT INTO "
                 "prefs "
                 "VALUES ('coins', 'int', 450)");
         },
         "it refuses writes (cannot store REAL value in INTEGER column prefs.value)", true},
        {"a table whose check refuses every row",
         [](const fs::path& f) {
             // CHECK (0) is false for any row, so the table can be created and read but never
             // filled.
             RawDb(f).Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value CHECK (0))");
         },
         "it refuses writes (CHECK constraint failed", false},
        {"an unsupported file format",
         [&](const fs::path& f) {
             { RawDb(f).Exec(std::string(kPrefsTable) + "; INSERT INTO prefs VALUES ('coins', 'int', 450)"); }
             // Bytes 44 to 47 hold the schema format as a big-endian number, and 5 is above the
             // highest that SQLite knows, 4. The length is passed because the leading zero bytes
             // would otherwise end the string.
             setByte(f, 44, std::string("\0\0\0\x05", 4));
         },
         "unsupported file format", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        c.make(File());
        // Taken after the maker has finished and before Open, so it is what the copy must equal
        // byte for byte.
        const std::string original = ReadFile(File());
        Log::Clear();
        ASSERT_TRUE(Prefs::Open(dir.path));
        EXPECT_FALSE(Prefs::SaveFailing()) << Prefs::SaveProblem();
        const auto copies = CorruptCopies(dir.path);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies[0]), original);
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(c.reasonPart), std::string::npos) << Errors()[0];
        EXPECT_EQ(Prefs::LastMovedAside().carried, c.carried);
        EXPECT_EQ(Prefs::GetInt("coins"), c.carried ? 450 : 0);
        // No Save has been called yet, so a carried entry must have been written to the new file
        // by Open itself.
        EXPECT_EQ(RawDb(File()).Query("SELECT count(*) FROM prefs"), c.carried ? "1" : "0");
        Prefs::SetInt("coins", 460);
        // There is no Save before this: Close has to write the pending change and report success.
        ASSERT_TRUE(Prefs::Close());
        EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'coins'"), "460");
    }
}

// Not a file: left exactly as it is and named; the game plays on in memory, every save says it
// failed, and once the thing is gone a save writes all that was played.
TEST_F(PrefsRecoveryTest, SomethingThatIsNotAFileIsNamedLeftAloneAndSavingRetried) {
    // kind is what symlink_status must still report after a failed save. It does not follow links,
    // so both link cases expect symlink and not what they point to.
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* reason;
        fs::file_type kind;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is a pipe, not a file", fs::file_type::fifo},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f);
             WriteFile(f / "keep", "mine");
         },
         "it is a folder, not a file", fs::file_type::directory},
        {"a link to nothing", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "elsewhere", f); },
         "it is a link to a file that is not there", fs::file_type::symlink},
        {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); },
         "it is a link to a device, not a file", fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path);
        fs::create_directories(dir.path);
        c.make(File());
        Log::Clear();
        // Open returns false here, yet the values set afterwards are kept, as the last query of
        // this loop shows.
        EXPECT_FALSE(Prefs::Open(dir.path));
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_NE(Errors()[0].find(File().string() + " (" + c.reason + ")"), std::string::npos)
            << Errors()[0];
        EXPECT_TRUE(Prefs::SaveFailing());
        Prefs::SetInt("coins", 320);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(fs::symlink_status(File()).type(), c.kind);
        // Writing through the dangling link would have created its target.
        EXPECT_FALSE(fs::exists(dir.path / "elsewhere"));
        EXPECT_TRUE(CorruptCopies(dir.path).empty());

        // Removes a folder with its content, but of a link just the link itself, so /dev/null is
        // not touched.
        fs::remove_all(File());
        // The same store tries again without a new Open, and coins = 320 from before the failed
        // save gets written.
        EXPECT_TRUE(Prefs::Save());
        EXPECT_FALSE(Prefs::SaveFailing());
        EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'coins'"), "320");
        Prefs::Close();
    }
}

TEST_F(PrefsRecoveryTest, AFreshFolderOnAFullDiskLeavesNoEmptyStore) {
    const testing::SmallDisk disk(256 * 1024);
    // Without the right to mount there is no disk of a known size to fill, so the test is skipped
    // and does not count as failed.
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    disk.Fill();
    EXPECT_FALSE(Prefs::Open(disk.path()));
    EXPECT_TRUE(Prefs::SaveFailing());
    EXPECT_NE(Prefs::SaveProblem().find("cannot create it"), std::string::npos) << Prefs::SaveProblem();
    // Neither the final file nor the half-made one may stay behind, since an empty prefs.sqlite
    // would be taken for damage at the next start.
    EXPECT_FALSE(fs::exists(disk.path() / "prefs.sqlite"));
    EXPECT_FALSE(fs::exists(disk.path() / "prefs.sqlite.new"));
    Prefs::SetInt("coins", 500);
    // Close cannot write the pending 500 and says so by returning false.
    EXPECT_FALSE(Prefs::Close());
    EXPECT_FALSE(fs::exists(disk.path() / "prefs.sqlite"));

    // The next start on the same disk, still full, says the same and moves nothing aside.
    Log::Clear();
    EXPECT_FALSE(Prefs::Open(disk.path()));
    EXPECT_TRUE(CorruptCopies(disk.path()).empty());
    disk.Free();
    // With room again, this save has to create the store first and then write the value. Closing
    // and reopening below shows that 510 comes from the disk.
    Prefs::SetInt("coins", 510);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(disk.path()));
    EXPECT_EQ(Prefs::GetInt("coins"), 510);
}

TEST_F(PrefsRecoveryTest, ADiskThatFillsDuringPlayKeepsTheChangesPendingUntilThereIsRoom) {
    const testing::SmallDisk disk(512 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    ASSERT_TRUE(Prefs::Open(disk.path()));
    Prefs::SetInt("coins", 100);
    ASSERT_TRUE(Prefs::Save());
    disk.Fill();
    Prefs::SetInt("coins", 200);
    // 64 KiB need new pages, so this save cannot get by with space the store already occupies.
    Prefs::SetString("looks", std::string(64 * 1024, 'l'));
    Log::Clear();
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::SaveFailing());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("full"), std::string::npos) << Errors()[0];
    // The second failure in a row returns false again but adds no error, so a full disk does not
    // flood the log with one line per save.
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Errors().size(), 1u);
    disk.Free();
    // Nothing was set since the failure, so the values checked after reopening come from the
    // changes that were kept pending.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::SaveFailing());
    EXPECT_TRUE(LogHas("prefs: saved to " + (disk.path() / "prefs.sqlite").string() + " again"));
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(disk.path()));
    EXPECT_EQ(Prefs::GetInt("coins"), 200);
    EXPECT_EQ(Prefs::GetString("looks").size(), 64u * 1024u);
    Prefs::Close();
}

TEST_F(PrefsRecoveryTest, KeyStoredWithAnotherTypeReadsAsDefault) {
    {
        RawDb raw(File());
        // The row itself is valid, so it is loaded and not skipped as damaged. Only the getter
        // asks for a type other than the stored one.
        raw.Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
            "('int','float','string')), value); INSERT INTO prefs VALUES ('coins', 'string', 'lots')");
    }
    ASSERT_TRUE(Prefs::Open(dir.path));
    EXPECT_TRUE(Prefs::HasKey("coins"));
    // Passing 5 tells the caller's default apart from a plain 0.
    EXPECT_EQ(Prefs::GetInt("coins", 5), 5);
    EXPECT_EQ(Prefs::GetString("coins"), "lots");
}

// A new store is made beside its place and renamed into it, so that a kill during the making leaves
// no empty prefs.sqlite (which now counts as damage); what such a kill leaves beside it is cleared.
TEST_F(PrefsRecoveryTest, ANewStoreIsMadeAsideAndLeftoversOfAnInterruptedOneCleared) {
    // Both leftovers hold text that is no database, so the new store cannot have been built on
    // them.
    WriteFile(dir.path / "prefs.sqlite.new", "half made");
    WriteFile(dir.path / "prefs.sqlite.new-journal", "half made");
    ASSERT_TRUE(Prefs::Open(dir.path));
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite.new"));
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite.new-journal"));
    // The header is 16 bytes, the 15 visible characters and the terminating zero, which the
    // explicit length includes.
    EXPECT_EQ(ReadFile(File()).substr(0, 16), std::string("SQLite format 3", 16));
    EXPECT_EQ(RawDb(File()).Query("SELECT count(*) FROM prefs"), "0");
}

// A sound database without any table yet (made by the sqlite3 tool, say) gets the table added.
TEST_F(PrefsRecoveryTest, DatabaseWithoutTablesGetsThePrefsTable) {
    { RawDb(File()).Exec("PRAGMA user_version = 7"); }
    // Setting user_version made SQLite write a header page, so the file is not empty and does not
    // count as damage, although it holds no table.
    ASSERT_TRUE(Prefs::Open(dir.path));
    Prefs::SetInt("k", 1);
    ASSERT_TRUE(Prefs::Save());
    // Adding the table must happen in place: no copy, no error and no record of a moved file.
    EXPECT_TRUE(CorruptCopies(dir.path).empty());
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Prefs::LastMovedAside().copy.empty());
    RawDb raw(File());
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'k'"), "1");
}

}  // namespace
}  // namespace plumage
