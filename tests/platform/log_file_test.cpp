#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/log.h"
#include "support/engine_support.h"

namespace plumage {
namespace {

// A log.txt that is a pipe or a folder is refused at once; the game runs on without a log file.
TEST(LogFile, OnlyARegularFileIsOpened) {
    const testing::TempFolder folder("plumage-log");
    const std::filesystem::path& dir = folder.path();
    std::filesystem::create_directories(dir / "folder.txt");
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    for (const char* name : {"pipe.txt", "folder.txt"}) {
        ::testing::internal::CaptureStderr();
        Log::SetFile(dir / name);  // without the check this blocks on the pipe
        Log::Write("still running");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string(name) + ": it is not a regular file"), std::string::npos) << err;
    }
    Log::SetFile(dir / "log.txt");
    Log::Write("kept");
    Log::SetFile({});
    std::ifstream in(dir / "log.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "kept");
}

}  // namespace
}  // namespace plumage
