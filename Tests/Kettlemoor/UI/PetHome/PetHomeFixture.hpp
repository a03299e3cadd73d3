#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../../Support/HostLabels.hpp"
#include "../../../Support/QtTestApp.hpp"
#include "../../../Support/ScopedZone.hpp"
#include "Kettlemoor/Pet/PetTestSupport.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor::testing {

// The pet page over a pet on a memory store and virtual time, hosted at its full length. The pet
// keeps its days in Seoul, and the page writes dates in the process's zone: the page runs in
// Seoul too, so a day's date reads the same wherever the tests run.
struct PetHomeFixture : pettest::PetWorld {
    testsupport::ScopedZone zone{"Asia/Seoul"};
    SystemMonitor monitor{1.0, queue};
    std::unique_ptr<PetModel> pet = makePet();
    int backs = 0;
    std::unique_ptr<PetHomeView> page;
    std::unique_ptr<viewkit::ViewHost> host;

    explicit PetHomeFixture(PetTab first = PetTab::missions) {
        qtTestApp();
        QARender::fullHeight = true;
        page = std::make_unique<PetHomeView>(monitor, settings, [this] { ++backs; }, *pet, first, queue,
                                             pettest::seoul());
        host = std::make_unique<viewkit::ViewHost>([this] { return page->body(); });
        host->setSize({420, 3000});
    }
    ~PetHomeFixture() { QARender::fullHeight = false; }

    // A new pet of today with the changes applied, put in place of the model's state.
    template <class Change>
    void setState(Change change) {
        PetState state(queue.clock().now(), pettest::seoul());
        state.updated = queue.clock().now();
        change(state);
        pet->setState(state);
    }

    std::vector<std::string> labels() { return hostlabels::labels(*host); }
    bool press(const std::string& label) { return hostlabels::press(*host, label); }
    bool shows(const std::string& label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    // The accessibility value of the first element with that label, or "absent".
    std::string valueOf(const std::string& label) {
        host->rebuild();
        for (const auto& item : host->accessibleItems()) {
            if (item.info.label == label) return item.info.value;
        }
        return "absent";
    }

    // Labels of a part of the page hosted alone, rebuilt from the page on every call.
    std::vector<std::string> labelsOf(std::function<viewkit::View()> part) {
        viewkit::ViewHost alone(std::move(part));
        alone.setSize({420, 3000});
        return hostlabels::labels(alone);
    }
};

}  // namespace kettlemoor::testing
