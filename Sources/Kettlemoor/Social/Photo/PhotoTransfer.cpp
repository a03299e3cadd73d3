/*
 * Carries photos both ways between the hub and the photo preparation. A send passes the friend and
 * rate checks, is prepared on a worker, hops back to the main queue and leaves in numbered parts.
 * Incoming parts gather in photoParts until a photo is complete, and both its JPEGs must pass
 * their checks before the chat sees it.
 */
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"

#include <limits>
#include <mutex>
#include <random>
#include <variant>

#include "Kettlemoor/Social/Photo/PhotoInput.hpp"
#include "Kettlemoor/Social/Photo/PhotoPrep.hpp"
#include "Kettlemoor/Social/Photo/PhotoRules.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

std::string cannotReceive() { return tessel::L("친구가 지금 사진을 받을 수 없어요."); }

}  // namespace

PhotoTransfer::PhotoTransfer(PhotoHub& hub, platform::MainQueue& queue, platform::WorkerPool& workers,
                             std::function<std::uint32_t()> photoNumber)
    : hub_(hub), queue_(queue), workers_(workers), photoNumber_(std::move(photoNumber)),
      self_(std::make_shared<PhotoTransfer*>(this)) {}

std::uint32_t PhotoTransfer::randomPhotoNumber() {
    static std::mutex lock;
    static std::random_device device;
    // The one device is shared by every caller in the process, so draws take turns. The range
    // starts at 1, so zero is never drawn.
    const std::scoped_lock hold(lock);
    return std::uniform_int_distribution<std::uint32_t>(1, std::numeric_limits<std::uint32_t>::max())(device);
}

bool PhotoTransfer::canPhoto(const std::string& friendID) const {
    const auto version = hub_.version(friendID);
    return hub_.isOnline(friendID) && version && *version >= photoVersion;
}

void PhotoTransfer::sendPhoto(std::string bytes, const std::string& friendID,
                              std::function<void(std::optional<std::string>)> done) {
    const double now = queue_.clock().uptime();
    if (!canPhoto(friendID)) return done(cannotReceive());
    // A send at 10.0 makes one at 12.9 wait, while one at 13.0 goes through. A refused attempt
    // leaves the stored time alone, so trying again does not lengthen the wait.
    if (const auto last = photoSentAt.find(friendID); last != photoSentAt.end() && now - last->second < sendGap) {
        return done(tessel::L("잠깐 뒤에 다시 보내 주세요."));
    }
    // Recorded before the preparation starts, so a second send cannot slip in meanwhile; a picture
    // that then fails to prepare still uses up the gap.
    photoSentAt[friendID] = now;
    std::weak_ptr<PhotoTransfer*> alive = self_;
    // The queue is captured by reference in its own right because the worker needs it to post back
    // even when the transfer is gone, so the queue must outlive the job.
    workers_.run([this, alive, &queue = queue_, bytes = std::move(bytes), friendID, done = std::move(done)]() mutable {
        auto prepared = PhotoPrep::prepare(bytes);
        // `this` is only touched once the hop back finds the transfer still alive.
        queue.post([this, alive, prepared = std::move(prepared), friendID, done = std::move(done)] {
            if (alive.expired()) return;
            if (const auto* failure = std::get_if<PhotoFailure>(&prepared)) return done(PhotoInput::why(*failure));
            sendPrepared(std::get<PreparedPhoto>(prepared), friendID, done);
        });
    });
}

void PhotoTransfer::sendPrepared(const PreparedPhoto& photo, const std::string& friendID,
                                 const std::function<void(std::optional<std::string>)>& done) {
    // Asked again because the friend may have gone offline while the picture was being prepared.
    if (!canPhoto(friendID)) return done(cannotReceive());
    bool allSent = true;
    // The send stands left of the &&, so the remaining parts still go out after one has failed.
    for (const PhotoPart& part : PhotoPart::split(photo, photoNumber_())) allSent = hub_.send(part, friendID) && allSent;
    // A photo with a part that never left would arrive as nothing at all: the user hears so.
    if (!allSent) return done(cannotReceive());
    hub_.appendChat(friendID, true, photo);
    done(std::nullopt);
}

void PhotoTransfer::receivedPhoto(const PhotoPart& part, const std::string& from) {
    const auto photo = photoParts.push(part, from, queue_.clock().uptime());
    if (!photo) return;
    const auto thumb = PhotoPrep::checked(photo->thumb, PhotoRules::thumbSide);
    // The full picture is decoded only as a check, while the decoded thumbnail is kept for the
    // visit.
    if (!thumb || !PhotoPrep::checked(photo->full, PhotoRules::fullSide)) return;
    hub_.appendChat(from, false, *photo);
    std::string name = hub_.nickname(from);
    if (name.empty()) name = tessel::L("친구");
    if (hub_.isChatOpen(from)) return;
    // The click handler holds the hub and its own copy of the picture instead of this, so it
    // depends on the hub's lifetime and not on the transfer's.
    PhotoHub& hub = hub_;
    const bool shown = hub_.showVisit(from, tessel::L("사진을 보냈어요"), name, *thumb,
                                      [&hub, full = photo->full, name] { hub.openPhoto(full, name); });
    if (!shown) hub_.markUnread(from);
}

}  // namespace kettlemoor
