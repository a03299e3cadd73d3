/*
 * Renames an unreadable setting to the first free name.
 */
#include "Kettlemoor/Models/KeptAside.hpp"

#include <string>

namespace kettlemoor {

void keepAside(platform::SettingsStore& store, std::string_view key) {
    auto value = store.value(key);
    if (!value) return;
    const std::string base = std::string(key) + ".corrupt";
    std::string name = base;
    for (int copy = 2; store.value(name); ++copy) name = base + "-" + std::to_string(copy);
    // Written before the old key is removed, so the value is always under at least one name.
    store.set(name, std::move(*value));
    store.remove(key);
}

}  // namespace kettlemoor
