#include "app/automation_hooks.h"

#include <algorithm>

#include "ads/ads_providers.h"
#include "ads/file_analytics.h"
#include "ads/simulated_ad_network.h"
#include "core/game_balance.h"
#include "core/global_variables.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/loop/frame_loop.h"
#include "platform/object/rect_transform.h"
#include "platform/render/png.h"
#include "platform/ui/button.h"
#include "platform/ui/frame_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/view/asset_loaders.h"
#include "platform/view/camera.h"
#include "shell/menu_manager.h"

namespace plumage {
namespace {

std::optional<Vector2> ScreenPoint(GameObject& go) {
    if (!go.activeInHierarchy()) return std::nullopt;
    if (auto* rt = dynamic_cast<RectTransform*>(&go.transform())) return rt->WorldRect().center();
    if (Camera* cam = Camera::main()) {
        Vector3 s = cam->WorldToScreenPoint(go.transform().position());
        return Vector2{s.x, s.y};
    }
    return std::nullopt;
}

void Describe(GameObject& go, Json& out) {
    if (auto* rt = dynamic_cast<RectTransform*>(&go.transform())) {
        Rect r = rt->WorldRect();
        out["screenRect"] = Json::array({r.x, r.y, r.width, r.height});
    }
    if (auto* t = go.GetComponent<Text>()) out["text"] = t->text;
    if (auto* i = go.GetComponent<Image>()) out["image"] = i->sprite ? Json(i->sprite->name) : Json(nullptr);
    if (auto* b = go.GetComponent<Button>()) out["interactable"] = b->interactable;
}

// Clip names heard since `cursor`, which then moves past them.
Json HeardSince(size_t& cursor) {
    const std::vector<std::string>& heard = AudioPlays::Heard();
    Json out = Json::array();
    for (; cursor < heard.size(); ++cursor) out.push_back(heard[cursor]);
    return out;
}

void AddSoundHooks(AutomationHooks& hooks) {
    static size_t dumped = 0;
    static size_t expected = 0;
    dumped = expected = AudioPlays::Heard().size();
    hooks.soundsSinceLastDump = [] { return HeardSince(dumped); };
    hooks.soundPlayed = [](const std::string& name) {
        Json since = HeardSince(expected);
        return std::find(since.begin(), since.end(), Json(name)) != since.end();
    };
}

// `ads` steers the built-in network; `dump` lists the analytics events since the last one.
void AddAdsHooks(AutomationHooks& hooks) {
    hooks.ads = [](const std::string& kind, const std::string& verb, std::string& error) {
        auto* sim = dynamic_cast<SimulatedAdNetwork*>(&AdsProviders::Network());
        if (!sim) {
            error = "the ad network is not the simulated one";
            return false;
        }
        const AdUnitKind unit = kind == "rewarded" ? AdUnitKind::Rewarded : AdUnitKind::Interstitial;
        if (verb == "ready" || verb == "none") {
            sim->SetReady(unit, verb == "ready");
            return true;
        }
        if (verb == "watch" ? sim->WatchRewarded() : sim->CloseShown()) return true;
        error = "no rewarded video is on screen";
        return false;
    };
    if (auto* file = dynamic_cast<FileAnalytics*>(&AdsProviders::Analytics())) file->TakeUnread();
    hooks.analyticsSinceLastDump = [] {
        Json out = Json::array();
        if (auto* file = dynamic_cast<FileAnalytics*>(&AdsProviders::Analytics()))
            for (const std::string& e : file->TakeUnread()) out.push_back(e);
        return out;
    };
}

}  // namespace

AutomationHooks GameAutomationHooks() {
    AutomationHooks hooks;
    hooks.step = [](float dt) { FrameLoop::RunFrame(dt); };
    hooks.gameState = [] {
        Json j = Json::object();
        j["lastScene"] = MenuManager::lastScene;
        j["coins"] = GameBalance::Instance() ? Json(GameBalance::currentCoins) : Json(nullptr);
        j["itemsUsed"] = GlobalVariables::itemsUsed;
        return j;
    };
    hooks.pointer = [](PointerPhase phase, float x, float y) {
        InputEvent e;
        e.kind = phase == PointerPhase::Press  ? InputEvent::Kind::PointerDown
                 : phase == PointerPhase::Move ? InputEvent::Kind::PointerMove
                                               : InputEvent::Kind::PointerUp;
        e.position = {x, y};
        Input::Push(e);
    };
    hooks.keyBack = [] { Input::Push({InputEvent::Kind::KeyBack, {}, {}}); };
    hooks.screenPoint = ScreenPoint;
    hooks.screenshot = [](const std::string& file, std::string& error) {
        if (!SavePng(file, FrameRenderer::framebuffer())) {
            error = "cannot write " + file;
            return false;
        }
        return true;
    };
    hooks.describeObject = Describe;
    AddSoundHooks(hooks);
    AddAdsHooks(hooks);
    return hooks;
}

}  // namespace plumage
