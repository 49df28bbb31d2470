/*
 * Finds states and parameters by name and loads controllers from JSON. LoadAnimatorController
 * checks the path and reads the file, then FromJson calls Parse and catches its errors. The
 * failures caught here are logged and give an empty controller instead of null, on which an
 * Animator plays nothing.
 */
#include "platform/animation/animator_controller.h"

#include "platform/base/log.h"
#include "platform/content/content.h"

namespace plumage {

int AnimatorController::FindState(std::string_view name) const {
    // With duplicate names the first one wins.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

std::shared_ptr<AnimatorController> Empty(const std::string& displayName) {
    // Having no states also tells Animator::Param not to report missing parameters again.
    auto empty = std::make_shared<AnimatorController>();
    empty->displayName = displayName;
    return empty;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j,
                                                                 const std::string& displayName) {
    try {
        return Parse(j, displayName);
    } catch (const ContentError& e) {
        // The ContentError text is logged without displayName; the general handler below adds it.
        Log::Error(std::string("animator controller ") + e.what());
    } catch (const std::exception& e) {
        // A shape the reader did not check for, or a library's own error: still bad content, not a crash.
        Log::Error("animator controller " + displayName + ": " + e.what());
    }
    return Empty(displayName);
}

std::shared_ptr<AnimatorController> LoadAnimatorController(std::string_view relativePath) {
    const std::string display = "animators/" + std::string(relativePath) + ".json";
    // Checked before PathOf, so a path leading out of the content folder is never read.
    if (!Content::IsSafeRelative(relativePath)) {
        Log::Error("animator controller " + display + ": asset name leaves the content folder");
        return Empty(display);
    }
    Json j;
    try {
        j = Content::ReadJson(Content::PathOf(display), display);
    } catch (const ContentError& e) {
        Log::Error(std::string("animator controller ") + e.what());
        return Empty(display);
    }
    return AnimatorController::FromJson(j, display);
}

}  // namespace plumage
