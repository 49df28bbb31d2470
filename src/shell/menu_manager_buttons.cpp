#include "platform/content/fields.h"
#include "shell/menu_manager.h"

namespace plumage {}  // namespace plumage
