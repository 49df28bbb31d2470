#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/base/math.h"
#include "platform/base/matrix4.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Position, rotation (Euler degrees) and scale relative to the parent.
// Written only through its setters, which mark what changed for the caches of the drawing.
class Transform : public Component {
   public:
    static constexpr const char* kTypeName = "Transform";
    static void Describe(Fields<Transform>& f);

    const Vector3& localPosition() const { return localPosition_; }
    const Vector3& localEulerAngles() const { return localEulerAngles_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 v) { Set(localPosition_, v); }
    void SetLocalEulerAngles(Vector3 v) { Set(localEulerAngles_, v); }
    void SetLocalScale(Vector3 v) { Set(localScale_, v); }

    virtual Matrix4 LocalMatrix() const;
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }

    Vector3 position() const { return LocalToWorld().MultiplyPoint({}); }
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;

    Transform* parent() const;
    GameObject* Find(std::string_view path) const;
    int childCount() const;
    Transform* GetChild(int index) const;

    // What changed since the interface's cache (ui_tree) last took the marks, the one that takes them: this
    // transform's own values, what a graphic of its object draws, or something below it. Each mark also
    // marks the objects above as changed below, so the cache finds every change from a canvas down without
    // reading the rest.
    enum Mark : uint8_t { kMoved = 1, kDrawn = 2, kBelow = 4 };
    uint8_t marks() const { return marks_; }
    uint8_t TakeMarks() { return std::exchange(marks_, uint8_t(0)); }
    void MarkMoved() { MarkWith(kMoved); }
    void MarkDrawn() { MarkWith(kDrawn); }

   protected:
    template <typename V>
    void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        MarkMoved();
    }

   private:
    void MarkWith(uint8_t mark);

    Vector3 localPosition_;
    Vector3 localEulerAngles_;
    Vector3 localScale_{1, 1, 1};
    uint8_t marks_ = kMoved | kDrawn | kBelow;  // new: everything unknown
};

}  // namespace plumage
