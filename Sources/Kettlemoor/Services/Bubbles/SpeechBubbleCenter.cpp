#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"

#include <algorithm>
#include <unicode/uchar.h>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Text/Undash.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {
constexpr std::size_t kLongestLine = 200;
// A path kept shorter than this says too little: the line is cut at its end instead.
constexpr std::size_t kShortestPath = 16;

// The longest run of the text without white space that holds a '/', as [begin, end) of its code
// points; an empty run when there is none.
std::pair<std::size_t, std::size_t> longestPath(const std::u32string& text) {
    std::pair<std::size_t, std::size_t> longest{0, 0};
    std::size_t begin = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !u_isUWhiteSpace(static_cast<UChar32>(text[at]))) continue;
        const bool path = std::find(text.begin() + begin, text.begin() + at, U'/') != text.begin() + at;
        if (path && at - begin > longest.second - longest.first) longest = {begin, at};
        begin = at + 1;
    }
    return longest;
}

// A line longer than a bubble holds gives up the middle of its longest path first, so that the
// words after a long path (a home folder deep down) still show: the path keeps its start and its
// last part, joined by "…". Only what is still too long then is cut at its end.
std::string fitted(std::string_view text) {
    const std::size_t count = tessel::text::characterCount(text);
    if (count <= kLongestLine) return std::string(text);
    const std::u32string points = tessel::text::codePoints(text);
    const auto [begin, end] = longestPath(points);
    const std::size_t over = count - kLongestLine + 1;  // and room for the "…"
    if (end - begin < over + kShortestPath) return tessel::text::prefix(text, kLongestLine);
    const std::size_t keep = end - begin - over;
    const std::size_t slash = points.find_last_of(U'/', end - 2);
    const std::size_t lastPart = slash == std::u32string::npos || slash < begin ? keep : end - slash;
    const std::size_t tail = std::min(keep - 1, std::max(keep / 2, lastPart));
    std::u32string shortened = points.substr(0, begin + keep - tail);
    shortened += U'…';
    shortened += points.substr(end - tail);
    return tessel::text::prefix(tessel::text::encodeUTF8(shortened), kLongestLine);
}

}  // namespace

// A meeting or screen-sharing program in front keeps the character quiet; the friend visits read
// the same list.
bool SpeechBubbleCenter::meetingInFront() { return launch.meetingInFront && launch.meetingInFront(); }

bool SpeechBubbleCenter::mutedBy(const platform::SettingsStore& defaults, double now, bool meetingInFront) {
    const auto until = defaults.value("assistant.mutedUntil");
    const auto* date = until ? until->get<platform::SettingsValue::Date>() : nullptr;
    return (date && now < date->secondsSince1970) || defaults.boolean("quiet.mode").value_or(false) || meetingInFront;
}

SpeechBubbleCenter& SpeechBubbleCenter::shared() {
    static SpeechBubbleCenter center(
        platform::MainQueue::shared(),
        [] {
            // The meeting test asks the window system, so it is taken only when nothing else mutes.
            const auto store = AppDefaults::store();
            const double now = platform::MainQueue::shared().clock().now();
            return mutedBy(*store, now, false) || mutedBy(*store, now, meetingInFront());
        },
        [] { return launch.voiceOn && launch.voiceOn(); });
    static const platform::Subscription spoken = center.readAloud.connect([](const std::string& text) {
        if (launch.speak) launch.speak(text);
    });
    return center;
}

SpeechBubbleCenter::SpeechBubbleCenter(platform::MainQueue& queue, std::function<bool()> muted,
                                       std::function<bool()> voiceOn)
    : queue_(queue), muted_(std::move(muted)), voiceOn_(std::move(voiceOn)) {}

std::string SpeechBubbleCenter::tidy(std::string_view text) {
    return fitted(tessel::text::trimmed(undash(text)));
}

bool SpeechBubbleCenter::say(std::string text, std::string_view source, Options options) {
    text = tidy(text);
    if (text.empty()) return false;
    if (!queue_.isMainThread()) {
        queue_.post([this, text = std::move(text), source = std::string(source), options = std::move(options)]() mutable {
            decide(std::move(text), std::move(source), std::move(options));
        });
        return true;
    }
    return decide(std::move(text), std::string(source), std::move(options));
}

bool SpeechBubbleCenter::decide(std::string text, std::string source, Options options) {
    const double now = queue_.clock().now();
    if (waitsBehindLoss(text, source, options)) return true;
    if (current_ && current_->loss && !options.loss) return false;
    if (current_ && current_->hold && !options.hold && now - current_->date < current_->duration()) return false;
    if (!gate_.allow(text, source, !options.asked && muted_(), now, options.repeats)) return false;
    accept(std::move(text), std::move(source), std::move(options));
    return true;
}

bool SpeechBubbleCenter::waitsBehindLoss(const std::string& text, const std::string& source, Options& options) {
    if (!current_ || !current_->loss || !(options.loss || options.asked)) return false;
    // The same loss again is news of its own: it is said at once, in the place of the first.
    if (options.loss && current_->text == text && current_->source == source) return false;
    // The losses wait in the order they were told, ahead of the line the user asked for: of those
    // only the last still means something once the losses are read.
    const auto asked = std::find_if(waiting_.begin(), waiting_.end(), [](const Waiting& line) { return !line.options.loss; });
    if (!options.loss) {
        if (!gate_.allow(text, source, false, queue_.clock().now(), options.repeats)) return false;
        if (asked != waiting_.end()) waiting_.erase(asked);
        waiting_.push_back({text, source, std::move(options)});
        return true;
    }
    // A loss already waiting keeps its turn.
    if (std::none_of(waiting_.begin(), asked, [&](const Waiting& line) { return line.text == text && line.source == source; }))
        waiting_.insert(asked, {text, source, std::move(options)});
    return true;
}

void SpeechBubbleCenter::accept(std::string text, std::string source, Options options) {
    const bool speak = options.aloud && voiceOn_();
    SpeechLine line{nextID_++,
                    text,
                    std::move(source),
                    queue_.clock().now(),
                    options.hold,
                    options.seconds,
                    options.closable,
                    options.card,
                    std::move(options.fortune),
                    std::move(options.anchor),
                    options.under,
                    options.atIcon,
                    std::move(options.photo),
                    std::move(options.tap),
                    options.loss};
    setCurrent(std::move(line));
    if (speak) readAloud.emit(text);
}

void SpeechBubbleCenter::dismiss() {
    if (!queue_.isMainThread()) {
        queue_.post([this] { dismiss(); });
        return;
    }
    if (waiting_.empty()) {
        setCurrent(std::nullopt);
        return;
    }
    Waiting next = std::move(waiting_.front());
    waiting_.pop_front();
    accept(std::move(next.text), std::move(next.source), std::move(next.options));
}

void SpeechBubbleCenter::withdraw(std::string_view text, std::string_view source) {
    const std::string words = tidy(text);
    if (current_ && current_->loss && current_->text == words && current_->source == source) {
        dismiss();
        return;
    }
    std::erase_if(waiting_, [&](const Waiting& line) { return line.options.loss && line.text == words && line.source == source; });
}

void SpeechBubbleCenter::setCurrent(std::optional<SpeechLine> line) {
    willChange.emit();
    current_ = std::move(line);
    didChange.emit();
}

}  // namespace kettlemoor
