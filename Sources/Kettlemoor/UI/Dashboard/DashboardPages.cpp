/*
 * Decides which dashboard page is drawn and keeps that page's state alive between redraws. setPage
 * records the wanted page and emits changed; the page itself is swapped when body() next calls
 * swapPage, which drops a shown_ that no longer fits and builds its successor. An exception while
 * building or drawing a page ends in failedPage, so body() still has something to return.
 */
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Kettlemoor/UI/Customize/CustomizeView.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "Kettlemoor/UI/Picker/CharacterPreviewView.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "Kettlemoor/UI/Security/SecurityView.hpp"
#include "Kettlemoor/UI/Settings/SettingsView.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/CharacterArt.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {

using tessel::L;

struct DashboardView::ShownPage {
    // The request this page was built for. swapPage compares it with page_ to tell whether the
    // page can be kept.
    DashboardPage page;
    std::optional<std::string> identity;  // the character a creator edits: another one needs a new page
    // Called on each redraw. For a page with its own object it holds only a raw pointer, valid as
    // long as the object field below owns that object.
    std::function<viewkit::View()> body;
    std::shared_ptr<void> object;  // the page's own state, dropped when the page is left
    // Passes the object's changed signal on to the dashboard. Declared after object and so
    // destroyed before it, while the signal it listens to still exists.
    std::vector<platform::Subscription> watch;
    bool left = false;  // another page was chosen since: coming back builds the page anew
};

namespace {

// The custom character the customize page edits instead of the plain look controls.
std::optional<std::string> customizeIdentity(const DashboardPage& page, const AppSettings& settings) {
    // Any page but customize has no identity, nor does customize with a plain character.
    // Activating another custom character while customize is on show therefore changes the
    // identity, and swapPage builds a new page for it.
    if (page.kind != DashboardPage::Kind::customize) return std::nullopt;
    const auto custom = settings.activeCustom();
    return custom ? std::optional(custom->id) : std::nullopt;
}

}  // namespace

void DashboardView::setPage(DashboardPage page) {
    // The mark outlasts a quick return. Going from settings to main and back to settings before a
    // redraw leaves shown_->page equal to page_ again, and only left tells swapPage to rebuild.
    // Asking for the page already on show leaves the mark alone, so that page keeps its state.
    if (shown_ && shown_->page != page) shown_->left = true;
    page_ = std::move(page);
    auto& memory = PopoverMemory::shared();
    memory.page = page_;
    // swapPage hands this flag to the assistant page when building it; going to any other page
    // clears it.
    if (page_.kind != DashboardPage::Kind::assistant) memory.assistantSettings = false;
    changed.emit();
}

void DashboardView::setPageAnew(DashboardPage page) {
    // setPage alone would keep a page equal to the requested one, so the mark is set beforehand.
    if (shown_) shown_->left = true;
    setPage(std::move(page));
}

// The host is handed to a page object only while that object is being built, so this has to run
// before the first body() for the first page to receive it.
void DashboardView::attach(viewkit::ViewHost& host) { host_ = &host; }

viewkit::View DashboardView::failedPage(const std::string& why) {
    using namespace viewkit;
    return PageScaffold(L("열지 못했어요"), [this] { setPage(DashboardPage{}); },
                        VStack(6, Alignment::leading,
                               {
                                   Text(L("이 화면을 열지 못했어요. 읽던 파일은 그대로 두었어요."))
                                       .font(Font::system(12, FontWeight::semibold))
                                       .fixedSize(false, true),
                                   Text(why)
                                       .font(Font::system(11))
                                       .foregroundColor(Color::secondary)
                                       .fixedSize(false, true),
                               })
                            .frame(FrameLimits().maxWidth(INFINITY).alignment(Alignment::leading)));
}

void DashboardView::swapPage() {
    const auto identity = customizeIdentity(page_, settings_);
    // A page is kept only if it was never left and both its request and its identity still match.
    // Otherwise its object is released here, before the new one is made.
    if (shown_ && (shown_->left || shown_->page != page_ || shown_->identity != identity)) shown_ = nullptr;
    if (!shown_) {
        using Kind = DashboardPage::Kind;
        // The returned closure copies kind, because it runs from a button long after swapPage has
        // returned.
        const auto backTo = [this](Kind kind) { return [this, kind] { setPage(DashboardPage{kind, {}}); }; };
        // Starts a fresh ShownPage and stamps it with the page and identity that the next swapPage
        // compares. Capturing identity by reference is fine, as this lambda is used only within
        // the current call.
        const auto showing = [this, &identity](std::function<viewkit::View()> draw) {
            shown_ = std::make_shared<ShownPage>();
            shown_->page = page_;
            shown_->identity = identity;
            shown_->body = std::move(draw);
        };
        // Takes a shared pointer to a page object. showing comes first because it creates the
        // shown_ that the later steps fill, and the move into shown_->object comes last because
        // the steps before it still use object.
        const auto hold = [this, &showing](auto object) {
            showing([raw = object.get()] { return raw->body(); });
            // Resolved at compile time for each page type: a type without a changed signal, or
            // without attach below, simply skips that step.
            if constexpr (requires { object->changed; }) {
                shown_->watch.push_back(object->changed.connect([this] { changed.emit(); }));
            }
            if constexpr (requires { object->attach(*host_); }) {
                if (host_) object->attach(*host_);
            }
            shown_->object = std::move(object);
        };
        // A page whose character is gone: nothing to see, straight back to the picker.
        const auto gone = [&showing, back = backTo(Kind::dog)] {
            // The way back runs when the blank view appears, not during the build, so setPage is
            // not called in the middle of swapPage.
            showing([back] { return viewkit::Rectangle().fill(viewkit::Color::clear).onAppear(back); });
        };
        auto& customs = services_.customs ? *services_.customs : CustomCharacterStore::shared();
        // Shared by three cases: no character to edit means a new one, and backKind is where the
        // back button leads.
        const auto creator = [&](std::optional<CustomCharacter> editing, Kind backKind) {
            hold(std::make_shared<CharacterCreatorView>(settings_, customs, std::move(editing), std::nullopt,
                                                        backTo(backKind)));
        };
        try {
            switch (page_.kind) {
                case Kind::dog:
                    // The chosen character's id travels as the page's payload; the editor and
                    // preview cases look it up again and may find nothing.
                    hold(std::make_shared<DogPickerView>(
                        settings_, sprites_, customs, GridColumns{3, 10, 8}, [this] { setPage({Kind::creator, {}}); },
                        [this](const std::string& id) { setPage({Kind::editor, id}); },
                        [this](const std::string& id) { setPage({Kind::preview, id}); }, backTo(Kind::main)));
                    break;
                case Kind::preview:
                    if (auto character = OriginalCatalog::character(page_.payload)) {
                        const auto& colors = settings_.characterColors.get();
                        // A character without an entry in the color map is passed to apply with
                        // nullopt.
                        const auto entry = colors.find(page_.payload);
                        hold(std::make_shared<CharacterPreviewView>(
                            settings_,
                            CharacterColors::apply(entry == colors.end() ? std::nullopt : std::optional(entry->second),
                                                   std::move(character)),
                            backTo(Kind::dog), GridColumns{2, 10, 8}, platform::MainQueue::shared()));
                    } else {
                        gone();
                    }
                    break;
                case Kind::customize:
                    // The break inside this branch leaves the switch, so the plain customize page
                    // below is reached only when no custom character is active.
                    if (auto custom = settings_.activeCustom()) {
                        creator(std::move(custom), Kind::main);
                        break;
                    }
                    // Made anew on every redraw, so that its preview follows the machine's load; its
                    // open question lives with its dialog, not in the page.
                    showing([this, back = backTo(Kind::main)] {
                        return CustomizeView(settings_, sprites_, monitor_.load.get(), back).body();
                    });
                    break;
                case Kind::editor:
                    if (auto editing = customs.character(page_.payload)) {
                        creator(std::move(editing), Kind::dog);
                    } else {
                        gone();
                    }
                    break;
                case Kind::creator: creator(std::nullopt, Kind::dog); break;
                case Kind::cleaner:
                    hold(std::make_shared<CleanerView>(
                        monitor_, services_.cleanerModel ? services_.cleanerModel() : nullptr, backTo(Kind::main)));
                    break;
                case Kind::security: hold(std::make_shared<SecurityView>(security_, backTo(Kind::main))); break;
                case Kind::settings: {
                    std::set<tessel::ExtraMotion> available;
                    const auto sprites = sprites_.cache(settings_);
                    // Offers only the extra motions the current sprites can play: one with 0 takes
                    // is left out, one with 1 or more goes in.
                    for (const auto extra : tessel::EnumCases<tessel::ExtraMotion>::values) {
                        if (sprites->takeCount(extra) > 0) available.insert(extra);
                    }
                    // Both arms move available, but only one of them is evaluated.
                    auto settings = services_.settingsPage
                                        ? services_.settingsPage(std::move(available), backTo(Kind::main))
                                        : std::make_shared<SettingsView>(settings_, std::move(available), backTo(Kind::main));
                    // Has to come before hold, which takes the pointer away. checkUpdate sends
                    // this payload; the settings tile sends an empty one.
                    if (page_.payload == SettingsView::updatesAnchor) settings->showUpdates();
                    hold(std::move(settings));
                    break;
                }
                case Kind::assistant:
                    // The assistant receives the text returned by startSystemMonitor itself, so a
                    // failure started from there does not touch monitorNote_.
                    hold(std::make_shared<AssistantView>(
                        monitor_, settings_, AssistantModel::shared(), backTo(Kind::main),
                        PopoverMemory::shared().assistantSettings,
                        AssistantView::Services{.cleanerModel = services_.cleanerModel,
                                                .openActivityMonitor = [this] { return startSystemMonitor(); },
                                                .clock = &services_.clock}));
                    break;
                case Kind::pet:
                    hold(std::make_shared<PetHomeView>(monitor_, settings_, backTo(Kind::main),
                                                       services_.pet ? *services_.pet : PetModel::shared(),
                                                       PetTab::missions));
                    break;
                default: break;
            }
        } catch (const std::exception& error) {
            // The build may have stopped halfway through hold, leaving a body whose raw pointer
            // has no owner, so the partial page is discarded first.
            shown_ = nullptr;
            // The message is copied into the closure because the exception is gone once this
            // handler ends, while the page is drawn many times.
            showing([this, why = std::string(error.what())] { return failedPage(why); });
        }
        // The main page, and every page whose view this program does not have yet.
        if (!shown_) showing([this] { return dashboard(); });
    }
}

viewkit::View DashboardView::body() {
    // The page is swapped here, not in setPage, so that a page's own back button never runs on a
    // page that is already gone.
    swapPage();
    try {
        return shown_->body().frame(400, std::nullopt);
    } catch (const std::exception& error) {
        // Drawn from a store that broke since the page was built: the page goes, its reason stays.
        auto failed = std::make_shared<ShownPage>();
        // With the same page and identity, the next swapPage keeps this failure page instead of
        // building the broken one again on each redraw. Choosing another page marks it as left,
        // and coming back then tries afresh.
        failed->page = page_;
        failed->identity = shown_->identity;
        failed->body = [this, why = std::string(error.what())] { return failedPage(why); };
        shown_ = std::move(failed);
        return shown_->body().frame(400, std::nullopt);
    }
}

}  // namespace kettlemoor
