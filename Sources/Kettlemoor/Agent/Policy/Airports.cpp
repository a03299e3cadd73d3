/*
 * Answers questions about airport codes from one fixed table, searched from the start on each
 * call. known compares the code as given, while name and domestic raise it to capitals first, so
 * "icn" has a name but is not known. Whether an airport is domestic is not stored with it but
 * follows from its place in the table. normalize does not touch the table; it only prepares text
 * for comparison.
 */
#include "Kettlemoor/Agent/Policy/Airports.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"

namespace kettlemoor::Airports {
namespace {

using Row = std::pair<std::string_view, std::string_view>;

// Must equal the number of Korean rows at the head of the table; adding one there means raising
// this too.
constexpr std::size_t domesticCount = 15;

// The size must match the rows: more rows do not compile, while fewer leave entries with an empty
// code at the end, which known would then find for an empty string.
constexpr std::array<Row, 114> rows{{
    // Korea
    {"ICN", "인천"}, {"GMP", "김포"}, {"CJU", "제주"}, {"PUS", "부산 김해"}, {"TAE", "대구"}, {"CJJ", "청주"}, {"KWJ", "광주"},
    {"RSU", "여수"}, {"YNY", "양양"}, {"USN", "울산"}, {"MWX", "무안"}, {"KPO", "포항경주"}, {"HIN", "사천"}, {"KUV", "군산"},
    {"WJU", "원주"},
    // Abroad
    {"NRT", "도쿄 나리타"}, {"HND", "도쿄 하네다"}, {"KIX", "오사카 간사이"}, {"ITM", "오사카 이타미"}, {"FUK", "후쿠오카"},
    {"CTS", "삿포로 신치토세"}, {"OKA", "오키나와 나하"}, {"NGO", "나고야 주부"}, {"KOJ", "가고시마"}, {"KMJ", "구마모토"}, {"OIT", "오이타"},
    {"HIJ", "히로시마"}, {"TAK", "다카마쓰"}, {"MYJ", "마쓰야마"}, {"KMQ", "고마쓰"}, {"FSZ", "시즈오카"}, {"SDJ", "센다이"},
    {"OKJ", "오카야마"}, {"YGJ", "요나고"}, {"NGS", "나가사키"}, {"PEK", "베이징 서우두"}, {"PKX", "베이징 다싱"}, {"PVG", "상하이 푸둥"},
    {"SHA", "상하이 훙차오"}, {"TAO", "칭다오"}, {"CAN", "광저우"}, {"SZX", "선전"}, {"DLC", "다롄"}, {"SHE", "선양"}, {"YNJ", "옌지"},
    {"HRB", "하얼빈"}, {"HKG", "홍콩"}, {"MFM", "마카오"}, {"TPE", "타이베이 타오위안"}, {"TSA", "타이베이 쑹산"}, {"KHH", "가오슝"},
    {"ULN", "울란바토르"}, {"BKK", "방콕 수완나품"}, {"DMK", "방콕 돈므앙"}, {"HKT", "푸껫"}, {"CNX", "치앙마이"}, {"DAD", "다낭"},
    {"HAN", "하노이"}, {"SGN", "호찌민"}, {"CXR", "나트랑 깜라인"}, {"PQC", "푸꾸옥"}, {"CEB", "세부"}, {"MNL", "마닐라"},
    {"CRK", "클라크"}, {"KLO", "칼리보"}, {"SIN", "싱가포르"}, {"KUL", "쿠알라룸푸르"}, {"BKI", "코타키나발루"}, {"DPS", "발리 덴파사르"},
    {"CGK", "자카르타"}, {"VTE", "비엔티안"}, {"PNH", "프놈펜"}, {"GUM", "괌"}, {"SPN", "사이판"}, {"HNL", "하와이 호놀룰루"},
    {"SYD", "시드니"}, {"MEL", "멜버른"}, {"BNE", "브리즈번"}, {"AKL", "오클랜드"}, {"JFK", "뉴욕 JFK"}, {"EWR", "뉴욕 뉴어크"},
    {"LAX", "로스앤젤레스"}, {"SFO", "샌프란시스코"}, {"SEA", "시애틀"}, {"LAS", "라스베이거스"}, {"ORD", "시카고"}, {"ATL", "애틀랜타"},
    {"IAD", "워싱턴 덜레스"}, {"BOS", "보스턴"}, {"DFW", "댈러스"}, {"YVR", "밴쿠버"}, {"YYZ", "토론토"}, {"CDG", "파리 샤를드골"},
    {"LHR", "런던 히스로"}, {"FRA", "프랑크푸르트"}, {"MUC", "뮌헨"}, {"FCO", "로마"}, {"MXP", "밀라노"}, {"BCN", "바르셀로나"},
    {"MAD", "마드리드"}, {"AMS", "암스테르담"}, {"ZRH", "취리히"}, {"VIE", "빈"}, {"PRG", "프라하"}, {"BUD", "부다페스트"},
    {"LIS", "리스본"}, {"HEL", "헬싱키"}, {"IST", "이스탄불"}, {"DXB", "두바이"}, {"DOH", "도하"}, {"AUH", "아부다비"}, {"DEL", "델리"},
    {"ALA", "알마티"}, {"TAS", "타슈켄트"},
}};

// The pointer leads into the constant table, so it stays valid and its position can be compared;
// null means no such code.
const Row* row(std::string_view code) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const Row& each) { return each.first == code; });
    return found == rows.end() ? nullptr : &*found;
}

std::string upper(std::string_view code) {
    std::string text(code);
    // Changes only ASCII letters and depends on no locale, so other bytes stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

bool known(std::string_view code) { return row(code) != nullptr; }

std::optional<std::string> name(std::string_view code) {
    const Row* found = row(upper(code));
    if (!found) return std::nullopt;
    return std::string(found->second);
}

bool domestic(std::string_view code) {
    const Row* found = row(upper(code));
    // Compares positions: CJU at index 2 lies before 15 and is domestic, NRT at index 15 is the
    // first that is not. The null test comes first, so an unknown code gives false.
    return found && found < rows.data() + domesticCount;
}

// "뉴욕 JFK" becomes "뉴욕jfk", so spacing and letter case no longer matter; both sides of a
// comparison have to go through this.
std::string normalize(std::string_view text) { return textmatch::compact(textmatch::lower(text)); }

}  // namespace kettlemoor::Airports
