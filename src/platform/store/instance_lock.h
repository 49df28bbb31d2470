#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace plumage {

// Keeps a second game off a data folder that one already uses, so that two writers never race
// on its files. An advisory lock on DIR/plumage.lock, held for the life of the object; the
// system drops it when the process ends, however it ends.
class InstanceLock {
   public:
    // nullptr with `error` set when another process holds the folder or the lock file fails.
    static std::unique_ptr<InstanceLock> Acquire(const std::filesystem::path& dir, std::string& error);
    ~InstanceLock();

    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

   private:
    explicit InstanceLock(int fd) : fd(fd) {}
    int fd;
};

}  // namespace plumage
