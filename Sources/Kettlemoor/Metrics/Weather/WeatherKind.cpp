/*
 * Reads a forecast symbol code into a kind of weather and supplies the words for each kind. A code
 * is lowered and split at underscores; the first piece decides the kind and the second whether it
 * is night. The words come from one table indexed by the kind and, except for the raw value, pass
 * through tessel::L on each call.
 */
#include "Kettlemoor/Metrics/Weather/WeatherKind.hpp"

#include <cctype>
#include <vector>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

struct KindTexts {
    std::string_view raw;
    std::string_view title;
    std::string_view casual;
    std::string_view polite;
    std::string_view quips[2];
};

// In the order of WeatherKind.
constexpr KindTexts texts[] = {
    {"clear", "맑음", "맑아", "맑아요", {"햇살 냠냠, 기분 좋아요!", "오늘 산책 각이에요"}},
    {"partly", "구름 조금", "구름이 조금 있어", "구름이 조금 있어요", {"구름이 풍선 같아요", "해님이랑 숨바꼭질 중이에요"}},
    {"cloudy", "흐림", "흐려", "흐려요", {"구름 뒤에 해님 숨었어요", "포근한 회색 하늘이에요"}},
    {"fog", "안개", "안개가 꼈어", "안개가 꼈어요", {"어디 있어요? 손전등 켰어요", "뿌연 게 솜사탕 같아요"}},
    {"rain", "비", "비가 와", "비가 와요", {"우산 챙겼어요?", "찰박찰박 재밌어요"}},
    {"snow", "눈", "눈이 와", "눈이 와요", {"눈사람 만들고 싶어요", "발 시려요"}},
    {"thunder", "천둥 번개", "천둥 번개가 쳐", "천둥 번개가 쳐요", {"쾅! 무서워요\u2026", "꼭 안아 주세요"}},
};

// The index is not checked, so a kind added to the enum needs its row in the table at the same
// position.
const KindTexts& textsOf(WeatherKind kind) { return texts[static_cast<std::size_t>(kind)]; }

// Empty pieces are dropped: "Rain__Day_" gives "rain" and "day".
std::vector<std::string> lowerPieces(std::string_view symbol) {
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : symbol) {
        if (c == '_') {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is cleared before reuse.
            piece.clear();
        } else {
            piece.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

// The order decides mixed codes: "rainandthunder" holds both words and is thunder. "cloudy" is
// compared whole, since a search for it would also catch "partlycloudy". An empty or unknown base
// counts as clear.
WeatherKind kindOfBase(std::string_view base) {
    const auto has = [&](std::string_view word) { return base.find(word) != std::string_view::npos; };
    if (has("thunder")) return WeatherKind::thunder;
    if (has("snow") || has("sleet")) return WeatherKind::snow;
    if (has("rain")) return WeatherKind::rain;
    if (base == "fog") return WeatherKind::fog;
    if (base == "cloudy") return WeatherKind::cloudy;
    if (base.starts_with("partlycloudy") || base == "fair") return WeatherKind::partly;
    return WeatherKind::clear;
}

}  // namespace

std::string_view rawValue(WeatherKind kind) { return textsOf(kind).raw; }

SymbolKind kindFromSymbol(std::string_view symbol) {
    const auto pieces = lowerPieces(symbol);
    SymbolKind result;
    result.kind = kindOfBase(pieces.empty() ? std::string_view() : std::string_view(pieces.front()));
    // "partlycloudy_night" gives true, "clearsky_polartwilight" false, and plain "cloudy" leaves
    // night unset.
    if (pieces.size() >= 2) result.night = pieces[1] == "night";
    return result;
}

std::string title(WeatherKind kind) { return tessel::L(textsOf(kind).title); }

std::pair<std::string, std::string> phrase(WeatherKind kind) {
    return {tessel::L(textsOf(kind).casual), tessel::L(textsOf(kind).polite)};
}

std::array<std::string, 2> quips(WeatherKind kind) {
    const auto& t = textsOf(kind);
    return {tessel::L(t.quips[0]), tessel::L(t.quips[1])};
}

}  // namespace kettlemoor
