#include "platform/backend/web/browser_page.h"

#include <emscripten.h>

#include <memory>

#include "platform/input/input.h"
#include "platform/store/prefs.h"

namespace plumage {
namespace {

void SyncStorage() {
    // page.js queues syncs, so one still running when the next save comes is followed by another.
    EM_ASM({
        if (Module.plumageSyncStorage) Module.plumageSyncStorage();
    });
}

void Frame(void* arg) { (*static_cast<std::function<void()>*>(arg))(); }

}  // namespace

void BrowserPage::KeepSavesAcrossReloads() { Prefs::SetSavedHook(&SyncStorage); }

void BrowserPage::RunFrames(std::function<void()> frame) {
    // Kept for the page's life: the browser calls it after this returns to JavaScript.
    auto* kept = new std::function<void()>(std::move(frame));
    emscripten_set_main_loop_arg(&Frame, kept, 0, 1);
    __builtin_unreachable();
}

}  // namespace plumage

// Called by page.js.
extern "C" {

// The page is being hidden or closed: what is pending is saved and copied to lasting storage.
EMSCRIPTEN_KEEPALIVE void plumage_page_hidden() {
    if (plumage::Prefs::IsOpen()) plumage::Prefs::Save();
    plumage::SyncStorage();
}

// The browser's back button, as the device's back key.
EMSCRIPTEN_KEEPALIVE void plumage_back() {
    plumage::Input::Push({plumage::InputEvent::Kind::KeyBack, {}, {}});
}
}
