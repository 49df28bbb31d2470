/*
 * Checks which folder ResolveDataDir picks and what EnsureDataDir does with a path on a real disk.
 * The choice depends on environment variables, which the whole process shares, so the tests change
 * them through a guard that puts them back when its scope ends. The folder test works in a
 * temporary folder and looks at the error text as well as the result.
 */
#include "platform/store/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>

#include "store/store_test_util.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

// Sets the variables a case needs and puts the old values back afterwards.
class EnvGuard {
   public:
    void Set(const char* name, const char* value) {
        // Just the first Set of a name records the old value, so setting it twice under one guard
        // still restores what was there before. nullopt stands for a variable that was unset,
        // which differs from one set to an empty string.
        if (!saved.count(name)) {
            const char* old = getenv(name);
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

   private:
    std::map<std::string, std::optional<std::string>> saved;
};

TEST(DataDir, ResolvesOptionThenEnvironmentThenHome) {
    struct Case {
        const char* option;
        const char* plumageDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Empty and unset count the same for both folder variables, and a relative XDG_DATA_HOME is
    // passed over, while a relative option is taken as given.
    const Case cases[] = {
        {"/opt/game", "/env/dir", "/xdg", "/home/lily", "/opt/game"},
        {"", "/env/dir", "/xdg", "/home/lily", "/env/dir"},
        {"", "", "/xdg", "/home/lily", "/xdg/plumage"},
        {"", nullptr, "/xdg", "/home/lily", "/xdg/plumage"},
        {"", nullptr, "", "/home/lily", "/home/lily/.local/share/plumage"},
        {"", nullptr, "relative/xdg", "/home/lily", "/home/lily/.local/share/plumage"},
        {"", nullptr, nullptr, "/home/lily", "/home/lily/.local/share/plumage"},
        {"relative", nullptr, nullptr, "/home/lily", "relative"},
    };
    for (const auto& c : cases) {
        // One guard per row, so that its destructor resets the environment before the next row
        // sets its own.
        EnvGuard env;
        env.Set("PLUMAGE_DATA_DIR", c.plumageDir);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(ResolveDataDir(c.option), fs::path(c.expected))
            << "option '" << c.option << "', PLUMAGE_DATA_DIR " << (c.plumageDir ? c.plumageDir : "unset");
    }
}

TEST(DataDir, WithoutHomeFallsBackToTheAccountsHome) {
    EnvGuard env;
    env.Set("PLUMAGE_DATA_DIR", nullptr);
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", nullptr);
    const fs::path dir = ResolveDataDir("");
    EXPECT_TRUE(dir.is_absolute()) << dir;
    EXPECT_EQ(dir.filename(), "plumage");
}

TEST(DataDir, EnsureCreatesNestedFoldersAndReportsWhatFails) {
    test::TempDir tmp;
    std::string error;
    const fs::path nested = tmp.path / "a" / "b" / "plumage";
    EXPECT_TRUE(EnsureDataDir(nested, error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDataDir(nested, error)) << "an existing folder is fine";

    test::WriteFile(tmp.path / "file", "x");
    EXPECT_FALSE(EnsureDataDir(tmp.path / "file", error));
    EXPECT_NE(error.find((tmp.path / "file").string()), std::string::npos) << error;
    error.clear();
    // A regular file stands in the middle of this path, so no folder can be made below it.
    EXPECT_FALSE(EnsureDataDir(tmp.path / "file" / "below", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace plumage
