#include "platform/object/platform_types.h"

#include "platform/content/fields.h"
#include "platform/object/rect_transform.h"
#include "platform/object/surviving_root.h"

// The one file of object/ that includes the content layer: the descriptions of the
// transforms live here, beside their registration, so the rest of object/ needs none of it.
namespace plumage {

void Transform::Describe(Fields<Transform>& f) {
    f.Field("position", &Transform::localPosition_);
    f.Field("rotation", &Transform::localEulerAngles_);
    f.Field("scale", &Transform::localScale_);
}

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Inherit<Transform>();
    f.Field("anchorMin", &RectTransform::anchorMin_);
    f.Field("anchorMax", &RectTransform::anchorMax_);
    f.Field("pivot", &RectTransform::pivot_);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition_);
    f.Field("sizeDelta", &RectTransform::sizeDelta_);
}

void SurvivingRoot::Describe(Fields<SurvivingRoot>&) {}

void RegisterPlatformTypes() {
    auto& r = TypeRegistry::Instance();
    r.Component<Transform>();
    r.Component<RectTransform>();
    r.Component<SurvivingRoot>();
}

}  // namespace plumage
