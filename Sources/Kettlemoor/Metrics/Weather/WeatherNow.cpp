/*
 * Reads a forecast document into the weather of one moment and puts it into sentences.
 * WeatherNow::parse first turns the JSON into entries, where a broken structure rejects the whole
 * document, then pairs them with their times, picks the entry in force now and has day() sum up
 * today and tomorrow. Without a temperature now or a summary of today there is no result, while a
 * missing tomorrow is only left out. WeatherNow::answer works on the stored values alone and never
 * goes back to the document.
 */
#include "Kettlemoor/Metrics/Weather/WeatherNow.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Metrics/Weather/WeatherCalendar.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Json = nlohmann::json;

// The document as read. Reading throws Unreadable for a missing required key or a value of the
// wrong type; a JSON null counts as absent for an optional key.
struct Unreadable {};

// One of the periods that follow an entry's time. Either field may be missing without making the
// span itself absent, a difference that day() relies on when it chooses between spans.
struct Span {
    std::optional<std::string> symbol;  // present exactly when the span has a summary
    std::optional<double> precipitation;
};

// The time stays text here. It is read later in WeatherNow::parse, where a malformed time drops
// just its own entry and not the document.
struct Entry {
    std::string time;
    std::optional<double> airTemperature;
    std::optional<double> windSpeed;
    std::optional<Span> next1, next6, next12;
};

// A null fails here as any other wrong type does. The result refers into the object passed in, so
// the document has to outlive it.
const Json& required(const Json& object, const char* key, Json::value_t type) {
    const auto found = object.find(key);
    if (found == object.end() || found->type() != type) throw Unreadable{};
    return *found;
}

const Json* optionalObject(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    if (!found->is_object()) throw Unreadable{};
    return &*found;
}

std::optional<double> optionalNumber(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_number()) throw Unreadable{};
    return found->get<double>();
}

std::optional<Span> span(const Json& data, const char* key) {
    const Json* object = optionalObject(data, key);
    if (!object) return std::nullopt;
    Span result;
    // A missing summary leaves the symbol unset, but a summary without a string "symbol_code"
    // makes the whole document unreadable.
    if (const Json* summary = optionalObject(*object, "summary"))
        result.symbol = required(*summary, "symbol_code", Json::value_t::string).get<std::string>();
    if (const Json* details = optionalObject(*object, "details"))
        result.precipitation = optionalNumber(*details, "precipitation_amount");
    return result;
}

std::vector<Entry> timeseries(std::string_view bytes) {
    const Json document = tessel::jsondepth::parse(bytes).value;
    if (document.is_discarded() || !document.is_object()) throw Unreadable{};
    const Json& properties = required(document, "properties", Json::value_t::object);
    const Json& series = required(properties, "timeseries", Json::value_t::array);
    std::vector<Entry> entries;
    for (const Json& item : series) {
        if (!item.is_object()) throw Unreadable{};
        Entry entry;
        entry.time = required(item, "time", Json::value_t::string).get<std::string>();
        const Json& data = required(item, "data", Json::value_t::object);
        const Json& instant = required(data, "instant", Json::value_t::object);
        const Json& details = required(instant, "details", Json::value_t::object);
        entry.airTemperature = optionalNumber(details, "air_temperature");
        entry.windSpeed = optionalNumber(details, "wind_speed");
        entry.next1 = span(data, "next_1_hours");
        entry.next6 = span(data, "next_6_hours");
        entry.next12 = span(data, "next_12_hours");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Rounded half away from zero; none beyond what a signed 64-bit number holds.
std::optional<std::int64_t> wholeDegrees(double celsius) {
    const double rounded = std::round(celsius);
    // The limit lies just under 2^63, about 9.22e18, because converting a larger double to the
    // integer is undefined. Written as a negation, the test also turns away NaN. A value of -2.5
    // passes and becomes -3.
    if (!(rounded >= -9.2e18 && rounded <= 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// The pointer refers into the entries vector of WeatherNow::parse, which must not grow or shrink
// while these are in use.
struct Timed {
    double time;
    const Entry* entry;
};

// Sums up the calendar day that lies offset days after now in the city's zone. Highs and lows come
// from the rounded temperatures of its entries; wet and snowy come from symbols and precipitation
// amounts, and once set they stay set. The result is none when no entry of that day has a
// temperature.
std::optional<WeatherDay> day(int offset, const std::vector<Timed>& series, const WeatherCalendar& calendar,
                              double now) {
    const auto target = calendar.addingDays(now, offset);
    if (!target) return std::nullopt;
    std::optional<std::int64_t> high, low;
    WeatherDay result;
    for (const auto& [time, entry] : series) {
        // An entry up to one hour old still counts, which keeps the current hour in today's
        // figures: at 10:40 the 10:00 entry is in and the 09:00 entry is out.
        if (time < now - 3600 || !calendar.sameDay(time, *target)) continue;
        if (entry->airTemperature) {
            const auto degrees = wholeDegrees(*entry->airTemperature);
            // A temperature too large to hold discards the whole day, not just this entry.
            if (!degrees) return std::nullopt;
            high = high ? std::max(*high, *degrees) : *degrees;
            low = low ? std::min(*low, *degrees) : *degrees;
        }
        // The six-hour span stands in only when there is no one-hour span at all; a one-hour span
        // without a symbol is still the one used.
        const auto& span = entry->next1 ? entry->next1 : entry->next6;
        if (!span) continue;
        const std::optional<WeatherKind> kind =
            span->symbol ? std::optional(kindFromSymbol(*span->symbol).kind) : std::nullopt;
        // The one-hour amount decides whenever it exists: 0.4 there means no hint even if the
        // six-hour amount is 3. Without it the six-hour amount is asked, with the higher threshold
        // of 1.5.
        const bool hint = entry->next1 && entry->next1->precipitation
                              ? *entry->next1->precipitation >= 0.5
                              : entry->next6 && entry->next6->precipitation && *entry->next6->precipitation >= 1.5;
        // Rain and thunder mean wet and snow means snowy whatever the amount. For other kinds, or
        // no symbol, the amount alone can make the day wet.
        if (!kind) {
            result.wet = result.wet || hint;
        } else if (*kind == WeatherKind::rain || *kind == WeatherKind::thunder) {
            result.wet = true;
        } else if (*kind == WeatherKind::snow) {
            result.snowy = true;
        } else {
            result.wet = result.wet || hint;
        }
    }
    // The low is set together with the high, so testing one covers both.
    if (!high) return std::nullopt;
    result.high = *high;
    result.low = *low;
    return result;
}

}  // namespace

std::optional<WeatherNow> WeatherNow::parse(std::string_view bytes, const WeatherCity& city, double now) {
    std::vector<Entry> entries;
    try {
        entries = timeseries(bytes);
    } catch (const Unreadable&) {
        return std::nullopt;
    }
    const WeatherCalendar calendar(city.timeZone);
    // The series points into entries, which is left unchanged from here on.
    std::vector<Timed> series;
    for (const auto& entry : entries) {
        if (const auto time = internetTime(entry.time)) series.push_back({*time, &entry});
    }
    // An empty series fails this test too, which is what makes the call to front() below valid.
    const bool fresh = std::any_of(series.begin(), series.end(), [&](const Timed& t) { return t.time >= now - 3600; });
    if (!fresh) return std::nullopt;

    // The last listed entry that has begun wins; for a series in time order that is the latest
    // one. With entries at 09:00, 10:00 and 11:00 and now at 10:40, it is the 10:00 entry. If none
    // has begun, the first stands in.
    const Entry* current = series.front().entry;
    for (const auto& t : series) {
        if (t.time <= now) current = t.entry;
    }
    if (!current->airTemperature) return std::nullopt;
    const auto temperature = wholeDegrees(*current->airTemperature);
    if (!temperature) return std::nullopt;

    // The shortest span that has a symbol is used. If none has one, this default reads as clear
    // and as day, so night is then false and not unset.
    std::string symbol = "clearsky_day";
    for (const auto* s : {&current->next1, &current->next6, &current->next12}) {
        if (*s && (*s)->symbol) {
            symbol = *(*s)->symbol;
            break;
        }
    }
    const SymbolKind reading = kindFromSymbol(symbol);

    const auto today = day(0, series, calendar, now);
    if (!today) return std::nullopt;
    return WeatherNow{
        .city = city.name,
        .kind = reading.kind,
        .night = reading.night,
        .temperature = *temperature,
        .wind = current->windSpeed.value_or(0),
        .today = *today,
        .tomorrow = day(1, series, calendar, now),
    };
}

std::optional<std::string> WeatherNow::answer(bool polite, int dayOffset) const {
    using tessel::L;
    if (dayOffset == 0) {
        const auto [casual, politePhrase] = phrase(kind);
        std::string sentence = polite ? L("지금 %@ 날씨는 %lld도이고 %@. 오늘 최고 %lld도, 최저 %lld도예요.", city,
                                          temperature, politePhrase, today.high, today.low)
                                      : L("지금 %@ 날씨는 %lld도이고 %@. 오늘 최고 %lld도, 최저 %lld도야.", city,
                                          temperature, casual, today.high, today.low);
        // The umbrella advice is for rain still to come, so it is left out when the current kind
        // is already rain or thunder.
        if (today.wet && kind != WeatherKind::rain && kind != WeatherKind::thunder)
            sentence += " " + (polite ? L("이따 비 소식이 있으니 우산 챙기세요.") : L("이따 비 소식이 있으니 우산 챙겨."));
        return sentence;
    }
    if (dayOffset == 1) {
        if (!tomorrow) return std::nullopt;
        const std::string sentence = polite
                                         ? L("내일 %@ 날씨는 최고 %lld도, 최저 %lld도예요.", city, tomorrow->high, tomorrow->low)
                                         : L("내일 %@ 날씨는 최고 %lld도, 최저 %lld도야.", city, tomorrow->high, tomorrow->low);
        std::string clause;
        // On a day that is both wet and snowy only the rain is mentioned.
        if (tomorrow->wet)
            clause = polite ? L("비 소식이 있어요.") : L("비 소식이 있어.");
        else if (tomorrow->snowy)
            clause = polite ? L("눈 소식이 있어요.") : L("눈 소식이 있어.");
        else
            clause = polite ? L("비 소식은 없어요.") : L("비 소식은 없어.");
        return sentence + " " + clause;
    }
    return std::nullopt;
}

}  // namespace kettlemoor
