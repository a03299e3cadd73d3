#pragma once

#include <utility>

#include "Platform/Signal.hpp"

namespace platform {

// A value that observers watch. willChange is announced before every assignment, also one that
// leaves the value as it was (observers refresh on it); didChange follows the assignment.
template <class T>
class Published {
public:
    Published() = default;
    explicit Published(T value) : value_(std::move(value)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }
    void set(T value) {
        willChange.emit();
        value_ = std::move(value);
        didChange.emit();
    }

    Signal<> willChange;
    Signal<> didChange;

private:
    T value_{};
};

}  // namespace platform
