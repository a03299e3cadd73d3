#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Clean/CleanerModel.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SystemMonitor;

// The cleaner page: a waiting card while the machine is looked at or cleaned, the lists to pick
// from once a scan is ready, the result card when a run is done, and the clean button under it.
// Every pick and state lives in the model; the page keeps none of its own.
class CleanerView {
public:
    // Without a model the page makes its own, which scans when the page first comes on screen.
    CleanerView(SystemMonitor& monitor, std::shared_ptr<CleanerModel> model, std::function<void()> onBack);
    CleanerView(const CleanerView&) = delete;
    CleanerView& operator=(const CleanerView&) = delete;

    viewkit::View body();

    viewkit::View working(const std::string& text) const;
    viewkit::View lists();
    viewkit::View restartCard() const;
    viewkit::View restartPanel(double uptime, std::uint64_t swap) const;
    viewkit::View sectionTitle(const std::string& title, std::optional<std::size_t> picked) const;
    viewkit::View appRow(const CleanerCandidate& candidate);
    viewkit::View runawayRow(const RunawayCandidate& candidate);
    viewkit::View agentSection();
    viewkit::View agentRow(const LaunchAgent& agent);
    void openLoginItemSettings();

    viewkit::View fileRow(const CleanTarget& target);
    viewkit::View projectRow(const NodeProject& project);
    std::string sizeLabel(const CleanTarget& target, std::uint64_t total) const;
    viewkit::View resultCard(const CleanerResult& result) const;
    viewkit::View resultLine(const std::string& label, const std::string& value, bool tinted = false) const;
    viewkit::View footer();

    // A check box's binding: on while the model's set holds the value; switching writes the set.
    template <class Value, class Set>
    viewkit::Binding<bool> pick(Value value, platform::Published<Set> CleanerModel::*set) {
        auto model = model_;
        return {[model, set, value] { return (*model.*set).get().contains(value); },
                [model, set, value](bool on) {
                    Set changed = (*model.*set).get();
                    if (on) {
                        changed.insert(value);
                    } else {
                        changed.erase(value);
                    }
                    (*model.*set).set(std::move(changed));
                }};
    }

    CleanerModel& model() { return *model_; }
    // After a change of the model or of the monitor's readings; hosts rebuild on it.
    platform::Signal<> changed;

    // The icon of a kind of file group.
    static std::string_view icon(CleanTarget::Kind kind);
    // The project folder of a node_modules path and its name.
    static std::string projectFolder(const NodeProject& project);
    static std::string projectName(const NodeProject& project);

private:
    SystemMonitor& monitor_;
    std::function<void()> onBack_;
    std::shared_ptr<CleanerModel> model_;
    std::string home_;
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace kettlemoor
