#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace viewkit {

// A two-way connection to a value that lives elsewhere (a model, a setting, view state).
template <class T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;

    // A binding over a value the caller owns and outlives the views.
    static Binding to(T& value) {
        return {[&value] { return value; }, [&value](T v) { value = std::move(v); }};
    }
    // A value of its own, shared by the copies of the binding (previews and tests).
    static Binding constant(T value) {
        auto box = std::make_shared<T>(std::move(value));
        return {[box] { return *box; }, [box](T v) { *box = std::move(v); }};
    }
};

}  // namespace viewkit
