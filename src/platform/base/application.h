#pragma once

namespace plumage {

// Process-level requests the game can make of the platform.
class Application {
   public:
    // Ends the game after the current frame; a clean exit saves the preferences.
    static void Quit() { quitRequested_ = true; }
    // Ends the game because it cannot go on (its first scene does not load): the process fails.
    static void QuitFailed() { quitRequested_ = failed_ = true; }
    static bool failed() { return failed_; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = failed_ = false; }

   private:
    inline static bool quitRequested_ = false;
    inline static bool failed_ = false;
};

}  // namespace plumage
