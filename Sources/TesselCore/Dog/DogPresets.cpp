/*
 * Supplies the default dog and the list of built-in breeds, both as constants built on first use
 * and kept until the program ends. presets() fills its list through makePresets(), which takes the
 * default dog as its first entry and builds the others with breed(). Names pass through L during
 * that first build, so the stored text stays as it was then.
 */
#include "TesselCore/Dog/DogPresets.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace tessel {

const DogProfile& DogProfile::defaultDog() {
    // A function-local static is initialised once even when several threads make the first call,
    // so the returned reference can be kept. The values are positional: name, ears, tail, snout,
    // build, fluffy, pattern, then base, second and nose colour.
    static const DogProfile dog{L("마를로"),
                                EarStyle::floppy,
                                TailStyle::fluffy,
                                SnoutStyle::short_,
                                BodyBuild::small,
                                true,
                                CoatPattern::whiteChest,
                                RGBColor::fromHex("#D8B290"),
                                RGBColor::fromHex("#F5EDE6"),
                                RGBColor::fromHex("#3B2C26")};
    return dog;
}

namespace {

using enum EarStyle;
using enum CoatPattern;
using Tail = TailStyle;
using Snout = SnoutStyle;
using Build = BodyBuild;

// Builds one list entry from plain literals. Ears and pattern can be written bare at the call,
// while tail, snout and build need their alias because names such as long_ and short_ occur in
// more than one enum. A colour text that cannot be read turns into mid grey instead of failing.
DogPreset breed(std::string id, std::string_view koreanName, EarStyle ears, TailStyle tail, SnoutStyle snout,
                BodyBuild build, bool fluffy, CoatPattern pattern, std::string_view base, std::string_view second,
                std::string_view nose) {
    std::string name = L(koreanName);
    // The name is copied here, not moved, because the preset's own name field still needs it in
    // the return below.
    DogProfile profile{name,   ears,    tail, snout, build, fluffy, pattern, RGBColor::fromHex(base),
                       RGBColor::fromHex(second), RGBColor::fromHex(nose)};
    return {std::move(id), std::move(name), std::move(profile)};
}

// Each id is unique and is not passed through L, so it stays the same whatever the display name
// becomes. For a solid coat covers() is false in every zone, so the second colour of such an entry
// does not show in the cells DogPalette colours.
std::vector<DogPreset> makePresets() {
    // Copying the shared default keeps the first entry equal to defaultDog() when that profile is
    // edited.
    const DogProfile& marlo = DogProfile::defaultDog();
    return {
        {"marlo", marlo.name, marlo},
        breed("golden", "골든 리트리버", floppy, Tail::fluffy, Snout::medium, Build::large, true, solid, "#D69A52", "#EFD3A0", "#2B1E18"),
        breed("shiba", "시바견", pointy, Tail::curly, Snout::medium, Build::small, false, whiteChest, "#D8843F", "#F6E6CC", "#1E1A18"),
        breed("husky", "시베리안 허스키", pointy, Tail::fluffy, Snout::medium, Build::large, false, mask, "#5F6873", "#F4F4F2", "#1C1C1E"),
        breed("labrador", "래브라도 리트리버", floppy, Tail::straight, Snout::medium, Build::large, false, solid, "#E8C98F", "#F3E2BD", "#3A2A22"),
        breed("poodle", "푸들", floppy, Tail::fluffy, Snout::long_, Build::large, true, solid, "#2A2A2E", "#4A4A50", "#111113"),
        breed("toy-poodle", "토이 푸들", floppy, Tail::fluffy, Snout::medium, Build::small, true, solid, "#A9582B", "#C9804E", "#2A1A14"),
        breed("maltipoo", "말티푸", floppy, Tail::fluffy, Snout::short_, Build::small, true, solid, "#F1DEC4", "#FBF3E8", "#2B2220"),
        breed("beagle", "비글", long_, Tail::straight, Snout::medium, Build::medium, false, saddle, "#C98642", "#2B2522", "#1E1A18"),
        breed("dachshund", "닥스훈트", long_, Tail::straight, Snout::long_, Build::long_, false, solid, "#A4532A", "#7A3A1C", "#1E1614"),
        breed("bulldog", "불독", folded, Tail::short_, Snout::short_, Build::small, false, whiteChest, "#C98D5A", "#F6F1EA", "#231C1A"),
        breed("border-collie", "보더콜리", folded, Tail::fluffy, Snout::medium, Build::medium, true, whiteChest, "#232327", "#F4F4F1", "#141416"),
        breed("chihuahua", "치와와", pointy, Tail::curly, Snout::short_, Build::small, false, solid, "#D9A15F", "#F0D2A4", "#2A1E1A"),
        breed("pomeranian", "포메라니안", pointy, Tail::fluffy, Snout::short_, Build::small, true, solid, "#EC9A3E", "#F7C98A", "#221A18"),
        breed("corgi", "웰시코기", pointy, Tail::short_, Snout::medium, Build::long_, false, whiteChest, "#DA8A3C", "#FAF6F0", "#1E1A18"),
        breed("shepherd", "저먼 셰퍼드", pointy, Tail::straight, Snout::long_, Build::large, false, saddle, "#C98A4B", "#27221F", "#161413"),
        breed("doberman", "도베르만", pointy, Tail::short_, Snout::long_, Build::large, false, mask, "#211E1E", "#B3652F", "#141212"),
        breed("jack-russell", "잭 러셀 테리어", folded, Tail::short_, Snout::medium, Build::small, false, spots, "#F6F3EE", "#B7722F", "#1E1A18"),
        breed("maltese", "말티즈", long_, Tail::fluffy, Snout::short_, Build::small, true, solid, "#FAF8F3", "#FFFFFF", "#1C1A1A"),
        breed("bichon", "비숑 프리제", floppy, Tail::fluffy, Snout::short_, Build::small, true, solid, "#FFFFFF", "#F4F1EA", "#161414"),
        breed("samoyed", "사모예드", pointy, Tail::fluffy, Snout::medium, Build::large, true, solid, "#FBFAF6", "#FFFFFF", "#1A1818"),
        breed("jindo", "진돗개", pointy, Tail::curly, Snout::medium, Build::medium, false, solid, "#F0E6D2", "#FBF7EE", "#2A2220"),
        breed("french-bulldog", "프렌치 불독", pointy, Tail::short_, Snout::short_, Build::small, false, mask, "#D6B386", "#2E2723", "#1A1614"),
    };
}

}  // namespace

const std::vector<DogPreset>& DogProfile::presets() {
    // Building this list calls defaultDog(), which must not call presets() in turn: re-entering a
    // static's initialisation is undefined.
    static const std::vector<DogPreset> list = makePresets();
    return list;
}

}  // namespace tessel
