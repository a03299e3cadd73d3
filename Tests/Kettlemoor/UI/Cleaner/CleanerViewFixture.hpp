/*
 * Gives the cleaner tests a page they can read and press like a user, over a model built from the
 * base fixture's machine, store and queue. Labels go in through press() and come back through
 * texts(), shows() and valueOf(), while the model stays open for tests to set or inspect directly.
 * Confirmations are answered with yes and noted in asked.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../Support/HostLabels.hpp"
#include "../../../Support/QtTestApp.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerModelFixture.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor::testing {

inline MetricsSources inline_sources() {
    MetricsSources sources;
    // Runs the work on the caller's thread, so it is finished when the call returns.
    sources.background = [](std::function<void()> work) { work(); };
    return sources;
}

// The cleaner page over a made-up machine, hosted at its full length.
struct CleanerViewFixture : CleanerModelFixture {
    // The order matters: members are destroyed from the last up, so the host goes before the page
    // it draws, and the page before the monitor it was given.
    SystemMonitor monitor{1.0, queue, inline_sources()};
    std::shared_ptr<CleanerModel> model;
    std::unique_ptr<CleanerView> page;
    std::unique_ptr<viewkit::ViewHost> host;
    std::vector<std::string> asked;

    CleanerViewFixture() {
        qtTestApp();
        // A static flag that outlives the fixture, so the destructor puts it back.
        QARender::fullHeight = true;
        model = std::make_shared<CleanerModel>(machine(), store, queue);
        model->confirm = [this](const LaunchAgent& a) {
            asked.push_back(a.label);
            return true;
        };
        page = std::make_unique<CleanerView>(monitor, model, [] {});
        host = std::make_unique<viewkit::ViewHost>([this] { return page->body(); });
        host->setSize({400, 3000});
    }
    ~CleanerViewFixture() { QARender::fullHeight = false; }

    // Hosts one view of the page alone.
    std::vector<std::string> labelsOf(viewkit::View view) {
        viewkit::ViewHost alone([view] { return view; });
        alone.setSize({400, 1500});
        return hostlabels::labels(alone);
    }
    std::vector<std::string> texts() { return hostlabels::labels(*host); }
    // Matches any part of a label, so a short text can also be found inside a longer one.
    bool shows(const std::string& text) {
        const auto all = texts();
        return std::any_of(all.begin(), all.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    }
    bool press(const std::string& label) { return hostlabels::press(*host, label); }
    // The accessibility value of the first view labelled so ("on", "off", "mixed" for check boxes).
    std::string valueOf(const std::string& label) {
        // Draws again first, so the value reflects what a test has just set on the model.
        host->rebuild();
        for (const auto& item : host->accessibleItems()) {
            if (item.info.label == label) return item.info.value;
        }
        return "absent";
    }
};

}  // namespace kettlemoor::testing
