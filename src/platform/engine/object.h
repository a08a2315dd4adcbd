#pragma once

#include <memory>

namespace engine {

// Base of everything a scene owns. A Ref to an object turns null once the object is gone,
// so routines and delayed calls never touch a destroyed element.
class Object {
  public:
    Object() : token_(std::make_shared<Object*>(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *token_ = nullptr; }

    const std::shared_ptr<Object*>& Token() const { return token_; }

  private:
    std::shared_ptr<Object*> token_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : token_(p ? p->Token() : nullptr) {}  // NOLINT: implicit by design

    T* get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

  private:
    std::shared_ptr<Object*> token_;
};

}  // namespace engine
