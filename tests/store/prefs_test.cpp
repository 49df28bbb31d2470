#include "platform/store/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "store/store_test_util.h"

namespace plumage {
namespace {

using test::RawDb;
using test::TempDir;

class PrefsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        Prefs::Close();
        Log::Clear();
    }
    void TearDown() override { Prefs::Close(); }

    std::filesystem::path File() const { return dir.path / "prefs.sqlite"; }
    size_t ErrorCount() const {
        size_t n = 0;
        for (const auto& line : Log::Lines()) n += line.rfind("Error: ", 0) == 0;
        return n;
    }

    TempDir dir;
};

TEST_F(PrefsTest, InMemoryTypedValuesAndDefaults) {
    ASSERT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(Prefs::GetInt("coins", 7), 7);

    Prefs::SetInt("coins", 120);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("name", "Lily");
    EXPECT_EQ(Prefs::GetInt("coins"), 120);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("name"), "Lily");

    // Another type reads as the caller's default, but the key is there.
    EXPECT_EQ(Prefs::GetInt("name", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("coins", 9.5f), 9.5f);
    EXPECT_EQ(Prefs::GetString("volume", "none"), "none");
    EXPECT_TRUE(Prefs::HasKey("name"));

    // Setting another type replaces the value and its type.
    Prefs::SetString("coins", "many");
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    EXPECT_EQ(Prefs::GetString("coins"), "many");

    Prefs::DeleteKey("coins");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::All().empty());
    EXPECT_TRUE(Prefs::Save());  // nothing to write in memory, and nothing failed
}

TEST_F(PrefsTest, AllListsCurrentValuesSortedWithTypes) {
    Prefs::SetString("b", "x y");
    Prefs::SetInt("c", -3);
    Prefs::SetFloat("a", 0.1f);
    const auto all = Prefs::All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].type, "float");
    EXPECT_EQ(all[0].value, "0.1");  // shortest text that reads back as the same float
    EXPECT_EQ(all[1].key, "b");
    EXPECT_EQ(all[1].type, "string");
    EXPECT_EQ(all[1].value, "x y");
    EXPECT_EQ(all[2].key, "c");
    EXPECT_EQ(all[2].type, "int");
    EXPECT_EQ(all[2].value, "-3");
}

TEST_F(PrefsTest, NanIsRefusedAndTheOldValueKept) {
    Prefs::SetFloat("speed", 2.0f);
    Prefs::SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Prefs::GetFloat("speed"), 2.0f);
    EXPECT_EQ(ErrorCount(), 1u);
}

TEST_F(PrefsTest, ValuesSurviveSaveAndReopen) {
    const std::string nul("a\0b", 3);
    const std::string injection = "x'); DROP TABLE prefs; --";
    ASSERT_TRUE(Prefs::Open(dir.path));
    EXPECT_TRUE(Prefs::IsOpen());
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    Prefs::SetFloat("tenth", 0.1f);
    Prefs::SetFloat("whole", 3.0f);
    Prefs::SetFloat("big", 3.4e38f);
    Prefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    Prefs::SetString("empty", "");
    Prefs::SetString("unicode", "Ma\xC3\xAEtresse \xF0\x9F\x92\x84");
    Prefs::SetString(nul, nul);
    Prefs::SetString(injection, injection);
    Prefs::SetInt("gone", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("gone");
    Prefs::Close();  // saves the deletion
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("min"));  // closed: back to an empty in-memory store

    ASSERT_TRUE(Prefs::Open(dir.path));
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetFloat("tenth"), 0.1f);
    EXPECT_EQ(Prefs::GetFloat("whole"), 3.0f);
    EXPECT_EQ(Prefs::GetFloat("big"), 3.4e38f);
    EXPECT_EQ(Prefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");
    EXPECT_EQ(Prefs::GetString("unicode"), "Ma\xC3\xAEtresse \xF0\x9F\x92\x84");
    EXPECT_EQ(Prefs::GetString(nul), nul);
    EXPECT_EQ(Prefs::GetString(injection), injection);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::All().size(), 10u);
    EXPECT_EQ(ErrorCount(), 0u);

    RawDb raw(File());
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Query("SELECT typeof(value) FROM prefs WHERE key = 'whole'"), "real");
    EXPECT_EQ(raw.Query("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
              "('int','float','string')), value)");
}

TEST_F(PrefsTest, FileChangesOnlyOnSave) {
    ASSERT_TRUE(Prefs::Open(dir.path));
    Prefs::SetInt("level", 1);
    Prefs::SetInt("stay", 5);
    ASSERT_TRUE(Prefs::Save());
    RawDb raw(File());
    Prefs::SetInt("level", 2);
    Prefs::SetInt("new", 3);
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'level'"), "1");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "2");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'level'"), "2");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "3");

    Prefs::DeleteAll();
    Prefs::SetInt("after", 4);  // set after DeleteAll: survives it
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "3");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(raw.Query("SELECT group_concat(key) FROM prefs"), "after");
}

// The hook hears only of saves that reached the file with changes: the browser build copies the
// data folder to lasting storage then, and a failed save must not look like progress kept.
TEST_F(PrefsTest, SavedHookHearsOnlySavesThatWroteChanges) {
    static int saves;
    saves = 0;
    Prefs::SetSavedHook([] { ++saves; });
    ASSERT_TRUE(Prefs::Open(dir.path));
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(saves, 1);
    ASSERT_TRUE(Prefs::Save());  // nothing new
    EXPECT_EQ(saves, 1);

    RawDb raw(File());
    raw.Exec("CREATE TRIGGER poison BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'poisoned'); END");
    Prefs::SetInt("b", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(saves, 1);
    raw.Exec("DROP TRIGGER poison");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(saves, 2);
    Prefs::SetSavedHook(nullptr);
}

// A trigger that rejects one row makes the write fail part-way: nothing of it may land, and
// the changes must stay pending for the next save.
TEST_F(PrefsTest, FailedSaveWritesNothingAndKeepsChangesPending) {
    ASSERT_TRUE(Prefs::Open(dir.path));
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    RawDb raw(File());
    raw.Exec(
        "CREATE TRIGGER poison BEFORE INSERT ON prefs WHEN NEW.key = 'm' "
        "BEGIN SELECT RAISE(ABORT, 'poisoned'); END");

    Prefs::SetInt("a", 2);
    Prefs::SetInt("m", 3);
    Prefs::SetInt("z", 4);
    Log::Clear();
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_NE(Log::Lines().back().find(File().string()), std::string::npos);
    EXPECT_NE(Log::Lines().back().find("poisoned"), std::string::npos);
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'a'"), "1");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "1");
    EXPECT_EQ(Prefs::GetInt("z"), 4);  // memory keeps the new values

    raw.Exec("DROP TRIGGER poison");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(raw.Query("SELECT group_concat(key || '=' || value) FROM (SELECT * FROM prefs ORDER BY key)"),
              "a=2,m=3,z=4");
}

// Another program holding the file locked: the save gives up, keeps its changes, and the next one
// after the lock is gone writes them.
TEST_F(PrefsTest, ASaveWhileAnotherProgramLocksTheFileKeepsItsChanges) {
    ASSERT_TRUE(Prefs::Open(dir.path));
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    {
        RawDb raw(File());
        raw.Exec("BEGIN EXCLUSIVE");
        Prefs::SetInt("a", 2);
        EXPECT_FALSE(Prefs::Save());
        EXPECT_EQ(Prefs::GetInt("a"), 2);
        raw.Exec("COMMIT");
    }
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(RawDb(File()).Query("SELECT value FROM prefs WHERE key = 'a'"), "2");
}

TEST_F(PrefsTest, OpenReplacesWhatWasInMemory) {
    Prefs::SetInt("scratch", 1);
    ASSERT_TRUE(Prefs::Open(dir.path));
    EXPECT_FALSE(Prefs::HasKey("scratch"));
}

// The game plays on in memory, but a save never pretends to have worked.
TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryAndSavesSayTheyFail) {
    test::WriteFile(dir.path / "plain-file", "x");
    EXPECT_FALSE(Prefs::Open(dir.path / "plain-file"));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(ErrorCount(), 1u);
    EXPECT_TRUE(Prefs::SaveFailing());
    EXPECT_NE(Prefs::SaveProblem().find("plain-file"), std::string::npos) << Prefs::SaveProblem();
    Prefs::SetInt("k", 1);
    EXPECT_EQ(Prefs::GetInt("k"), 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ErrorCount(), 1u) << "a retry that fails the same way is not logged again";
    EXPECT_FALSE(Prefs::Close());
}

// prefs.sqlite that cannot be opened at all (here a folder) is left exactly where it is.
TEST_F(PrefsTest, FileThatCannotBeOpenedIsNotMovedAside) {
    std::filesystem::create_directory(File());
    test::WriteFile(File() / "keep", "mine");
    EXPECT_FALSE(Prefs::Open(dir.path));
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(test::ReadFile(File() / "keep"), "mine");
    ASSERT_EQ(ErrorCount(), 1u);
    EXPECT_NE(Log::Lines().back().find(File().string()), std::string::npos);
}

}  // namespace
}  // namespace plumage
