/*
 * Collects the chick's garment holders and face renderers by looking up fixed paths below the
 * given holder; a null holder gives an empty StageChick.
 */
#include "core/stage_chick.h"

#include <string>

namespace plumage {

StageChick FindStageChick(GameObject* holder) {
    StageChick c;
    if (!holder) return c;
    const std::string mesh = "AnimationHolder/chick_dressUp/grp_CHICK_CTRL/grp_chickMesh/";
    auto part = [&](const char* name) { return Ref<GameObject>(holder->Find(mesh + name)); };
    // A part that is missing and a part without a MeshRenderer both end as an empty reference.
    auto renderer = [&](const char* name) {
        GameObject* go = holder->Find(mesh + name);
        return Ref<MeshRenderer>(go ? go->GetComponent<MeshRenderer>() : nullptr);
    };
    c.holders = GarmentHolders{part("dresses"), part("pants"), part("skirts"),
                               part("shirts"),  part("shoes"), part("hair")};
    c.face = FaceRenderers{renderer("chick_body01"), renderer("chick_eyebrows"), renderer("chickEYEs01")};
    return c;
}

}  // namespace plumage
