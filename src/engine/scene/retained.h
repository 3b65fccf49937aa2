#pragma once

#include <utility>

namespace engine {

// Holds one reference on a node (or any type with retain/release) for its lifetime.
template <class T>
class Retained {
public:
    Retained() = default;
    explicit Retained(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Retained(const Retained& o) : Retained(o.p_) {}
    Retained(Retained&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Retained& operator=(Retained o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Retained() {
        if (p_) p_->release();
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
