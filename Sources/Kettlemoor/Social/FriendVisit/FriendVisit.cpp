// Social/FriendVisit holds friend visits and the quiet rule.
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Integrations/MeetingMute.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {
namespace {

constexpr std::string_view kQuietKey = "quiet.mode";
// The visitor stands this far in from the right edge of the visible area and up from its bottom.
constexpr double kFromRight = 40;
constexpr double kFromBottom = 8;

const FriendVisit::Desk& thisDesk() {
    // Built once, but its functions ask the desktop again on each call, so the answers stay
    // current.
    static const FriendVisit::Desk desk{
        .frontApp = []() -> std::optional<std::string> {
            const auto front = DriftX11Desk::shared().frontApp();
            if (!front) return std::nullopt;
            return MeetingMute::tableId(front->id);
        },
        .runningApps =
            [] {
                std::vector<std::string> ids;
                for (const auto& app : DriftX11Desk::shared().runningApps()) ids.push_back(MeetingMute::tableId(app.id));
                return ids;
            },
    };
    return desk;
}

}  // namespace

FriendVisit::FriendVisit(platform::MainQueue& queue, std::unique_ptr<Stage> stage, Services services)
    : queue_(queue), stage_(std::move(stage)), services_(std::move(services)) {}

bool FriendVisit::quiet() { return quiet(*AppDefaults::store(), thisDesk()); }

bool FriendVisit::quiet(const platform::SettingsStore& defaults, const Desk& desk) {
    // The tests run in order and stop at the first hit, so the list of running applications is
    // fetched only when neither the setting nor the front application has decided.
    if (defaults.booleanReading(kQuietKey)) return true;
    // A meeting application counts only while it is in front; a recorder, tested below, counts in
    // the background too.
    if (const auto front = desk.frontApp(); front && MeetingMute::apps().contains(*front)) return true;
    const auto running = desk.runningApps();
    return std::ranges::any_of(running, [](const std::string& id) { return MeetingMute::recorders().contains(id); });
}

void FriendVisit::present(const SocialFriend& visitor) {
    // Read anew for each visit, so a changed screen layout is followed from the next visit on.
    const desktop::Rect visible = stage_->visibleFrame();
    stage_->present(
        visitor,
        [visible](desktop::Size size) {
            // In a visible area whose right edge is 1920 and bottom is 0, a visitor 100 wide gets
            // its origin at x 1780, y 8.
            return desktop::Point{visible.maxX() - size.width - kFromRight, visible.minY() + kFromBottom};
        },
        [this, id = visitor.id] { services_.openChat(id); });
}

bool FriendVisit::show(const std::string& friendID, const std::string& line, bool named,
                       std::shared_ptr<const tessel::RGBAImage> photo, std::function<void()> tap) {
    const auto visitor = services_.findFriend(friendID);
    // Leaving here touches neither the panel nor the timer, so a visit already running goes on.
    if (!visitor || services_.quiet()) return false;
    // A refused line must not take away a visitor whose eight seconds still run.
    const std::optional<SocialFriend> earlier = hide_.pending() ? shown_ : std::nullopt;
    // The panel comes up before the line is offered, so that the bubble's anchor has a shown frame
    // to report even when it is asked during say.
    present(*visitor);

    SpeechOptions options;
    options.repeats = true;
    options.seconds = seconds;
    // The bubble keeps this function and may outlast the panel, so it holds the stage weakly. With
    // the stage gone or the panel off screen there is no anchor point; otherwise it is the middle
    // of the panel's top edge.
    options.anchor = [stage = std::weak_ptr<Stage>(stage_)]() -> std::optional<desktop::Point> {
        const auto held = stage.lock();
        const auto frame = held ? held->shownFrame() : std::nullopt;
        if (!frame) return std::nullopt;
        return desktop::Point{frame->midX(), frame->maxY()};
    };
    options.photo = std::move(photo);
    options.tap = std::move(tap);
    // On refusal hide_ and shown_ are still those of the earlier visit. A refusal 3 seconds into
    // it puts its visitor back for the remaining 5.
    if (!services_.say(named ? visitor->nickname + ": " + line : line, std::move(options))) {
        if (earlier) {
            present(*earlier);
        } else {
            // No earlier visit is running, so the visitor presented above has to go again.
            stage_->orderOut();
        }
        return false;
    }
    // Recorded only for an accepted line; shown_ and the timer have to change together, because a
    // later refusal reads both to decide whom to put back.
    shown_ = visitor;
    hide_ = queue_.after(seconds, [this] {
        stage_->orderOut();
        shown_.reset();
    });
    return true;
}

}  // namespace kettlemoor
