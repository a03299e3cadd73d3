// Social/Photo holds photo parts, transfer and reassembly.
#include "Kettlemoor/Social/Photo/PhotoAssembly.hpp"

#include <algorithm>

namespace kettlemoor {

// Rebuilds a friend's photo by appending parts to that friend's entry. A part with index 0
// replaces any unfinished photo, and later parts must match its numbers. A misfit erases the
// entry, so the sender has to start again from index 0.
std::optional<PreparedPhoto> PhotoAssembly::push(const PhotoPart& part, const std::string& from, double now) {
    if (!part.isSane()) {
        forget(from);
        return std::nullopt;
    }
    if (part.index == 0) {
        auto& times = starts_[from];
        // A start exactly 60 seconds old no longer counts. A refused start is not recorded, so it
        // does not lengthen the wait.
        std::erase_if(times, [now](double time) { return !(now - time < 60); });
        if (static_cast<int>(times.size()) >= startsPerMinute) {
            forget(from);
            return std::nullopt;
        }
        times.push_back(now);
        open_[from] = InProgress{part, {}};
        open_[from].head.data.clear();  // the head keeps only the numbers; its bytes follow below
        open_[from].bytes.reserve(static_cast<std::size_t>(part.total));
    }
    const auto found = open_.find(from);
    if (found == open_.end()) return std::nullopt;
    InProgress& photo = found->second;
    const PhotoPart& head = photo.head;
    const auto collected = static_cast<std::int64_t>(photo.bytes.size());
    const bool fits = part.id == head.id && part.count == head.count && part.total == head.total &&
                      part.thumb == head.thumb && collected == part.index * PhotoPart::partSize &&
                      collected + static_cast<std::int64_t>(part.data.size()) <= part.total;
    if (!fits) {
        open_.erase(found);
        return std::nullopt;
    }
    photo.bytes += part.data;
    if (part.index != part.count - 1) return std::nullopt;

    // The bytes and the numbers from head are taken out first, because erasing the entry leaves
    // photo and head dangling.
    const std::string bytes = std::move(photo.bytes);
    const auto thumb = static_cast<std::size_t>(head.thumb);
    const bool whole = static_cast<std::int64_t>(bytes.size()) == head.total;
    open_.erase(found);
    if (!whole) return std::nullopt;
    return PreparedPhoto{bytes.substr(thumb), bytes.substr(0, thumb)};
}

}  // namespace kettlemoor
