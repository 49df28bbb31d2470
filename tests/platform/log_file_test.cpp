#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

// An SDK's thread writes while the game's thread writes and reads: every line is kept once and
// whole, in memory and in log.txt.
TEST(LogFile, LinesFromSeveralThreadsAreKeptWhole) {
    const testing::TempFolder folder("plumage-log");
    Log::Clear();
    Log::SetFile(folder.path() / "log.txt");
    constexpr int kThreads = 4, kLines = 400;
    std::set<std::string> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kLines; ++i)
            expected.insert("thread " + std::to_string(t) + " line " + std::to_string(i) +
                            std::string(40, 'x'));
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                Log::Write("thread " + std::to_string(t) + " line " + std::to_string(i) +
                           std::string(40, 'x'));
        });
    size_t taken = 0;
    for (int i = 0; i < 200; ++i) {
        taken += Log::TakeUnread().size();
        (void)Log::Contains("nothing");
    }
    for (auto& w : writers) w.join();
    taken += Log::TakeUnread().size();
    Log::SetFile({});

    const std::vector<std::string> lines = Log::Lines();
    EXPECT_EQ(lines.size(), expected.size());
    EXPECT_EQ(taken, expected.size());
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
    std::ifstream in(folder.path() / "log.txt");
    std::set<std::string> inFile;
    size_t fileLines = 0;
    for (std::string line; std::getline(in, line); ++fileLines) inFile.insert(line);
    EXPECT_EQ(fileLines, expected.size());
    EXPECT_EQ(inFile, expected);
    Log::Clear();
}

}  // namespace
}  // namespace plumage
