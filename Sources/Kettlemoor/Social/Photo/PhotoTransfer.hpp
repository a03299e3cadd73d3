#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Social/Photo/PhotoAssembly.hpp"
#include "Kettlemoor/Social/Photo/PhotoHub.hpp"
#include "Kettlemoor/Social/Photo/PhotoPart.hpp"

namespace platform {
class MainQueue;
class WorkerPool;
}  // namespace platform

namespace kettlemoor {

// Photos between nearby friends: sending one to a friend in parts, and rebuilding the friends'
// photos from theirs. Main thread only; the preparation runs on the worker pool.
class PhotoTransfer {
public:
    static constexpr int photoVersion = 3;
    static constexpr double sendGap = 3;

    PhotoTransfer(PhotoHub& hub, platform::MainQueue& queue, platform::WorkerPool& workers,
                  std::function<std::uint32_t()> photoNumber = randomPhotoNumber);

    bool isOnline(const std::string& friendID) const { return hub_.isOnline(friendID); }
    // Whether the friend is online with a program that takes photos.
    bool canPhoto(const std::string& friendID) const;

    // Prepares the bytes and sends the photo. done gets none when every part went out, else the
    // user's reason; at once for a refusal, later otherwise, and never once this object is gone.
    void sendPhoto(std::string bytes, const std::string& friendID, std::function<void(std::optional<std::string>)> done);

    // One part from the friend's link; a finished photo that passes the JPEG checks enters the
    // friend's chat and, with the chat closed, comes as a visit.
    void receivedPhoto(const PhotoPart& part, const std::string& from);

    // The friend's link went down.
    void linkDown(const std::string& friendID) { photoParts.forget(friendID); }

    PhotoAssembly photoParts;
    std::map<std::string, double> photoSentAt;  // uptime of the last accepted send per friend

    // Uniform over 1 to 4,294,967,295 from the system's random source.
    static std::uint32_t randomPhotoNumber();

private:
    void sendPrepared(const PreparedPhoto& photo, const std::string& friendID,
                      const std::function<void(std::optional<std::string>)>& done);

    PhotoHub& hub_;
    platform::MainQueue& queue_;
    platform::WorkerPool& workers_;
    std::function<std::uint32_t()> photoNumber_;
    std::shared_ptr<PhotoTransfer*> self_;  // the hop back from the worker checks it is still alive
};

}  // namespace kettlemoor
