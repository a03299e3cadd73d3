#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"

namespace kettlemoor {
namespace {

std::vector<AnimatedCharacterPtr>& originals() {
    static std::vector<AnimatedCharacterPtr> list(OriginalCharacterSet2::all().begin(),
                                                  OriginalCharacterSet2::all().end());
    return list;
}

}  // namespace

const std::vector<AnimatedCharacterPtr>& OriginalCatalog::all() { return originals(); }

void OriginalCatalog::add(AnimatedCharacterPtr character) { originals().push_back(std::move(character)); }

void OriginalCatalog::replace(std::vector<AnimatedCharacterPtr> characters) { originals() = std::move(characters); }

AnimatedCharacterPtr OriginalCatalog::character(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& list = all();
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& one) { return one->id() == *id; });
    return found == list.end() ? nullptr : *found;
}

}  // namespace kettlemoor
