#pragma once

namespace plumage {

// Process-level requests the game can make of the platform.
class Application {
   public:
    // Ends the game after the current frame; a clean exit saves the preferences.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

   private:
    inline static bool quitRequested_ = false;
};

}  // namespace plumage
