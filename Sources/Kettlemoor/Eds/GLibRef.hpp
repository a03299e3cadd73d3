#pragma once

#include <glib-object.h>

#include <memory>

namespace kettlemoor::eds {

// Owns one reference of a GObject.
struct Unref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
template <class T>
using GRef = std::unique_ptr<T, Unref>;

// Where a GLib call puts its error; freed with the slot.
struct ErrorSlot {
    GError* error = nullptr;
    ErrorSlot() = default;
    ErrorSlot(const ErrorSlot&) = delete;
    ErrorSlot& operator=(const ErrorSlot&) = delete;
    ~ErrorSlot() {
        if (error) g_error_free(error);
    }
    GError** out() { return &error; }
};

}  // namespace kettlemoor::eds
