/*
 * Hands a URL to whatever the system opens links with: a new browser tab in the web build, a
 * spawned opener program elsewhere. True means only that the opener was started, not that a page
 * appeared.
 */
#include "platform/backend/sdl/system_url_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace plumage {

bool OpenWithSystemOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // The page has no desktop to ask: a new tab, without a handle back to the game.
    return EM_ASM_INT(
               {
                   try {
                       window.open(UTF8ToString($0), "_blank", "noopener");
                       return 1;
                   } catch (e) {
                       return 0;
                   }
               },
               url.c_str()) != 0;
#else
#ifdef __APPLE__
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    // waitpid blocks until the opener exits, so it runs on its own thread; unreaped, the child
    // would stay a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace plumage
