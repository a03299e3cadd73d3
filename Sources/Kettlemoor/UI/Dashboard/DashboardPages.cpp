#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Kettlemoor/App/PageMemory.hpp"
#include "Kettlemoor/Metrics/SystemMonitor.hpp"
#include "Kettlemoor/Models/AppSettings.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/Customize/CustomizeView.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/UI/Settings/SettingsView.hpp"
#include "TesselCore/CharacterArt.hpp"

namespace kettlemoor {

struct DashboardView::ShownPage {
    DashboardPage page;
    std::function<viewkit::View()> body;
    std::shared_ptr<void> object;  // the page's own state, dropped when the page is left
    std::vector<platform::Subscription> watch;
    bool left = false;  // another page was chosen since: coming back builds the page anew
};

void DashboardView::setPage(DashboardPage page) {
    if (shown_ && shown_->page != page) shown_->left = true;
    page_ = std::move(page);
    auto& memory = PopoverMemory::shared();
    memory.page = page_;
    if (page_.kind != DashboardPage::Kind::assistant) memory.assistantSettings = false;
    changed.emit();
}

viewkit::View DashboardView::body() {
    // The page is swapped here, not in setPage, so that a page's own back button never runs on a
    // page that is already gone.
    if (shown_ && (shown_->left || shown_->page != page_)) shown_ = nullptr;
    if (!shown_) {
        using Kind = DashboardPage::Kind;
        const auto backTo = [this](Kind kind) { return [this, kind] { setPage(DashboardPage{kind, {}}); }; };
        const auto showing = [this](std::function<viewkit::View()> draw) {
            shown_ = std::make_shared<ShownPage>();
            shown_->page = page_;
            shown_->body = std::move(draw);
        };
        const auto hold = [this, &showing](auto object) {
            showing([raw = object.get()] { return raw->body(); });
            if constexpr (requires { object->changed; }) {
                shown_->watch.push_back(object->changed.connect([this] { changed.emit(); }));
            }
            shown_->object = std::move(object);
        };
        switch (page_.kind) {
            case Kind::customize:
                // The character creator that edits an active custom character is not part of
                // this program yet; with one active the main page stays.
                if (settings_.activeCustom()) break;
                // Made anew on every redraw, so that its preview follows the machine's load; its
                // open question lives with its dialog, not in the page.
                showing([this, back = backTo(Kind::main)] {
                    return CustomizeView(settings_, sprites_, monitor_.load.get(), back).body();
                });
                break;
            case Kind::cleaner:
                hold(std::make_shared<CleanerView>(monitor_, services_.cleanerModel ? services_.cleanerModel() : nullptr,
                                                   backTo(Kind::main)));
                break;
            case Kind::settings: {
                std::set<tessel::ExtraMotion> available;
                const auto sprites = sprites_.cache(settings_);
                for (const auto extra : tessel::EnumCases<tessel::ExtraMotion>::values) {
                    if (sprites->takeCount(extra) > 0) available.insert(extra);
                }
                hold(services_.settingsPage
                         ? services_.settingsPage(std::move(available), backTo(Kind::main))
                         : std::make_shared<SettingsView>(settings_, std::move(available), backTo(Kind::main)));
                break;
            }
            default: break;
        }
        // The main page, and every page whose view this program does not have yet.
        if (!shown_) showing([this] { return dashboard(); });
    }
    return shown_->body().frame(400, std::nullopt);
}

}  // namespace kettlemoor
