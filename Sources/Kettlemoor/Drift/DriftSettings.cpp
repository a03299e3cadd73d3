#include "Kettlemoor/Drift/DriftSettings.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/Settings/SettingsStore.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

struct CoatRow {
    DriftCoat coat;
    std::string_view raw;
    std::string_view label;
};
constexpr CoatRow coatRows[] = {
    {DriftCoat::mackerel, "korean-shorthair", "고등어"}, {DriftCoat::cheese, "cheese-tabby", "치즈"},
    {DriftCoat::calico, "calico", "삼색이"},             {DriftCoat::tuxedo, "tuxedo", "턱시도"},
    {DriftCoat::gray, "russian-blue", "회색"},           {DriftCoat::black, "black-cat", "까망이"},
};

struct SizeRow {
    DriftCatSize size;
    std::string_view raw;
    std::string_view label;
    double pixel;
};
constexpr SizeRow sizeRows[] = {
    {DriftCatSize::small, "small", "작게", 1.5},
    {DriftCatSize::normal, "normal", "보통", 2},
    {DriftCatSize::large, "large", "크게", 3},
    {DriftCatSize::huge, "huge", "아주 크게", 4},
};

const CoatRow& row(DriftCoat coat) {
    return *std::find_if(std::begin(coatRows), std::end(coatRows), [&](const auto& r) { return r.coat == coat; });
}
const SizeRow& row(DriftCatSize size) {
    return *std::find_if(std::begin(sizeRows), std::end(sizeRows), [&](const auto& r) { return r.size == size; });
}

// The stored value when it is an array made only of texts.
std::optional<std::vector<std::string>> strings(const platform::SettingsStore& store, std::string_view key) {
    const auto value = store.value(key);
    const auto* array = value ? value->get<platform::SettingsValue::Array>() : nullptr;
    if (!array) return std::nullopt;
    std::vector<std::string> result;
    for (const auto& element : *array) {
        const auto* text = element.get<std::string>();
        if (!text) return std::nullopt;
        result.push_back(*text);
    }
    return result;
}

template <class T>
std::optional<T> decoded(const platform::SettingsStore& store, std::string_view key) {
    const auto data = store.data(key);
    if (!data) return std::nullopt;
    try {
        return tessel::jsondepth::parseOrThrow(*data).get<T>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::vector<std::uint8_t> bytes(const nlohmann::json& json) {
    const auto text = json.dump();
    return {text.begin(), text.end()};
}

}  // namespace

std::string_view rawValue(DriftCoat coat) { return row(coat).raw; }

std::optional<DriftCoat> driftCoatNamed(std::string_view raw) {
    for (const auto& r : coatRows) {
        if (r.raw == raw) return r.coat;
    }
    return std::nullopt;
}

std::string labelWord(DriftCoat coat) { return tessel::L(row(coat).label); }

std::string_view rawValue(DriftCatSize size) { return row(size).raw; }

std::optional<DriftCatSize> driftCatSizeNamed(std::string_view raw) {
    for (const auto& r : sizeRows) {
        if (r.raw == raw) return r.size;
    }
    return std::nullopt;
}

std::string labelWord(DriftCatSize size) { return tessel::L(row(size).label); }

double pixelSize(DriftCatSize size) { return row(size).pixel; }

DriftSettings DriftSettings::read(const platform::SettingsStore& store) {
    using K = Keys;
    DriftSettings s;
    s.on = store.boolean(K::on).value_or(false);
    s.withTimer = store.boolean(K::withTimer).value_or(false);
    s.hoursOn = store.boolean(K::hoursOn).value_or(true);
    s.hours = decoded<DriftHours>(store, K::hours).value_or(DriftHours{});
    s.tabs = store.boolean(K::tabs).value_or(false);
    s.deniedBrowsers = strings(store, K::deniedBrowsers).value_or(std::vector<std::string>{});
    const auto needed = store.integer(K::needed).value_or(2);
    s.needed = static_cast<int>(std::clamp<std::int64_t>(needed, neededMin, neededMax));
    s.profile = store.string(K::profile).value_or("");
    s.lists = decoded<DriftLists>(store, K::lists).value_or(DriftLists{});
    s.useAI = store.boolean(K::useAI).value_or(false);
    s.cat = store.boolean(K::cat).value_or(false);
    s.coat = driftCoatNamed(store.string(K::coat).value_or("")).value_or(DriftCoat::mackerel);
    s.catSize = driftCatSizeNamed(store.string(K::catSize).value_or("")).value_or(DriftCatSize::normal);
    s.catPlays = store.boolean(K::catPlays).value_or(true);
    s.paw = store.boolean(K::paw).value_or(false);
    const double pawSeconds = store.number(K::pawSeconds).value_or(3.0);
    s.pawSeconds = std::isnan(pawSeconds) ? 3.0 : std::clamp(pawSeconds, pawSecondsMin, pawSecondsMax);
    s.protectedApps = strings(store, K::protectedApps).value_or(std::vector<std::string>{});
    s.dayOn = store.boolean(K::dayOn).value_or(false);
    const auto keep = store.integer(K::dayKeep);
    s.dayKeep = keep && (*keep == 7 || *keep == 30) ? static_cast<int>(*keep) : 7;
    s.videoDrift = store.boolean(K::videoDrift).value_or(true);
    s.dayRing = store.boolean(K::dayRing).value_or(false);
    s.memo = store.string(K::memo).value_or("");
    s.dayAI = store.boolean(K::dayAI).value_or(false);
    s.dayAIFor = store.string(K::dayAIFor).value_or("");
    return s;
}

std::vector<std::uint8_t> storedHours(const DriftHours& hours) { return bytes(hours); }

std::vector<std::uint8_t> storedLists(const DriftLists& lists) { return bytes(lists); }

}  // namespace kettlemoor
