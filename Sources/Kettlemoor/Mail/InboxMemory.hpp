#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"

namespace kettlemoor {

// The last items that arrived, oldest first, kept in memory only for the agent. Safe to use from
// any thread: every read and every change holds the lock throughout.
class InboxMemory {
public:
    static constexpr std::size_t capacity = 10;
    using Filter = std::function<bool(const InboxItem&)>;

    // The program's memory.
    static InboxMemory& shared();

    // Appends the items; the oldest ones leave once more than `capacity` are kept.
    void add(const std::vector<InboxItem>& items);
    // previewOnly: every remembered item of the kind loses its preview (`only` is not asked).
    // Otherwise every item of the kind that `only` accepts (all, without one) is removed.
    void forget(InboxItem::Kind kind, bool previewOnly, const Filter& only = {});
    // A copy, oldest first.
    std::vector<InboxItem> items() const;

private:
    mutable std::mutex mutex_;
    std::vector<InboxItem> items_;
};

}  // namespace kettlemoor
