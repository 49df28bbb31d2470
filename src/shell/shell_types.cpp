/*
 * Enters the shell's types in the shared TypeRegistry with one call. Classes that sit on scene
 * objects go in as components, while SceneTransition goes in as a record. A new shell component
 * needs its own line in this function, besides a Describe that names its fields and operations.
 */
#include "shell/shell_types.h"

#include "platform/content/fields.h"
#include "shell/arrow_scroller.h"
#include "shell/daily_coins_reward.h"
#include "shell/escape_button_manager.h"
#include "shell/home_scene_manager.h"
#include "shell/looks_popup.h"
#include "shell/menu.h"
#include "shell/menu_manager.h"
#include "shell/menu_manager_link.h"
#include "shell/mouse_down.h"
#include "shell/name_input.h"
#include "shell/rate.h"
#include "shell/save_notice.h"
#include "shell/splash_scene.h"

namespace plumage {

void RegisterShellTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<Menu>();
    r.Component<MenuManager>();
    r.Component<MenuManagerLink>();
    r.Component<SplashScene>();
    r.Component<SaveDamageNotice>();
    r.Component<SaveProblemBanner>();
    r.Record<SceneTransition>();
    r.Component<EscapeButtonManager>();
    r.Component<HomeSceneManager>();
    r.Component<NameInput>();
    r.Component<LooksPopUp>();
    r.Component<Rate>();
    r.Component<DailyCoinsReward>();
    r.Component<ArrowScroller>();
    r.Component<MouseDown>();
}

}  // namespace plumage
