#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DashboardFixture.hpp"
#include "DashboardPet.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "SettingsPageStores.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"

namespace kettlemoor::dashtest {

// The dashboard's whole body hosted as its window would show it, with a settings page over
// stores of its own.
struct Pages {
    Dashboard d;
    dashtest::SettingsPageStores stores;
    dashtest::DashboardPet pet{d.store, *d.settings, d.queue};
    int quits = 0;
    DashboardView view{d.monitor,
                       *d.settings,
                       [this] { ++quits; },
                       DashboardPage{},
                       *d.updater,
                       *d.drift,
                       DashboardView::Services{d.speed, d.queue.clock(), d.opener,
                                               stores.factory(*d.settings, *d.updater), [this] { return idleCleaner(); },
                                               &d.customs, &pet.model, &d.security}};
    viewkit::ViewHost window{[this] { return view.body(); }};
    Pages() {
        installLastingQueue();  // the character and pet pages keep timers on the program's queue
        window.observe(view.changed);
        window.setSize({400, 1400});
    }
    ~Pages() { window.setSize({0, 0}); }

    // A cleaner whose scans never leave the test: its background work is dropped.
    std::shared_ptr<CleanerModel> idleCleaner() {
        CleanerModel::Machine machine;
        machine.background = [](std::function<void()>) {};
        machine.runaways = [] { return [] { return std::vector<RunawayCandidate>{}; }; };
        return std::make_shared<CleanerModel>(std::move(machine), d.store, d.queue);
    }

    std::vector<std::string> labels() { return hostlabels::labels(window); }
    bool showsLabel(const std::string& label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    void press(const std::string& label, bool containing = false) {
        if (!hostlabels::press(window, label, containing)) {
            ADD_FAILURE() << "nothing to press: " << label << " in " << ::testing::PrintToString(labels());
        }
    }
};

}  // namespace kettlemoor::dashtest
