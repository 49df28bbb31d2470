// Where the game looks for its content when none is named: beside an installed executable, or the
// build's copy for the build's own executable.
#include "app/content_location.h"

#include <gtest/gtest.h>

#include "support/engine_support.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

class ContentLocation : public ::testing::Test {
   protected:
    const testing::TempFolder folder{"plumage-content-location"};
    const fs::path root = fs::canonical(folder.path());
    const fs::path build = root / "build";
    const char* const fromBin = "../share/plumage/content";
    void SetUp() override {
        folder.Write("build/src/plumage", "");
        folder.Write("build/content/scenes/Home.json", "{}");
        folder.Write("prefix/bin/plumage", "");
        folder.Write("prefix/share/plumage/content/scenes/Home.json", "{}");
        folder.Write("alone/bin/plumage", "");
    }
    fs::path For(const fs::path& exe) {
        return DefaultContentDir(exe, fromBin, build / "src", build / "content");
    }
};

TEST_F(ContentLocation, InstalledBuildAndLoneExecutables) {
    EXPECT_EQ(For(root / "prefix/bin/plumage"), root / "prefix/share/plumage/content");
    EXPECT_EQ(For(build / "src/plumage"), build / "content");
    // Never another tree's content: the place it should be, to be named as missing.
    EXPECT_EQ(For(root / "alone/bin/plumage"), root / "alone/share/plumage/content");
    // Where the executable is unknown, the build's copy is all there is.
    EXPECT_EQ(For({}), build / "content");
}

TEST_F(ContentLocation, FollowsALinkToTheInstalledExecutable) {
    fs::create_directories(root / "home/bin");
    fs::create_symlink(root / "prefix/bin/plumage", root / "home/bin/plumage");
    EXPECT_EQ(For(root / "home/bin/plumage"), root / "prefix/share/plumage/content");
}

TEST(RunningExecutableTest, IsThisTest) {
    const fs::path exe = RunningExecutable();
    EXPECT_EQ(exe.filename(), "app_tests");
    EXPECT_TRUE(fs::exists(exe));
}

}  // namespace
}  // namespace plumage
