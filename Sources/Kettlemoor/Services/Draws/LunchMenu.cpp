/*
 * Holds the built-in menus and ties each kind to its raw text, its label and its list. Names stay
 * Korean in the data and are translated only for display, which lets a stored or received menu be
 * recognised whatever language the user reads.
 */
#include "Kettlemoor/Services/Draws/LunchMenu.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

// Each text is at once the name kept in a pick, the key for its translation and what shownName()
// compares with. After a rewording, picks stored under the old name match neither the pool nor the
// translation.
constexpr std::string_view kKorean[] = {"김치찌개", "된장찌개", "제육볶음", "비빔밥", "순두부찌개", "갈비탕", "냉면", "불고기 백반"};
constexpr std::string_view kChinese[] = {"짜장면", "짬뽕", "볶음밥", "탕수육", "마라탕", "마파두부 덮밥"};
constexpr std::string_view kJapanese[] = {"돈가스", "초밥", "라멘", "우동", "규동", "회덮밥"};
constexpr std::string_view kWestern[] = {"파스타", "햄버거", "샌드위치", "피자", "리조또", "샐러드"};
constexpr std::string_view kSnack[] = {"떡볶이", "김밥", "라볶이", "쫄면", "만두", "순대"};

}  // namespace

// Independent of the user's language, unlike label(). The views point at literals and stay valid
// for the whole run.
std::string_view rawValue(LunchCategory category) {
    switch (category) {
        case LunchCategory::korean: return "korean";
        case LunchCategory::chinese: return "chinese";
        case LunchCategory::japanese: return "japanese";
        case LunchCategory::western: return "western";
        case LunchCategory::snack: return "snack";
        case LunchCategory::mine: return "mine";
    }
    // Reached only by a value outside the enumeration. Having no default label lets the compiler
    // warn when a new case is not handled.
    return "mine";
}

std::string label(LunchCategory category) {
    switch (category) {
        case LunchCategory::korean: return tessel::L("한식");
        case LunchCategory::chinese: return tessel::L("중식");
        case LunchCategory::japanese: return tessel::L("일식");
        case LunchCategory::western: return tessel::L("양식");
        case LunchCategory::snack: return tessel::L("분식");
        case LunchCategory::mine: return tessel::L("내 메뉴");
    }
    return {};
}

// The spans view constant arrays that live as long as the program, so callers may keep them.
std::span<const std::string_view> LunchMenu::catalogue(LunchCategory category) {
    switch (category) {
        case LunchCategory::korean: return kKorean;
        case LunchCategory::chinese: return kChinese;
        case LunchCategory::japanese: return kJapanese;
        case LunchCategory::western: return kWestern;
        case LunchCategory::snack: return kSnack;
        // An empty span lets loops over a kind's menus run zero times without a special case for
        // `mine`.
        case LunchCategory::mine: return {};
    }
    return {};
}

// Searches the kinds for an exact match, so "김밥" is found under snack and translated. The category
// is not considered: an own menu with a built-in name is translated too.
std::string LunchMenu::shownName(std::string_view name) {
    for (const LunchCategory category : tessel::EnumCases<LunchCategory>::values) {
        for (const std::string_view builtIn : catalogue(category))
            if (builtIn == name) return tessel::L(builtIn);
    }
    return std::string(name);
}

void to_json(nlohmann::json& json, const LunchMenu& menu) {
    json = {{"name", menu.name}, {"category", menu.category}};
}

void from_json(const nlohmann::json& json, LunchMenu& menu) {
    // at() throws when a key is missing, so a menu without a name or category is refused, not
    // filled with defaults. The name is already overwritten if the category then fails.
    json.at("name").get_to(menu.name);
    json.at("category").get_to(menu.category);
}

}  // namespace kettlemoor
