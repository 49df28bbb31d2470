/*
 * Computes world matrices, positions and scales on demand by walking up the parents, with no
 * cached result. LocalMatrix is virtual, so a parent with its own layout contributes that to the
 * walk. Marks travel the same way, telling the objects above that something below them was marked.
 */
#include "platform/object/transform.h"

#include "platform/object/game_object.h"

namespace plumage {

Matrix4 Transform::LocalMatrix() const {
    return Matrix4::TRS(localPosition_, localEulerAngles_, localScale_);
}

Matrix4 Transform::LocalToWorld() const {
    Matrix4 m = LocalMatrix();
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        m = p->transform().LocalMatrix() * m;
    return m;
}

void Transform::SetPosition(Vector3 world) {
    const GameObject* p = gameObject().parent();
    // The stored position is in the parent's space, so the world point goes through the parent's
    // inverse; a root stores it directly.
    SetLocalPosition(p ? p->transform().WorldToLocal().MultiplyPoint(world) : world);
}

// Multiplies scales per axis and ignores rotation: x scale 2 under a parent of 3 gives 6.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const GameObject* p = gameObject().parent(); p; p = p->parent()) {
        Vector3 ps = p->transform().localScale_;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

void Transform::MarkWith(uint8_t mark) {
    marks_ |= mark;
    // The objects above learn it once: a mark already there means the ones above it have it too.
    const GameObject* g = hasOwner() ? &gameObject() : nullptr;
    // Without an owner there is no parent chain yet, so only this transform is marked.
    for (g = g ? g->parent() : nullptr; g; g = g->parent()) {
        Transform& t = g->transform();
        if (t.marks_ & kBelow) break;
        t.marks_ |= kBelow;
    }
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

GameObject* Transform::Find(std::string_view path) const { return gameObject().Find(path); }
int Transform::childCount() const { return gameObject().childCount(); }
Transform* Transform::GetChild(int index) const {
    GameObject* c = gameObject().GetChild(index);
    return c ? &c->transform() : nullptr;
}

}  // namespace plumage
