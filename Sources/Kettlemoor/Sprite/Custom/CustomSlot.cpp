/*
 * Gives a picture slot its raw text and its localised label, and picks the slot that serves for
 * another slot or for a dog pose.
 */
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return "rest";
        case CustomSlot::normal: return "normal";
        case CustomSlot::busy: return "busy";
    }
    return "normal";
}

std::string label(CustomSlot slot) {
    switch (slot) {
        case CustomSlot::rest: return tessel::L("쉴 때");
        case CustomSlot::normal: return tessel::L("평소");
        case CustomSlot::busy: return tessel::L("바쁠 때");
    }
    return tessel::L("평소");
}

std::optional<CustomSlot> sourceSlot(CustomSlot slot, const std::set<CustomSlot>& filled) {
    // The slot itself comes first and turns up again later, which changes nothing: with just busy
    // filled, rest tries rest, then normal, and settles on busy.
    for (const CustomSlot candidate : {slot, CustomSlot::normal, CustomSlot::busy, CustomSlot::rest}) {
        if (filled.contains(candidate)) return candidate;
    }
    return std::nullopt;
}

CustomSlot slotShown(tessel::DogPose pose) {
    switch (pose) {
        case tessel::DogPose::lying: return CustomSlot::rest;
        case tessel::DogPose::sprint:
        case tessel::DogPose::exhausted: return CustomSlot::busy;
        default: return CustomSlot::normal;
    }
}

}  // namespace kettlemoor
