#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace kettlemoor {

// A bounded undo history, oldest first; the user takes the newest back off items itself.
template <class Item>
struct UndoStack {
    std::size_t limit = 10;
    std::vector<Item> items;

    void push(Item item) {
        items.push_back(std::move(item));
        if (items.size() > limit) items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(limit));
    }
};

}  // namespace kettlemoor
