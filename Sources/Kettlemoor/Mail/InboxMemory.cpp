#include "Kettlemoor/Mail/InboxMemory.hpp"

#include <algorithm>

namespace kettlemoor {

InboxMemory& InboxMemory::shared() {
    static InboxMemory memory;
    return memory;
}

void InboxMemory::add(const std::vector<InboxItem>& items) {
    std::lock_guard lock(mutex_);
    items_.insert(items_.end(), items.begin(), items.end());
    if (items_.size() > capacity) items_.erase(items_.begin(), items_.end() - capacity);
}

void InboxMemory::forget(InboxItem::Kind kind, bool previewOnly, const Filter& only) {
    std::lock_guard lock(mutex_);
    if (previewOnly) {
        for (InboxItem& item : items_) {
            if (item.kind == kind) item.preview.reset();
        }
        return;
    }
    std::erase_if(items_, [&](const InboxItem& item) { return item.kind == kind && (!only || only(item)); });
}

std::vector<InboxItem> InboxMemory::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

}  // namespace kettlemoor
