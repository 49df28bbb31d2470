// The one way the game writes a whole file: beside the target, then renamed over it.
#include "platform/base/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/engine_support.h"
#include "support/small_disk.h"

namespace plumage {
namespace {

namespace fs = std::filesystem;

// Opened in binary so that the bytes compare unchanged. A file that cannot be opened reads as an
// empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in `dir`: a failed write leaves no temporary file behind.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no set order; sorted, they can be compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

class FileWrite : public ::testing::Test {
   protected:
    const testing::TempFolder folder{"plumage-write"};
    // Declared after `folder`, because members are initialised in order and this one is taken from
    // it.
    const fs::path& dir = folder.path();
};

TEST_F(FileWrite, ReplacesAFileAndKeepsItsPermissions) {
    const fs::path file = dir / "shot.png";
    folder.Write("shot.png", "old");
    ::chmod(file.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(WriteRegularFile(file, "new picture", error)) << error;
    EXPECT_EQ(Read(file), "new picture");
    struct stat st {};
    ::stat(file.c_str(), &st);
    // The mode also holds the file type, so the mask keeps the nine permission bits. 0640 differs
    // from 0600 and 0644, the usual modes of a newly made file, so a match means the old mode was
    // carried over to the new file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"shot.png"});
}

// A link to a file stays a link; the file it leads to is replaced.
TEST_F(FileWrite, FollowsALinkToARegularFile) {
    folder.Write("real.png", "old");
    // A rename onto the link's own path would turn the link into a plain file, so the writer has
    // to find the real target first.
    fs::create_symlink(dir / "real.png", dir / "link.png");
    std::string error;
    ASSERT_TRUE(WriteRegularFile(dir / "link.png", "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(Read(dir / "real.png"), "new");
}

// What was there stays byte for byte when the writing fails, whatever the cause.
TEST_F(FileWrite, AFailedWriteLeavesTheTargetAsItWas) {
    const fs::path file = dir / "shot.png";
    folder.Write("shot.png", "the earlier picture");
    std::string error;
    // This overload hands the open stream to a callback. Its false return makes the whole write
    // fail, and the text it put in the error reaches the caller unchanged.
    EXPECT_FALSE(WriteRegularFile(
        file,
        [](std::FILE* f, std::string& e) {
            // Some bytes go out before the failure, so the test covers a half-written file and not
            // only an empty one.
            std::fputs("half a pic", f);
            e = "encode error";
            return false;
        },
        error));
    EXPECT_EQ(error, "encode error");
    EXPECT_EQ(Read(file), "the earlier picture");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"shot.png"});

    // A missing parent folder is not created; the message names the folder, not the file.
    EXPECT_FALSE(WriteRegularFile(dir / "no" / "such" / "x.png", "x", error));
    EXPECT_NE(error.find("the folder " + (dir / "no" / "such").string() + " does not exist"),
              std::string::npos)
        << error;
}

TEST_F(FileWrite, AFullDiskLeavesTheTargetAsItWas) {
    const testing::SmallDisk disk(64 * 1024);
    if (!disk.ok()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const fs::path file = disk.path() / "shot.png";
    // The unnamed stream closes at the end of this statement, so the old text is on the disk
    // before the rest of it is filled.
    std::ofstream(file) << "the earlier picture";
    disk.Fill();
    std::string error;
    // 200 KB cannot fit on a 64 KB disk, however little else it holds.
    EXPECT_FALSE(WriteRegularFile(file, std::string(200 * 1024, 'p'), error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    EXPECT_EQ(Read(file), "the earlier picture");
    EXPECT_EQ(Names(disk.path()), (std::vector<std::string>{"filler", "shot.png"}));
    disk.Free();
    // With the filler gone the same path can be written again, so the failed attempt left nothing
    // in the way.
    EXPECT_TRUE(WriteRegularFile(file, "fits now", error)) << error;
    EXPECT_EQ(Read(file), "fits now");
}

// Neither opened nor removed: a pipe never blocks the write, a device node stays.
TEST_F(FileWrite, RefusesATargetThatIsNotARegularFile) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here (skipped)
        const char* reason;
        fs::file_type kindAfter;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "is a folder, not a file",
         fs::file_type::directory},
        {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "is a pipe, not a file",
         fs::file_type::fifo},
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         "is a device, not a file", fs::file_type::character},
        {"dangling link",
         [](const fs::path& p) {
             fs::create_symlink(p.parent_path() / "missing", p);
             return true;
         },
         "is a link to a file that is not there", fs::file_type::symlink},
        {"link to a pipe",
         [](const fs::path& p) {
             // A link may be made before the thing it points to, so the pipe can follow in the
             // next statement, whose result decides whether the case runs.
             fs::create_symlink(p.parent_path() / "pipe-target", p);
             return ::mkfifo((p.parent_path() / "pipe-target").c_str(), 0600) == 0;
         },
         "is a link to a pipe, not a file", fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, since they all put a different kind of entry at the
        // same name.
        const testing::TempFolder here("plumage-write");
        const fs::path target = here.path() / "shot.png";
        // Making a device node needs privileges that an ordinary user lacks; such a case is
        // reported and passed over.
        if (!c.make(target)) {
            std::cout << "skipped " << c.name << ": cannot be made here\n";
            continue;
        }
        // Taken after the entry is made, so it includes extra names such as "pipe-target". The
        // refused write must neither add to them nor remove one.
        const auto before = Names(here.path());
        std::string error;
        EXPECT_FALSE(WriteRegularFile(target, "picture", error));
        EXPECT_EQ(error, c.reason);
        // symlink_status looks at the link itself. Plain status would follow it and report a pipe
        // or a missing file for the last two cases.
        EXPECT_EQ(fs::symlink_status(target).type(), c.kindAfter);
        EXPECT_EQ(Names(here.path()), before);
        EXPECT_FALSE(AppendRegularFile(target, "line\n", error));
        EXPECT_EQ(fs::symlink_status(target).type(), c.kindAfter);
    }
}

TEST_F(FileWrite, AppendsToARegularFileAndMakesAMissingOne) {
    std::string error;
    ASSERT_TRUE(AppendRegularFile(dir / "events.jsonl", "one\n", error)) << error;
    // The second call has to keep the first line: "one" followed by "two" shows that the file was
    // extended, not begun again.
    ASSERT_TRUE(AppendRegularFile(dir / "events.jsonl", "two\n", error)) << error;
    EXPECT_EQ(Read(dir / "events.jsonl"), "one\ntwo\n");
}

}  // namespace
}  // namespace plumage
