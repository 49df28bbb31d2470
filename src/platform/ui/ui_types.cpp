/*
 * Makes the UI components known to the shared type registry and connects the camera to the code
 * that draws its canvases.
 */
#include "platform/ui/ui_types.h"

#include "platform/content/fields.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/on_screen_keyboard.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "platform/view/camera.h"

namespace plumage {

void RegisterUiTypes() {
    auto& r = TypeRegistry::Instance();
    // The camera reaches the UI through this function pointer. It serves only canvases in a
    // camera's own space; those laid over the screen are gathered by CollectUi.
    Camera::drawCanvases = &DrawCameraCanvases;
    r.Component<Canvas>();
    r.Component<RectMask2D>();
    r.Component<CanvasGroup>();
    r.Component<Image>();
    r.Component<RawImage>();
    r.Component<Text>();
    r.Component<Button>();
    r.Component<ScrollRect>();
    r.Component<VerticalLayoutGroup>();
    r.Component<HorizontalLayoutGroup>();
    r.Component<GridLayoutGroup>();
    r.Component<InputField>();
    r.Component<OnScreenKeyboard>();
}

}  // namespace plumage
