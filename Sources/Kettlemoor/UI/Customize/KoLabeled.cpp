/*
 * Gives the cases of the dog's shape enums their Korean texts, each passed through L. There is one
 * overload per enum, so CustomizeView::menu gets the right text from the type of its field alone.
 */
#include "Kettlemoor/UI/Customize/KoLabeled.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

// This switch and those below have no default, so a compiler that checks enum switches can point
// at a newly added case.
std::string koLabel(tessel::EarStyle ears) {
    switch (ears) {
        case tessel::EarStyle::pointy: return L("쫑긋 귀");
        case tessel::EarStyle::floppy: return L("늘어진 귀");
        case tessel::EarStyle::folded: return L("접힌 귀");
        // long and short are C++ keywords, hence the underscore after such case names.
        case tessel::EarStyle::long_: return L("긴 귀");
    }
    // Reached only by a value outside the listed cases, which then gets an empty label.
    return {};
}

std::string koLabel(tessel::TailStyle tail) {
    switch (tail) {
        case tessel::TailStyle::curly: return L("말린 꼬리");
        case tessel::TailStyle::straight: return L("곧은 꼬리");
        case tessel::TailStyle::short_: return L("짧은 꼬리");
        case tessel::TailStyle::fluffy: return L("복슬 꼬리");
    }
    return {};
}

std::string koLabel(tessel::SnoutStyle snout) {
    switch (snout) {
        case tessel::SnoutStyle::short_: return L("짧게");
        case tessel::SnoutStyle::medium: return L("보통");
        case tessel::SnoutStyle::long_: return L("길게");
    }
    return {};
}

std::string koLabel(tessel::BodyBuild build) {
    switch (build) {
        case tessel::BodyBuild::small: return L("작은 체구");
        case tessel::BodyBuild::medium: return L("보통 체구");
        case tessel::BodyBuild::large: return L("큰 체구");
        case tessel::BodyBuild::long_: return L("허리 긴 체형");
    }
    return {};
}

std::string koLabel(tessel::CoatPattern pattern) {
    switch (pattern) {
        case tessel::CoatPattern::solid: return L("단색");
        case tessel::CoatPattern::mask: return L("얼굴 마스크");
        case tessel::CoatPattern::saddle: return L("등 안장 무늬");
        case tessel::CoatPattern::whiteChest: return L("흰 가슴");
        case tessel::CoatPattern::socks: return L("흰 양말");
        case tessel::CoatPattern::spots: return L("점박이");
    }
    return {};
}

}  // namespace kettlemoor
