#pragma once
#include <functional>

namespace plumage {

// The browser build's side of the page (web/page.js holds the other): the data folder on the
// browser's lasting storage, the frames the browser calls, the back button.
namespace BrowserPage {

// Copies the data folder to lasting storage after every save that wrote, and when the page is hidden
// or closed (saving what is pending first).
void KeepSavesAcrossReloads();

// Hands `frame` (given the seconds since the page started) to the browser's animation frames. Never
// returns: the page goes on calling it.
[[noreturn]] void RunFrames(std::function<void()> frame);

}  // namespace BrowserPage

}  // namespace plumage
