#pragma once
#include <memory>
#include <type_traits>

namespace plumage {

// Base of everything a weak handle can point at. The life token expires when the
// object is deleted, which turns every Ref to it false.
class Object {
   public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> LifeToken() const { return life_; }

   private:
    std::shared_ptr<char> life_;
};

// Weak handle to an Object (a GameObject or a Component): tests false once destroyed.
template <typename T>
class Ref {
   public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = static_cast<const Object*>(p)->LifeToken();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

   private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace plumage
