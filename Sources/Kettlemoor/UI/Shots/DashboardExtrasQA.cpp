/*
 * Draws a further set of pictures in each appearance: settings, help and guide sheets, assistant
 * pages, the pet's focus tab, the creator and ten speech bubbles. It first puts sample values into
 * the shared settings and the assistant model, and saves a sample character in a store of its own
 * over a temporary folder. Views are then built afresh for each appearance from that state. The
 * guard that restores the settings is made before any of them change, and it also removes the
 * folder.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Kettlemoor/App/Shell/ProblemReport.hpp"
#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Kettlemoor/App/Shell/WhatsNew.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Settings/LineOverrides.hpp"
#include "Kettlemoor/Assistant/Settings/Nudge.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/UI/Assistant/AssistantSettingsView.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Kettlemoor/UI/Dashboard/DashboardView.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/SamplePhoto.hpp"
#include "Kettlemoor/UI/GuideSheet/GuideSheet.hpp"
#include "Kettlemoor/UI/PetHome/PetHomeView.hpp"
#include "Kettlemoor/UI/Settings/HelpSheet.hpp"
#include "Kettlemoor/UI/Bubbles/SampleBubble.hpp"
#include "Kettlemoor/Updates/Release/Updater.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

// Stored as written, braces included; nothing here fills the placeholder in.
constexpr std::string_view customBatteryLine = "배터리 {배터리}% 남았어! 충전 부탁해.";

// name is the middle of the picture's file name, text what the bubble says.
struct SampleBubble {
    std::string name;
    std::string text;
};

tessel::Persona::Day dayOf(double seconds) {
    // Takes seconds since the system clock's epoch. The cast is needed because fractional seconds
    // don't convert to the clock's whole ticks implicitly; 1.5 becomes 1500 ms after the epoch,
    // and anything finer than a tick is cut off.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds)));
}

// Texts come from the program's own line tables, so the bubbles follow changes there. The fixed
// positions are a precondition: the polite tour, the cheers and the dances each need at least four
// lines.
std::vector<SampleBubble> sampleBubbles(double now) {
    const auto& cheers = TemplateEngine::cheerLines();
    const auto& dances = TemplateEngine::danceLines();
    const tessel::Persona crying{"마를로", tessel::PersonaStyle::cry, {"멍!"}};
    // A plain battery nudge, used only as input for the "cry" bubble, where the persona dresses it
    // with its own style and cry for the given day.
    const auto batteryLine = Nudge{Nudge::BatteryLow{9}}.templatePairs().front().casual;
    return {
        {"tour-first", Tour::lines(false, true)[0]},
        {"tour-last-polite", Tour::lines(true, true)[3]},
        {"whatsnew", L("업데이트됐어요! ") + WhatsNew::line()},
        {"calendar-moment", Nudge{Nudge::Calendar{"디자인 리뷰", 15, "3층 회의실"}}.templates(false).front()},
        {"morning",
         Nudge{Nudge::Morning{L("오늘 일정 %@개 · 첫 일정 %@ '%@' · 미리알림 %@개", "2", "10:00", L("팀 회의"), "3")}}
             .templates(true)
             .front()},
        {"lunch", Nudge{Nudge::Lunch{}}.templatePairs().front().casual},
        {"leave", Nudge{Nudge::Leave{10}}.templatePairs().front().polite},
        {"dance", L(dances.at(3).casual)},
        {"cheer-polite", L(cheers.at(3).polite)},
        {"cry", crying.dress(batteryLine, true, dayOf(now))},
    };
}

// The sample photo cut out of its background; none when it cannot be read or holds no subject.
std::optional<tessel::RGBAImage> sampleCutout() {
    const auto picture = CustomSprite::load(samplePhoto(), 2048);
    auto cut = picture ? CustomSprite::checkedCutout(*picture, true, false) : std::nullopt;
    // None instead of an exception: the caller then leaves out the creator picture and still draws
    // the rest.
    if (!cut) return std::nullopt;
    return std::move(cut->image);
}

std::filesystem::path pictureFile(const std::filesystem::path& to, std::string_view stem,
                                  const DashboardRenderRun::Appearance& appearance) {
    // The stem brings its own closing hyphen, so "extras-settings-" is followed directly by the
    // appearance's word.
    return to / (std::string(stem) + std::string(appearance.word) + ".png");
}

// Puts back what the sample state changed, in the order the temporary store goes first.
// What the extras turn, put back as the render found it.
struct ExtrasCleanUp {
    // The references come first because the initialisers below read through them. Those copies are
    // taken at construction, so the guard has to be made before the first sample value is set.
    AssistantModel& model;
    AssistantSettings& assistant;
    AppSettings& settings;
    std::filesystem::path temporary;
    const tessel::SpriteCharacter character = settings.character.get();
    const std::map<std::string, std::string> lines = assistant.lines.get();
    const WorkSchedule hours = assistant.workHours.get();
    const bool showLines = AssistantSettingsView::qaShowLines;

    ~ExtrasCleanUp() {
        // Collects a failed removal instead of throwing, so the steps below still run.
        std::error_code ignored;
        std::filesystem::remove_all(temporary, ignored);
        model.clear();
        QARender::fullHeight = false;
        AssistantSettingsView::qaShowLines = showLines;
        assistant.lines.set(lines);
        assistant.workHours.set(hours);
        settings.character.set(character);
    }
};

}  // namespace

void DashboardSnapshot::renderExtras(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to) {
    // Read once and passed to the bubbles, the saved character and the pet's state, so all of them
    // agree on the time.
    const double now = platform::MainQueue::shared().clock().now();
    auto& model = AssistantModel::shared();
    auto& assistant = AssistantSettings::shared();
    // Made ahead of the store below, so it is destroyed after it: the store is gone by the time
    // its folder is deleted.
    const ExtrasCleanUp cleanUp{model, assistant, settings,
                                std::filesystem::temp_directory_path() / ("kettlemoor-qa-" + platform::newUUID())};

    settings.character.set(tessel::SpriteCharacter::dog);
    // Changes a copy and writes it back whole, so the rest of the schedule stays as the user had
    // it.
    auto hours = assistant.workHours.get();
    hours.greet = {WorkSchedule::Greet::morning, WorkSchedule::Greet::lunch, WorkSchedule::Greet::leave};
    assistant.workHours.set(hours);
    // Replaces the whole map, so the user's own lines stay out of the pictures; the guard holds
    // them meanwhile.
    assistant.lines.set({{LineOverrides::slots().at(0).id, std::string(customBatteryLine)}});
    AssistantSettingsView::qaShowLines = true;
    model.messages.set({
        ChatMessage::fresh(ChatMessage::Role::user, AssistantView::starters().at(4)),
        ChatMessage::fresh(ChatMessage::Role::character, L(TemplateEngine::cheerLines().at(0).casual)),
    });

    // A separate store instead of the program's, so saving the sample doesn't add to the user's
    // characters.
    CustomCharacterStore store(cleanUp.temporary);
    store.reload();
    std::optional<CustomCharacter> sample;
    // Without a cutout nothing is saved and sample stays empty, which is checked again before the
    // creator is drawn.
    if (auto cut = sampleCutout()) {
        sample = store.save(platform::newUUID(), "사진 마를로", false, false, true,
                            PhotoLook{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin},
                            {{CustomSlot::normal, std::move(*cut)}}, {}, std::nullopt, now, tessel::PersonaStyle::cry,
                            {"멍!", "왕왕"});
    }
    // Made before the loop, so every appearance shows the same wording.
    const auto bubbles = sampleBubbles(now);

    for (const auto& appearance : DashboardRenderRun::appearances) {
        const auto draw = [&](const viewkit::View& view, std::string_view stem) {
            snapshot(view, appearance.name, pictureFile(to, stem, appearance));
        };
        // Fixes the width at 400 and leaves the height open; the two sheets skip this and give
        // draw a frame with both sides set.
        const auto page = [&](const viewkit::View& view, std::string_view stem) { draw(view.frame(400, std::nullopt), stem); };

        // On for the pages and sheets, off again for the bubbles, so each pass has to set it anew.
        QARender::fullHeight = true;
        {
            // The inner block keeps the dashboard alive until its picture is written and ends it
            // before the next view is made.
            DashboardView dashboard(monitor, settings, [] {}, DashboardPage{DashboardPage::Kind::settings, {}},
                                    Updater::shared(), DriftCenter::shared());
            page(dashboard.body(), "extras-settings-");
        }
        {
            HelpSheet help(Diagnostics::report(), [] {});
            draw(help.body().frame(400, 420), "extras-help-sheet-");
        }
        // The unnamed sheet lives until the end of this statement, which covers the drawing.
        draw(GuideSheet([] {}, [] {}).body().frame(400, 480), "extras-guide-sheet-");
        // False gives the chat with its starter question, true the settings with the custom
        // battery line.
        for (const bool onSettings : {false, true}) {
            AssistantView assistantPage(monitor, settings, model, [] {}, onSettings, {});
            page(assistantPage.body(), onSettings ? "extras-assistant-settings-" : "extras-chat-chips-");
        }
        {
            PetModel::shared().setState(furnished(now, false));
            PetHomeView pet(monitor, settings, [] {}, PetModel::shared(), PetTab::focus);
            page(pet.body(), "extras-pet-focus-");
        }
        if (sample) {
            CharacterCreatorView creator(settings, store, sample, std::nullopt, [] {});
            page(creator.body(), "extras-creator-cry-");
        }
        QARender::fullHeight = false;

        // The "lunch" entry gives the stem "extras-bubble-lunch-", to which draw adds the
        // appearance's word and the extension.
        for (const auto& bubble : bubbles) draw(sampleBubble(bubble.text).body(), "extras-bubble-" + bubble.name + "-");
    }
}

}  // namespace kettlemoor
