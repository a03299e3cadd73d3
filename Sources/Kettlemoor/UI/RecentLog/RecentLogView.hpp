#pragma once

#include <functional>
#include <string>

#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "ViewKit/Controls/ScrollViewReader.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The collected talk: the log grouped by day, newest at the bottom, each line with its time,
// conversation and speaker; the state of the user's own meet lines with a resend for a failed
// one; a one-line composer while the meet has a room; and the keep switch of the log. The window
// that hosts it is at least minimumWidth by minimumHeight; a smaller picture shows all of it.
class RecentLogView {
public:
    using NameOf = std::function<std::string(const std::string& friendID)>;
    static constexpr double minimumWidth = 300, minimumHeight = 240;

    // The name of a paired friend; no friend is paired in this program yet, so always L("친구").
    static std::string pairedName(const std::string& friendID);

    explicit RecentLogView(TalkLog& log = TalkLog::shared(), RemoteMeet& meet = RemoteMeet::shared(),
                           NameOf name = pairedName, std::string draft = {});

    viewkit::View body();

    // The composer's text; it lives as long as the view.
    std::string text;

    // The host observes these so that the page redraws when they change.
    TalkLog& log() const { return log_; }
    RemoteMeet& meet() const { return meet_; }

private:
    viewkit::View list(viewkit::ScrollProxy proxy) const;
    viewkit::View day(double date) const;
    viewkit::View row(const TalkEntry& entry) const;
    viewkit::View state(TalkState state, const TalkEntry& entry) const;
    viewkit::View composer();
    void setText(std::string value);
    void send();

    TalkLog& log_;
    RemoteMeet& meet_;
    NameOf name_;
    std::string draft_;
};

}  // namespace kettlemoor
