#pragma once

#include <functional>
#include <optional>

#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The pad a doodle is drawn on: a 192-point square that shows the drawing exactly as it would be
// sent (snapped and within the limits), the point counter, "지우기" and "보내기", and a caption
// that turns red when a send was refused. Every drag starts a new line.
class DoodlePadView {
public:
    // Sends the packed doodle; answers whether it went out.
    using Send = std::function<bool(const Doodle&)>;

    static constexpr double side = 192;

    explicit DoodlePadView(Send send, DoodleLines lines = {});
    DoodlePadView(const DoodlePadView&) = delete;
    DoodlePadView& operator=(const DoodlePadView&) = delete;

    viewkit::View body();

    // A drag in the drawing area (its own coordinates, origin top left). started is true for a
    // drag's first report.
    void dragChanged(DoodlePoint location, bool started);
    void dragEnded();
    void clear();
    void sendPressed();

    const DoodleLines& lines() const { return lines_; }
    bool failed() const { return failed_; }
    std::optional<Doodle> packed() const { return Doodle::pack(lines_, side, side); }

    // After every change of the lines or the failed flag.
    platform::Signal<> changed;

private:
    Send send_;
    DoodleLines lines_;
    bool failed_ = false;
};

}  // namespace kettlemoor
