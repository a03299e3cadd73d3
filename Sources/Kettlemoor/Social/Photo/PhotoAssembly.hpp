#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Photo/PhotoPart.hpp"
#include "Kettlemoor/Social/Photo/PreparedPhoto.hpp"

namespace kettlemoor {

// The friends' photos being received, one at most per friend, rebuilt from parts that must
// arrive in order, each once. Nothing here expires on a timer: an unfinished photo stays until
// the friend's next one starts, a part does not fit, or forget() is called for the friend.
class PhotoAssembly {
public:
    static constexpr int startsPerMinute = 6;

    struct InProgress {
        PhotoPart head;     // the part with index 0; fixes id, count, total and thumb
        std::string bytes;  // collected so far
    };

    // Takes a part from the friend at the given uptime; the finished photo when this part
    // completed one. Anything unsound or out of order drops the friend's photo in progress.
    std::optional<PreparedPhoto> push(const PhotoPart& part, const std::string& from, double now);

    // The friend's link went down: the photo in progress goes.
    void forget(const std::string& friendID) { open_.erase(friendID); }

    const std::map<std::string, InProgress>& open() const { return open_; }
    const std::map<std::string, std::vector<double>>& starts() const { return starts_; }

private:
    std::map<std::string, InProgress> open_;
    std::map<std::string, std::vector<double>> starts_;  // uptimes of recent starts per friend
};

}  // namespace kettlemoor
