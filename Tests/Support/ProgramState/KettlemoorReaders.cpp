/*
 * Turns the settings store and the features' static switches into named pieces of text, so that
 * two readings of the program can be compared as plain strings. The settings reader sends every
 * stored value through one recursive formatter, while the switch reader renders flags, hooks and
 * numbers directly. Both add their items to the map they are given, and a change can be noticed
 * later only if it alters an item's text.
 */
#include "Support/ProgramState/KettlemoorReaders.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "Kettlemoor/Agent/Center/PhoneReplyWatch.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Clones/DesktopClones.hpp"
#include "Kettlemoor/App/Hanging/HangingFriends.hpp"
#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "Kettlemoor/App/Kit/FriendMark.hpp"
#include "Kettlemoor/App/Meadow/MeadowFriends.hpp"
#include "Kettlemoor/Assistant/Nudges/NudgeCenter.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftRules.hpp"
#include "Kettlemoor/Mail/MailWatch.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/SetupFile.hpp"
#include "Kettlemoor/Pet/PetSampler.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"

namespace testsupport {
namespace {

using platform::SettingsValue;

// Tries the types a value may hold one after another and formats the first that fits, calling
// itself for the items of arrays and dictionaries. An array of the flag true and the number 3
// comes out as [true, 3].
std::string shown(const SettingsValue& value) {
    if (const bool* b = value.get<bool>()) return *b ? "true" : "false";
    if (const std::int64_t* i = value.get<std::int64_t>()) return std::to_string(*i);
    // fmt prints a double in the shortest form that reads back as the same number, so even a tiny
    // change alters the text.
    if (const double* d = value.get<double>()) return fmt::format("{}", *d);
    // The quotes keep a text apart from other types: the text true is shown with them, the flag
    // true without.
    if (const std::string* s = value.get<std::string>()) return '"' + *s + '"';
    if (const auto* data = value.get<SettingsValue::Data>()) {
        const std::string_view bytes(reinterpret_cast<const char*>(data->data()), data->size());
        // std::hash need only agree with itself within one run of a program, so this text is fit
        // for comparing readings of one process, not for keeping.
        return fmt::format("{} bytes (hash {:x})", data->size(), std::hash<std::string_view>{}(bytes));
    }
    if (const auto* date = value.get<SettingsValue::Date>()) return fmt::format("date {}", date->secondsSince1970);
    std::string text;
    if (const auto* array = value.get<SettingsValue::Array>()) {
        // The text is empty only before the first item, because no value is shown as an empty
        // string; even an empty text has its two quotes.
        for (const SettingsValue& item : *array) text += (text.empty() ? "" : ", ") + shown(item);
        return "[" + text + "]";
    }
    // Whatever gets this far must be a dictionary: the pointer is followed without a check, so a
    // new type of value needs its own branch above.
    for (const auto& [key, item] : *value.get<SettingsValue::Dictionary>()) {
        text += (text.empty() ? "" : ", ") + key + ": " + shown(item);
    }
    return "{" + text + "}";
}

std::string yesNo(bool on) { return on ? "true" : "false"; }
// A hook has no printable value, so only its presence is told; one hook swapped for another reads
// the same.
std::string setOrNot(bool set) { return set ? "set" : "not set"; }

}  // namespace

void readSettingsStore(ProgramState& into) {
    const std::shared_ptr<platform::SettingsStore> store = kettlemoor::AppDefaults::store();
    // The address makes two replacement stores at different places read differently.
    into["the settings store"] = kettlemoor::AppDefaults::isOwner(*store)
                                     ? std::string("the user's own domain")
                                     : fmt::format("another store, at {}", fmt::ptr(store.get()));
    for (const std::string& key : store->keys()) {
        // A key without a value gets no item, so it counts as gone rather than changed.
        if (const auto value = store->value(key)) into["the settings key " + key] = shown(*value);
    }
}

// Writes the same names on each call, so a switch shows up as changed, not as new or gone. A
// switch without a line here can change unnoticed.
void readFeatureSwitches(ProgramState& into) {
    using namespace kettlemoor;
    into["SetupFile::replaced"] = yesNo(SetupFile::replaced);
    into["HotspotPanel::qaInert"] = yesNo(HotspotPanel::qaInert);
    into["HotspotPanel::qaLog"] = setOrNot(bool(HotspotPanel::qaLog));
    into["FriendMark::qa"] = yesNo(FriendMark::qa);
    into["CursorBuddy::qaHidden"] = yesNo(CursorBuddy::qaHidden);
    into["HangingFriends::qaHidden"] = yesNo(HangingFriends::qaHidden);
    into["DesktopClones::qaHidden"] = yesNo(DesktopClones::qaHidden);
    into["MeadowFriends::qaHidden"] = yesNo(MeadowFriends::qaHidden);
    into["QARender::fullHeight"] = yesNo(QARender::fullHeight);
    into["DashboardSnapshot::readInstead"] = setOrNot(bool(DashboardSnapshot::readInstead));
    // A menu item made later posts its run to this queue, which the case that set it may have taken down.
    into["FriendMenu::services().queue"] = setOrNot(FriendMenu::services().queue != nullptr);
    into["SocialQA::heard"] = setOrNot(bool(SocialQA::heard));
    into["DriftFile::off"] = yesNo(DriftFile::off);
    into["DriftCenter::dryRun"] = yesNo(DriftCenter::dryRun);
    into["DriftRules::blockSeconds"] = fmt::format("{}", DriftRules::blockSeconds);
    into["DriftRules::sampleEvery"] = fmt::format("{}", DriftRules::sampleEvery);
    into["NudgeCenter::interval"] = fmt::format("{}", NudgeCenter::interval);
    into["NudgeCenter::root"] = NudgeCenter::root;
    into["NudgeCenter::held"] = yesNo(NudgeCenter::held);
    into["TextWatch::interval"] = fmt::format("{}", TextWatch::interval);
    into["MailWatch::interval"] = fmt::format("{}", MailWatch::interval);
    into["PetSampler::interval"] = fmt::format("{}", PetSampler::interval);
    into["PhoneReplyWatch::interval"] = fmt::format("{}", PhoneReplyWatch::interval);
}

}  // namespace testsupport
