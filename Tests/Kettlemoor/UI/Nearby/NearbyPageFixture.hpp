/*
 * Builds a complete nearby page on memory settings and virtual time, so tests can drive it without
 * a network or real waiting. Tests change the bus, the store or the page, then read labels from
 * the host, whose body callback asks the page afresh. What would leave the page, dialing and the
 * removal question, ends in callbacks that record it here.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Nearby/NearbySettings.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace nearbytest {

using namespace kettlemoor;

inline SocialFriend buddy(const std::string& id, const std::string& nickname,
                          OfficeStatus status = OfficeStatus::working) {
    return SocialFriend{id, nickname, {}, status, 0};
}

// The nearby page over a hub of its own, left down, with a recording pairing and removal
// question. The room's placement settings are stood in for by one marked text.
struct Page {
    // Declared first because the bus, speech and pairing take the queue by construction; members
    // go in reverse order, so it also outlives them.
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    Lunch lunch{store};
    SocialBus bus{store, lunch, queue};
    SpeechBubbleCenter speech{queue, [] { return false; }, [] { return false; }};
    std::vector<std::pair<std::string, std::string>> dialed;  // id, code
    SocialPairing pairing{bus, speech, queue, [](const std::string&, const std::string&) { return false; },
                          [this](const NearbyMac& mac, const std::string& code) { dialed.emplace_back(mac.id, code); }};
    int removalAsked = 0;
    // Empty until a press raises the question, and calling it earlier throws. Each new question
    // replaces the callback of the one before.
    std::function<void(bool)> answerRemoval;
    bool discovery = true;  // the Avahi daemon runs
    // Filled in the constructor body, after qtTestApp(). The host's callback dereferences it, so
    // nothing may rebuild the host before that. The callbacks capture this, so a Page must stay
    // where it was made.
    std::optional<NearbySettings> page;
    viewkit::ViewHost host{[this] { return page->body(); }};

    Page() {
        qtTestApp();
        page.emplace(NearbySettings::Parts{bus, pairing, store, [] { return viewkit::Text("ROOM PLACE"); },
                                           [] { return viewkit::Text("THROWING"); },
                                           [this](std::function<void(bool)> answered) {
                                               ++removalAsked;
                                               answerRemoval = std::move(answered);
                                           },
                                           [this] { return discovery; }});
        host.setSize({332, 2000});
        host.rebuild();  // the page has been shown once, with the link down
    }

    std::vector<std::string> texts() { return hostlabels::labels(host); }
    bool says(const std::string& text) {
        const auto all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    void press(const std::string& label) {
        // Records a failure without ending the test, so the checks after a missing label still
        // run.
        if (!hostlabels::press(host, label)) ADD_FAILURE() << "nothing to press: " << label;
    }
};

}  // namespace nearbytest
