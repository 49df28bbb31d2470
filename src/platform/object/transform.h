#pragma once
#include "platform/base/math.h"
#include "platform/base/matrix4.h"
#include "platform/object/component.h"

namespace plumage {

template <typename T>
class Fields;

// Position, rotation (Euler degrees) and scale relative to the parent.
class Transform : public Component {
   public:
    static constexpr const char* kTypeName = "Transform";
    static void Describe(Fields<Transform>& f);

    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale{1, 1, 1};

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
};

}  // namespace plumage
