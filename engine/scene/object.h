// The base of everything that lives in a scene, and Ref<T>, the reference that reads as empty
// once its target is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared by an object and every reference to it; cleared when the destruction takes effect.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t InstanceId() const { return id_; }
    // Destroy was called; the destruction takes effect at the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_ || destroying_; }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

protected:
    explicit Object(std::string name);

private:
    friend class Runtime;
    friend class GameObject;
    void ClearHandle() { handle_->object = nullptr; }

    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<ObjectHandle> handle_;
    bool pendingDestroy_ = false;
    bool destroying_ = false;  // its destruction is running now
};

// A reference to an object (or to an interface of one). Empty when default-made, when made from
// null, or once its target's destruction has taken effect.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Ref(T* target) { Reset(target); }  // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.handle_), target_(other.Get()) {}  // NOLINT

    T* Get() const { return handle_ && handle_->object ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset(T* target = nullptr) {
        target_ = target;
        if (!target) {
            handle_.reset();
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            handle_ = static_cast<Object*>(target)->Handle();
        } else {
            handle_ = dynamic_cast<Object*>(target)->Handle();
        }
    }

    // Two empty references are equal; otherwise they are equal when they name one target.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(other.AsObject());
    }
    bool operator==(const T* other) const { return Get() == other; }

    const Object* AsObject() const { return handle_ ? handle_->object : nullptr; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<ObjectHandle> handle_;
    T* target_ = nullptr;
};

}  // namespace engine
