/*
 * Maps each room length to its stored word, its localised label and the share of the edge it
 * covers.
 */
#include "Kettlemoor/Social/RoomPlace/RoomLength.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

std::string_view rawValue(RoomLength length) {
    switch (length) {
        case RoomLength::full: return "full";
        case RoomLength::half: return "half";
        case RoomLength::third: return "third";
    }
    return "full";
}

std::string label(RoomLength length) {
    switch (length) {
        case RoomLength::full: return tessel::L("전체");
        case RoomLength::half: return tessel::L("1/2");
        case RoomLength::third: return tessel::L("1/3");
    }
    return {};
}

double fraction(RoomLength length) {
    switch (length) {
        case RoomLength::full: return 1;
        case RoomLength::half: return 0.5;
        case RoomLength::third: return 1.0 / 3.0;
    }
    // A value outside the enum counts as the whole edge, in step with rawValue falling back to
    // "full"; label gives empty text instead.
    return 1;
}

}  // namespace kettlemoor
