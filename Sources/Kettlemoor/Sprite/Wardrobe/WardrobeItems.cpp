/*
 * Holds the wardrobe's catalogue and the palette its art is drawn with. Both tables are built on
 * first use and then shared for the life of the process. Item art is rows of letters that ink
 * turns into colours when an item is drawn, while shirts carry a hex colour and no art. Lookups by
 * id point into the catalogue; lookups by slot return copies.
 */
#include <algorithm>

#include "Kettlemoor/Sprite/Wardrobe/Wardrobe.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// drawItem uses these words as keys into an outfit's nudges, so changing one would detach the
// offsets already stored under it.
std::string_view rawValue(Wardrobe::Slot slot) {
    switch (slot) {
        case Wardrobe::Slot::head: return "head";
        case Wardrobe::Slot::eyes: return "eyes";
        case Wardrobe::Slot::neck: return "neck";
        case Wardrobe::Slot::shirt: return "shirt";
    }
    // Reached only by a value outside the enum.
    return "head";
}

// Maps an art letter to its colour. Case matters: R and r are two different reds. A character
// without an entry stays clear, so a mistyped letter leaves a hole in the item.
const std::map<char, tessel::PixelColor>& Wardrobe::ink() {
    static const std::map<char, tessel::PixelColor> colors = [] {
        std::map<char, tessel::PixelColor> made;
        for (const auto& [letter, hex] : std::initializer_list<std::pair<char, const char*>>{
                 {'R', "#E2384D"}, {'r', "#A3243A"}, {'W', "#FFFFFF"}, {'K', "#2B2B2B"}, {'Y', "#F2C230"},
                 {'y', "#B88A00"}, {'P', "#FF7EA8"}, {'G', "#3EC48F"}, {'B', "#5AAEF5"}, {'b', "#2A72B0"},
                 {'L', "#9D86EE"}, {'c', "#CDEBFF"}, {'n', "#8A5A3B"}, {'g', "#2F7D5B"}}) {
            made[letter] = tessel::PixelColor::fromHex(hex);
        }
        return made;
    }();
    return colors;
}

// Ids are what outfits store, so renaming one makes drawItem find nothing for a hat, glasses or
// neckwear saved under the old id.
const std::vector<Wardrobe::Item>& Wardrobe::items() {
    static const std::vector<Item> catalogue = [] {
        // The names pass through L once, when the catalogue is built, and keep that text
        // afterwards. The pin counts the art rows above the anchor row: the crown has pin 3, so
        // its fourth and last row lies on the top row of the head.
        const auto wear = [](const char* id, Slot slot, std::string_view name, int pin, std::vector<std::string> art,
                             bool season = false) {
            return Item{id, slot, tessel::L(name), std::move(art), pin, std::nullopt, season};
        };
        const auto shirt = [](const char* id, std::string_view name, const char* hex, bool season = false) {
            return Item{id, Slot::shirt, tessel::L(name), {}, 0, hex, season};
        };
        // Rows of one item may differ in length, but drawItem centres by the longest, so shorter
        // rows are aligned to its left edge. The dots at the ends keep the shape in place.
        return std::vector<Item>{
            wear("beret", Slot::head, "베레모", 2, {"...r...", ".RRRRR.", "RRRRRRR"}),
            wear("cap", Slot::head, "야구모자", 2, {".BBBB...", "BBBBBB..", "BBBBBBbb"}),
            wear("crown", Slot::head, "왕관", 3, {"Y..Y..Y", "YY.Y.YY", "YYYRYYY", "yyyyyyy"}),
            wear("party", Slot::head, "고깔", 4, {"..W..", "..P..", ".PYP.", ".YPY.", "PPPPP"}),
            wear("beanie", Slot::head, "비니", 3, {"...W...", ".GGGGG.", "GGGGGGG", "WWWWWWW"}),
            wear("ribbon", Slot::head, "리본", 2, {"PP...PP", "PPPrPPP", "PP...PP"}),
            wear("flower", Slot::head, "꽃", 3, {".PP.", "PYYP", ".PP.", "..G."}),
            wear("round", Slot::eyes, "동그란 안경", 1, {"KKK.KKK", "KcKKKcK", "KKK.KKK"}),
            wear("sun", Slot::eyes, "선글라스", 0, {"KKKKKKK", ".KK.KK."}),
            wear("heart", Slot::eyes, "하트 안경", 1, {"R.R.R.R", "RRRKRRR", ".R...R."}),
            wear("scarf", Slot::neck, "목도리", 0, {"RRWRRWR", "RWRRWRR", "....RR.", "....R.."}),
            wear("bowtie", Slot::neck, "나비넥타이", 1, {"R...R", "RRrRR", "R...R"}),
            shirt("shirt-strawberry", "딸기", "#FF7EA8"),
            shirt("shirt-mint", "민트", "#3EC48F"),
            shirt("shirt-lavender", "라벤더", "#9D86EE"),
            shirt("shirt-lemon", "레몬", "#EDBE2B"),
            shirt("shirt-sky", "하늘", "#5AAEF5"),
            shirt("shirt-white", "흰", "#FFFFFF"),
            shirt("shirt-black", "검정", "#333333"),
            wear("s-earmuffs", Slot::head, "귀마개", 1, {".KKKKKKK.", "K.......K", "PP.....PP", "PP.....PP"}, true),
            wear("s-snowcap", Slot::head, "눈송이 털모자", 4, {"...W...", "..BBB..", ".BWBWB.", "BBBBBBB", "WWWWWWW"}, true),
            wear("s-antlers", Slot::head, "사슴뿔", 2, {"n.n...n.n", ".nn...nn.", "..n...n.."}, true),
            wear("s-starglasses", Slot::eyes, "별 안경", 1, {".Y...Y.", "YYYKYYY", ".Y...Y."}, true),
            wear("s-checkscarf", Slot::neck, "체크 목도리", 0, {"gWgWgWg", "WgWgWgW", "....gW.", "....Wg."}, true),
            wear("s-bell", Slot::neck, "방울 목걸이", 1, {"R.....R", ".RRRRR.", "...Y...", "...y..."}, true),
            shirt("s-shirt-snow", "눈꽃", "#E4F1FF", true),
            shirt("s-shirt-pine", "솔잎", "#2F7D5B", true),
            shirt("s-shirt-berry", "산딸기", "#B8325A", true),
        };
    }();
    return catalogue;
}

// Null for no id or an unknown one. Otherwise the pointer stays valid, because the catalogue is
// never changed after it is built.
const Wardrobe::Item* Wardrobe::item(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    const auto& all = items();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Item& one) { return one.id == *id; });
    return found == all.end() ? nullptr : &*found;
}

// Keeps the catalogue's order.
std::vector<Wardrobe::Item> Wardrobe::items(Slot slot) {
    std::vector<Item> inSlot;
    std::copy_if(items().begin(), items().end(), std::back_inserter(inSlot),
                 [slot](const Item& one) { return one.slot == slot; });
    return inSlot;
}

}  // namespace kettlemoor
