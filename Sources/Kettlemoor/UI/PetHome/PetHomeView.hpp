#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Pet/PetState.hpp"
#include "Kettlemoor/Sprite/PetRoom/PetCatalog.hpp"
#include "Kettlemoor/UI/PetHome/PetRoomView.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class PetModel;
class SystemMonitor;

enum class PetTab : std::uint8_t { missions, shop, decor, focus, diary };

std::string_view rawValue(PetTab tab);
// The raw value as the user reads it.
std::string title(PetTab tab);

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::PetTab> {
    using T = kettlemoor::PetTab;
    static constexpr std::array values{T::missions, T::shop, T::decor, T::focus, T::diary};
};

namespace kettlemoor {

// The page on which the user looks after the pet: its status, its room, its needs, the care
// buttons and one section per tab (missions, shop, decor, focus, diary). The page only shows the
// pet model's state and calls its operations; it keeps its tab, its sprite holder and its room.
// Hosts rebuild on `changed`. Main thread.
class PetHomeView {
public:
    // One entry of a pop-up menu: a button, an inert line or a divider.
    struct MenuEntry {
        enum class Kind : std::uint8_t { button, label, divider };
        Kind kind = Kind::button;
        std::string title;
        std::function<void()> action;  // buttons only

        static MenuEntry button(std::string title, std::function<void()> action) {
            return {Kind::button, std::move(title), std::move(action)};
        }
        static MenuEntry label(std::string title) { return {Kind::label, std::move(title), {}}; }
        static MenuEntry divider() { return {Kind::divider, {}, {}}; }
    };
    // Shows a menu and runs the chosen entry's action; tests answer in place of a real menu.
    using MenuOpener = std::function<void(const std::vector<MenuEntry>& entries)>;

    // What a shop card offers under its name.
    enum class CardControl : std::uint8_t { price, inUse, change, owned };

    PetHomeView(SystemMonitor& monitor, AppSettings& settings, std::function<void()> onBack, PetModel& pet,
                PetTab first, platform::MainQueue& queue = platform::MainQueue::shared(),
                const LocalCalendar& calendar = LocalCalendar::system());
    PetHomeView(const PetHomeView&) = delete;
    PetHomeView& operator=(const PetHomeView&) = delete;

    viewkit::View body();

    PetTab tab() const { return tab_; }
    void setTab(PetTab tab);
    PetModel& pet() { return pet_; }
    AppSettings& settings() { return settings_; }
    PetRoomView& room() { return room_; }
    void setMenuOpener(MenuOpener opener) { openMenu_ = std::move(opener); }

    // The parts above the tab picker, top to bottom (without the room).
    viewkit::View status() const;
    viewkit::View gauges() const;
    viewkit::View careButtons();
    viewkit::View coinLabel() const;
    // The content of the chosen tab.
    viewkit::View section();

    // Missions
    viewkit::View missionsSection() const;
    viewkit::View missionRow(PetMissionKind kind) const;
    viewkit::View stageCell(PetStage stage) const;

    // Shop and decor
    viewkit::View shopSection();
    viewkit::View shopGrid(const std::string& title, const std::vector<PetItem>& items);
    viewkit::View shopCard(const PetItem& item);
    viewkit::View decorSection();
    viewkit::View slotRow(std::size_t slot, const std::string& label, PetItem::Kind kind);
    viewkit::View coverRow(const std::string& label, PetItem::Kind kind, const std::string& current);
    // The entries of a place's menu and of a cover's menu.
    std::vector<MenuEntry> slotMenu(std::size_t slot, PetItem::Kind kind);
    std::vector<MenuEntry> coverMenu(PetItem::Kind kind);

    // Focus and diary
    viewkit::View focusSection();
    viewkit::View focusTimerCard();
    viewkit::View focusGrass();
    viewkit::View eyeRestCard();
    viewkit::View diarySection();
    static viewkit::View diaryRow(const std::string& label, const std::string& text);
    // Seconds left as "MM:SS": rounded up, never below 00:00, minutes not capped.
    static std::string clock(double seconds);

    // The experience gathered towards the next level as a share of what that level needs.
    static double xpFraction(const PetState& state);
    // A gauge's state value and the whole number shown beside it (halves away from zero).
    static double gaugeValue(const PetState& state, PetGauge gauge);
    static std::int64_t gaugeNumber(double value);
    static viewkit::Color gaugeColor(PetGauge gauge);
    // The gauge's own colour, or red while the need is low.
    static viewkit::Color barColor(PetGauge gauge, double value);
    // Held as the wallpaper, the floor or in one of the places.
    static bool inUse(const PetState& state, const std::string& id);
    static CardControl cardControl(const PetState& state, const PetItem& item);
    // Points per art pixel of a shop picture: fits 74 by 34 points, at most 2.
    static double previewScale(int width, int height);

    // After a change of the tab, the settings or the pet's state or reaction.
    platform::Signal<> changed;

private:
    viewkit::View gauge(PetGauge gauge) const;
    viewkit::View careButton(const std::string& title, std::string_view symbol, std::function<void()> action,
                             bool disabled);
    viewkit::View tabPicker();
    viewkit::View menu(const std::string& title, std::vector<MenuEntry> entries);

    const PetState& state() const;
    static void openNativeMenu(const std::vector<MenuEntry>& entries);

    SystemMonitor& monitor_;
    AppSettings& settings_;
    std::function<void()> onBack_;
    PetModel& pet_;
    platform::MainQueue& queue_;
    const LocalCalendar& calendar_;
    SpriteHolder sprites_;
    PetTab tab_;
    PetRoomView room_;
    platform::Timer focusTick_;  // refreshes the focus countdown every second
    MenuOpener openMenu_ = openNativeMenu;
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace kettlemoor
