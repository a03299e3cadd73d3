/*
 * Keeps one process-wide list of characters that starts empty and grows in the order of add()
 * calls; lookup by id searches from the front, so the earlier of two with one id is found.
 */
#include "Kettlemoor/Sprite/OriginalCatalog.hpp"

#include <algorithm>

namespace kettlemoor {
namespace {

std::vector<AnimatedCharacterPtr>& originals() {
    static std::vector<AnimatedCharacterPtr> list;
    return list;
}

}  // namespace

const std::vector<AnimatedCharacterPtr>& OriginalCatalog::all() { return originals(); }

void OriginalCatalog::add(AnimatedCharacterPtr character) { originals().push_back(std::move(character)); }

AnimatedCharacterPtr OriginalCatalog::character(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& list = all();
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& one) { return one->id() == *id; });
    return found == list.end() ? nullptr : *found;
}

}  // namespace kettlemoor
