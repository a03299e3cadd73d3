/*
 * Ties each setting of the desktop character to a key in the settings store and to a codec that
 * reads and writes it. The readers turn missing or unusable values into a default, so callers get
 * a usable value without checking. The raw texts of the two buddy enums are what the store holds,
 * while their labels are for display only. The constructor joins key, codec and the common
 * willChange signal for each property.
 */
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"

#include <cmath>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// The raw text matched exactly; anything else reads as the fallback.
template <tessel::RawEnum E>
typename Setting<E>::Codec rawText(E fallback) {
    // A codec is a reader followed by a writer. For a size, the text "huge" reads as huge, while
    // "Huge" or a missing key gives the fallback.
    return {
        [fallback](const platform::SettingsStore& store, std::string_view key) {
            const auto text = store.string(key);
            return (text ? tessel::fromRawValue<E>(*text) : std::nullopt).value_or(fallback);
        },
        [](platform::SettingsStore& store, std::string_view key, const E& value) {
            store.set(key, std::string(rawValue(value)));
        },
    };
}

// A switch that is on unless a Boolean, or the number 0, says otherwise.
Setting<bool>::Codec onByDefault() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            // A Boolean settles it. Otherwise only the number 0 turns the switch off; a missing
            // key or another number, such as 2, leaves it on.
            if (const auto flag = store.boolean(key)) return *flag;
            const auto number = store.number(key);
            return !(number && *number == 0);
        },
        codec::writeBoolean,
    };
}

Setting<double>::Codec volume() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const double value = store.number(key).value_or(0.5);
            // NaN needs its own test: it is not below 0, and std::min would hand it back
            // unchanged. A missing value reads as 0.5, -0.2 as 0 and 1.7 as 1.
            if (std::isnan(value) || value < 0) return 0.0;
            return std::min(value, 1.0);
        },
        [](platform::SettingsStore& store, std::string_view key, const double& value) { store.set(key, value); },
    };
}

Setting<MotionPrefs>::Codec motionPrefs() {
    // The key is ignored on both sides, since MotionPrefs loads and saves itself through the
    // store.
    return {
        [](const platform::SettingsStore& store, std::string_view) { return MotionPrefs::load(store); },
        [](platform::SettingsStore& store, std::string_view, const MotionPrefs& value) { value.save(store); },
    };
}

}  // namespace

// These texts are written to the settings. Renaming one would make choices already stored under it
// read as the fallback.
std::string_view rawValue(BuddySize size) {
    switch (size) {
        case BuddySize::small: return "small";
        case BuddySize::medium: return "medium";
        case BuddySize::large: return "large";
        case BuddySize::huge: return "huge";
    }
    return "medium";
}

std::string label(BuddySize size) {
    switch (size) {
        case BuddySize::small: return tessel::L("작게");
        case BuddySize::medium: return tessel::L("보통");
        case BuddySize::large: return tessel::L("크게");
        case BuddySize::huge: return tessel::L("아주 크게");
    }
    return {};
}

// Points per art cell: a 34 by 20 sprite measures 51 by 30 points at small and 136 by 80 at huge.
double pixelSize(BuddySize size) {
    switch (size) {
        case BuddySize::small: return 1.5;
        case BuddySize::medium: return 2;
        case BuddySize::large: return 3;
        case BuddySize::huge: return 4;
    }
    return 2;
}

// Stored texts as well, so the same care applies when changing them.
std::string_view rawValue(BuddyBoost boost) {
    switch (boost) {
        case BuddyBoost::off: return "off";
        case BuddyBoost::gentle: return "gentle";
        case BuddyBoost::normal: return "normal";
        case BuddyBoost::big: return "big";
    }
    return "normal";
}

std::string label(BuddyBoost boost) {
    switch (boost) {
        case BuddyBoost::off: return tessel::L("끔");
        case BuddyBoost::gentle: return tessel::L("살짝");
        case BuddyBoost::normal: return tessel::L("보통");
        case BuddyBoost::big: return tessel::L("크게");
    }
    return {};
}

double maxScale(BuddyBoost boost) {
    switch (boost) {
        case BuddyBoost::off: return 1.0;
        case BuddyBoost::gentle: return 1.3;
        case BuddyBoost::normal: return 1.6;
        case BuddyBoost::big: return 2.0;
    }
    return 1.0;
}

// Members are built in the order the class declares them, not in the order of this list.
// willChange and defaults_ must stay declared before the settings, which take the signal and
// dereference the pointer here; the pointer must therefore not be null.
MotionStore::MotionStore(std::shared_ptr<platform::SettingsStore> defaults)
    : defaults_(std::move(defaults)),
      prefs(*defaults_, std::string(MotionPrefs::settingsKey), motionPrefs(), willChange),
      cursorBuddy(*defaults_, "cursorBuddy", codec::lenientSwitch(), willChange),
      buddySize(*defaults_, "cursorBuddySize", rawText(BuddySize::medium), willChange),
      buddyBoost(*defaults_, "cursorBuddyBoost", rawText(BuddyBoost::normal), willChange),
      buddyPlay(*defaults_, "cursorBuddyPlay", onByDefault(), willChange),
      buddyCry(*defaults_, "cursorBuddyCry", codec::lenientSwitch(), willChange),
      buddyCryVolume(*defaults_, "cursorBuddyCryVolume", volume(), willChange),
      quickAskTheme(*defaults_, "quickAskTheme", rawText(QuickAskTheme::peach), willChange),
      quickAskTextSize(*defaults_, "quickAskTextSize", rawText(QuickAskTextSize::regular), willChange),
      quickAskMotion(*defaults_, "quickAskMotion", rawText(QuickAskMotion::bouncy), willChange),
      quickAskSound(*defaults_, "quickAskSound", codec::lenientSwitch(), willChange),
      quickAskShowAvatar(*defaults_, "quickAskShowAvatar", onByDefault(), willChange),
      macDownloads(*defaults_, "macDownloads", codec::lenientSwitch(), willChange),
      macTrash(*defaults_, "macTrash", codec::lenientSwitch(), willChange),
      macBusy(*defaults_, "macBusy", codec::lenientSwitch(), willChange) {}

MotionStore& MotionStore::shared() {
    static MotionStore store(AppDefaults::store());
    return store;
}

}  // namespace kettlemoor
