#pragma once
// A tiny tmpfs for tests of a disk that fills up: mounted on a fresh folder when the tests run as
// root, removed with the object. `ok()` is false (and the test skips) where it cannot be mounted, as
// under Node, which has no mount.
#ifndef __EMSCRIPTEN__
#include <sys/mount.h>
#endif
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "support/engine_support.h"

namespace plumage::testing {

class SmallDisk {
   public:
    explicit SmallDisk(size_t bytes) : folder_("plumage-disk") {
#ifndef __EMSCRIPTEN__
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mounted_ =
            ::geteuid() == 0 && ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
#else
        (void)bytes;
#endif
    }
    ~SmallDisk() {
#ifndef __EMSCRIPTEN__
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool ok() const { return mounted_; }
    const std::filesystem::path& path() const { return folder_.path(); }
    // Takes every free byte with one file, which Free() gives back.
    void Fill() const {
        std::ofstream out(path() / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size())) {
        }
        // What a block leaves over, byte by byte.
        out.clear();
        while (out.put('f') && out.flush()) {
        }
    }
    void Free() const {
        std::error_code ec;
        std::filesystem::remove(path() / "filler", ec);
    }

   private:
    TempFolder folder_;
    bool mounted_ = false;
};

}  // namespace plumage::testing
