/*
 * Keeps one list of characters, filled from the built-in ones on first use, with a change counter
 * beside it. add(), replace() and put() change the list first and then raise the count, and only
 * put() also emits the signal. all() hands out the live list, so iterators into it must not be
 * held across a change.
 */
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Packs/OriginalCharacterSet2.hpp"

namespace kettlemoor {
namespace {

// Copies the shared pointers, so later changes here leave OriginalCharacterSet2::all() as it was.
std::vector<AnimatedCharacterPtr>& originals() {
    static std::vector<AnimatedCharacterPtr> list(OriginalCharacterSet2::all().begin(),
                                                  OriginalCharacterSet2::all().end());
    return list;
}

std::uint64_t& catalogueRevision() {
    static std::uint64_t revision = 0;
    return revision;
}

}  // namespace

const std::vector<AnimatedCharacterPtr>& OriginalCatalog::all() { return originals(); }

void OriginalCatalog::add(AnimatedCharacterPtr character) {
    originals().push_back(std::move(character));
    ++catalogueRevision();
}

void OriginalCatalog::replace(std::vector<AnimatedCharacterPtr> characters) {
    originals() = std::move(characters);
    ++catalogueRevision();
}

void OriginalCatalog::put(AnimatedCharacterPtr character) {
    auto& list = originals();
    // Erasing before appending moves a renewed character to the end: a, b, c with a put again
    // becomes b, c, a.
    std::erase_if(list, [&](const auto& one) { return one->id() == character->id(); });
    list.push_back(std::move(character));
    ++catalogueRevision();
    changed().emit();
}

std::uint64_t OriginalCatalog::revision() { return catalogueRevision(); }

platform::Signal<>& OriginalCatalog::changed() {
    static platform::Signal<> signal;
    return signal;
}

AnimatedCharacterPtr OriginalCatalog::character(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& list = all();
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& one) { return one->id() == *id; });
    return found == list.end() ? nullptr : *found;
}

}  // namespace kettlemoor
