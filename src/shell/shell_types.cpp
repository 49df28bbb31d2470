#include "shell/shell_types.h"

#include "platform/content/fields.h"
#include "shell/menu.h"
#include "shell/menu_manager.h"
#include "shell/menu_manager_link.h"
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
}

}  // namespace plumage
