#pragma once

#include <utility>

namespace tessel {

// Gives a variable a value for the life of this object and then puts back what it held before,
// however the scope is left. The screenshot renders turn program-wide switches with it, so a render
// that runs inside a longer-lived process (a test program, a self-test run) leaves them as it found
// them.
template <class T>
class SetForScope {
public:
    SetForScope(T& variable, T value) : variable_(variable), before_(std::exchange(variable, std::move(value))) {}
    SetForScope(const SetForScope&) = delete;
    SetForScope& operator=(const SetForScope&) = delete;
    ~SetForScope() { variable_ = std::move(before_); }

private:
    T& variable_;
    T before_;
};

}  // namespace tessel
