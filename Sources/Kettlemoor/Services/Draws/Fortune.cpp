/*
 * Turns the day's text into a hash, and the hash into positions in fixed tables, so machines with
 * the same day and draw arrive at the same reading without exchanging it. The settings hold only
 * whether the day's redraw is used; the reading itself is worked out afresh each time. Translation
 * happens after a position is chosen, so language never affects the pick.
 */
#include "Kettlemoor/Services/Draws/Fortune.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::Fortune {
namespace {

// The Korean texts are the localisation keys. The pick rule chooses by position, so these lists
// are a format shared with friends' machines: never reorder them.
constexpr std::array<std::string_view, 15> kHeadlines{
    "오늘은 메일 답장이 술술 써지는 날이에요.",
    "회의가 예정보다 5분 일찍 끝날 기운이 보여요.",
    "커피가 유난히 맛있게 내려지는 하루예요.",
    "오늘 한 일은 내일의 내가 고마워할 거예요.",
    "퇴근 시간이 평소보다 가깝게 느껴지는 날이에요.",
    "미뤄 둔 일 하나가 생각보다 금방 끝나요.",
    "엘리베이터 운이 좋아요. 기다리면 바로 와요.",
    "작은 칭찬 하나가 하루를 데워 줄 거예요.",
    "키보드가 손에 착 붙는 날이에요. 오타도 적어요.",
    "점심 메뉴 고민이 3초 만에 끝나는 날이에요.",
    "오늘의 나는 생각보다 일을 잘해요.",
    "할 일 목록에 체크 표시가 늘어나는 기운이 있어요.",
    "와이파이도 나도 오늘은 신호가 좋아요.",
    "느긋하게 시작해도 결국 다 해내는 날이에요.",
    "누군가 내 자리에 간식을 두고 갈지도 몰라요.",
};

// The length matters as much as the order, here and in the other tables: positions are taken
// modulo the size, so even an entry added at the end can change a day's pick.
constexpr std::array<std::string_view, 12> kWork{
    "첫 메일 하나만 보내면 나머지는 따라와요.",
    "회의록은 내가 쓰면 칭찬받아요.",
    "파일 이름을 잘 지어 두면 오후가 편해요.",
    "어려운 일은 오전에, 쉬운 일은 오후에.",
    "저장 버튼을 자주 누르면 행운이 따라요.",
    "오늘 고친 문제는 다시 안 나와요.",
    "질문 하나가 한 시간을 아껴 줘요.",
    "슬라이드 한 장을 덜면 발표가 가벼워져요.",
    "답장은 짧게, 인사는 다정하게.",
    "탭을 몇 개 닫으면 머리도 맑아져요.",
    "오늘 정한 마감은 여유 있게 지켜져요.",
    "미뤄 둔 그 일, 10분만 해 보면 반은 끝나요.",
};

constexpr std::array<std::string_view, 10> kMoney{
    "커피 쿠폰 도장이 하나 더 찍히는 날이에요.",
    "장바구니는 하루 묵히면 더 현명해져요.",
    "잊고 있던 포인트를 발견할 수 있어요.",
    "오늘의 지출은 나를 위한 작은 투자예요.",
    "무료 배송 기준을 딱 맞출 운이에요.",
    "주머니에서 반가운 동전이 나와요.",
    "구독 하나를 점검하면 지갑이 웃어요.",
    "할인 알림이 반가운 소식을 가져와요.",
    "오늘은 사는 것보다 아끼는 게 더 신나요.",
    "영수증을 챙기면 나중에 도움이 돼요.",
};

constexpr std::array<std::string_view, 10> kPeople{
    "먼저 건넨 인사가 좋은 대화로 이어져요.",
    "옆자리 동료와 웃을 일이 생겨요.",
    "오랜만에 연락 온 사람이 반가운 소식을 줘요.",
    "고맙다는 말 한마디가 두 배로 돌아와요.",
    "오늘은 들어 주는 쪽이 이기는 날이에요.",
    "이모티콘 하나로 분위기가 풀려요.",
    "점심을 같이 먹는 사람과 더 친해져요.",
    "부탁할 일이 있다면 오늘이 좋아요.",
    "칭찬은 구체적으로 하면 효과가 커요.",
    "단톡방에서 내 농담이 통해요.",
};

constexpr std::array<std::string_view, 10> kSnack{
    "오후 3시의 초콜릿 한 조각이 기운을 줘요.",
    "따뜻한 차 한 잔이 머리를 맑게 해요.",
    "바삭한 과자가 회의 뒤 피로를 씻어 줘요.",
    "오늘은 과일 간식이 행운을 불러요.",
    "편의점 신상 간식이 성공할 확률이 높아요.",
    "물을 한 잔 더 마시면 컨디션이 올라가요.",
    "달콤한 빵은 반만 먹고 반은 나눠 주세요.",
    "아이스보다 따뜻한 음료가 잘 맞아요.",
    "견과류 한 줌이 오후를 버티게 해 줘요.",
    "간식 서랍을 정리하면 숨은 보물이 나와요.",
};

constexpr std::array<std::string_view, 12> kItems{
    "노란 포스트잇", "파란 볼펜", "머그컵", "무선 이어폰", "핸드크림", "형광펜",
    "텀블러", "사원증 줄", "스테이플러", "작은 화분", "귤", "보조 배터리",
};

constexpr std::array<std::string_view, 10> kColors{
    "하늘색", "민트", "귤색", "연두", "라벤더", "크림색", "남색", "살구색", "버건디", "레몬색",
};

// The day and draw keys are read together: the count holds only for the stored day, so yesterday's
// redraw lapses at the change of day without a reset.
constexpr std::string_view kDayKey = "fortune.day";
constexpr std::string_view kDrawKey = "fortune.draw";
constexpr std::string_view kShownKey = "fortune.shown";

std::vector<std::string> localised(std::span<const std::string_view> table) {
    std::vector<std::string> texts;
    texts.reserve(table.size());
    for (const auto key : table) texts.push_back(tessel::L(key));
    return texts;
}

// The first output of a SplitMix64 generator whose state starts at seed + salt.
std::uint64_t mix(std::uint64_t seed, std::uint64_t salt) {
    // The sums and products are meant to wrap at 64 bits, which unsigned arithmetic guarantees on
    // every machine.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL + salt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Each draw steps a fixed, non-zero distance around the table, so the redraw never repeats the
// first reading's entry.
std::string pick(std::span<const std::string_view> table, std::uint64_t seed, std::uint64_t salt, std::uint64_t draw) {
    const std::uint64_t n = table.size();
    // The start uses `salt` and the step `salt + 1`, so each table needs two salts of its own.
    const std::uint64_t base = mix(seed, salt) % n;
    // The step lies between 1 and n - 1, which requires a table of at least two entries; one entry
    // would mean a modulo by zero. With n = 10, base 7 and step 4, draw 0 takes entry 7 and draw 1
    // takes entry (7 + 4) % 10 = 1.
    const std::uint64_t step = mix(seed, salt + 1) % (n - 1) + 1;
    return tessel::L(table[(base + step * draw) % n]);
}

}  // namespace

std::uint64_t fnv(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed;
        // otherwise the same text would hash differently between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ULL;
    }
    return hash;
}

FortuneReading reading(std::string_view day, int draw) {
    const std::uint64_t seed = fnv(day);
    // No caller passes a negative draw; one counts as the day's first.
    const int d = std::max(draw, 0);
    FortuneReading result;
    result.day = std::string(day);
    result.draw = d;
    // The salts go up in twos because pick() also uses the one after. The draw becomes unsigned in
    // the call, where a negative number would turn into a huge one; the clamp above rules that
    // out.
    result.headline = pick(kHeadlines, seed, 0, d);
    result.areas = {
        {tessel::L("업무"), pick(kWork, seed, 2, d)},
        {tessel::L("돈"), pick(kMoney, seed, 4, d)},
        {tessel::L("사람"), pick(kPeople, seed, 6, d)},
        {tessel::L("간식"), pick(kSnack, seed, 8, d)},
    };
    result.item = pick(kItems, seed, 10, d);
    result.color = pick(kColors, seed, 12, d);
    // Gives 3 to 5 stars. Salts from 100 up stay clear of the tables' 0 to 13. Unlike the picks,
    // the stars of a redraw may equal those of the first reading.
    result.stars = int(mix(seed, 100 + std::uint64_t(d)) % 3) + 3;
    return result;
}

FortuneReading today(double now, const platform::SettingsStore& store) {
    const std::string day = WorkHours::day(now);
    // A missing count is taken as 0, and any count above 0 gives draw 1, so there are only two
    // readings per day.
    const bool redrawn = store.string(kDayKey) == day && store.integer(kDrawKey).value_or(0) > 0;
    return reading(day, redrawn ? 1 : 0);
}

std::optional<FortuneReading> redraw(double now, platform::SettingsStore& store) {
    const FortuneReading current = today(now, store);
    // Leaves before the writes, so a second attempt on the same day changes nothing.
    if (current.draw >= 1) return std::nullopt;
    store.set(kDayKey, current.day);
    store.set(kDrawKey, std::int64_t(current.draw + 1));
    // Reads back through today(), so the result is what later calls on this day will return too.
    return today(now, store);
}

std::string line(const FortuneReading& reading) {
    return tessel::L(reading.draw == 0 ? "오늘의 운세" : "다시 뽑은 운세") + ": " + reading.headline;
}

// Needs a store in the teller, while shareNote may be empty.
void show(bool redraw, bool asked, double now, const Teller& teller) {
    FortuneReading fortune = today(now, *teller.store);
    if (redraw) {
        // A redraw already used shows the day's redrawn reading again, and the note is shared
        // again all the same.
        if (auto redrawn = Fortune::redraw(now, *teller.store)) fortune = std::move(*redrawn);
        if (teller.shareNote) teller.shareNote();
    }
    // Recorded for first readings and redraws alike, before the line is handed over, and whatever
    // say() does with it.
    teller.store->set(kShownKey, fortune.day);
    SpeechOptions options;
    options.repeats = true;
    options.seconds = 15;
    options.anchor = teller.anchor;
    options.asked = asked;
    // Copied rather than moved, since line() still reads `fortune` below.
    options.fortune = fortune;
    teller.bubbles.say(line(fortune), SpeechSource::system, std::move(options));
}

// Each call translates the table anew and keeps its order, so an index here matches the position
// pick() uses.
std::vector<std::string> headlines() { return localised(kHeadlines); }
std::vector<std::string> work() { return localised(kWork); }
std::vector<std::string> money() { return localised(kMoney); }
std::vector<std::string> people() { return localised(kPeople); }
std::vector<std::string> snack() { return localised(kSnack); }
std::vector<std::string> items() { return localised(kItems); }
std::vector<std::string> colors() { return localised(kColors); }

}  // namespace kettlemoor::Fortune
