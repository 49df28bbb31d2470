#include "shell/splash_scene.h"

#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/content/fields.h"
#include "platform/content/scenes.h"

namespace plumage {

void SplashScene::Describe(Fields<SplashScene>& f) { f.Field("sceneToLoad", &SplashScene::sceneToLoad); }

void SplashScene::Start() { StartRoutine(LoadNext(sceneToLoad)); }

Routine SplashScene::LoadNext(std::string scene) {
    co_await Wait::Seconds(2.0f);
    try {
        Scenes::Load(scene);
    } catch (const SceneLoadError& e) {
        // Nothing is playable past a splash that leads nowhere: the game ends instead of showing it forever.
        Log::Report(std::string("Can't load scene: ") + e.what() + "; the game cannot start");
        Application::QuitFailed();
    }
}

}  // namespace plumage
