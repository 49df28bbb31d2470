/*
 * Writes texts into the single message pop-up and opens it through ShowPopUpMenu; ShowMessage only
 * logs.
 */
#include "platform/base/log.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

constexpr const char* kMessage = "PopUps/PopUpMessage";

}  // namespace

void MenuManager::ShowMessage(std::string message) { Log::Write(message); }

void MenuManager::ShowPopUpMessageTitleText(std::string messageTitleText) {
    // Fills "HeaderHolder/TextHeader", a different text object from the "Header/Text" that
    // ShowPopUpMessage sets, and does not open the pop-up.
    SetPopUpText(std::string(kMessage) + "/AnimationHolder/Body/HeaderHolder/TextHeader", messageTitleText);
}

void MenuManager::ShowPopUpMessage(const std::string& title, const std::string& messageText) {
    SetPopUpText(std::string(kMessage) + "/AnimationHolder/Body/Header/Text", title);
    SetPopUpText(std::string(kMessage) + "/AnimationHolder/Body/Content/Text", messageText);
    if (GameObject* popUp = PopUpPart(kMessage)) ShowPopUpMenu(popUp);
}

void MenuManager::ShowVideoNotReadyPopUp() {
    ShowPopUpMessage("Video not ready.", "Video not ready. Please try again later.");
}

}  // namespace plumage
