// Social/RoomPlace holds the room's edge, length, screen and band.
#include "Kettlemoor/Social/RoomPlace/RoomEdge.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// These words are what gets stored, so changing one would orphan values already saved under it.
std::string_view rawValue(RoomEdge edge) {
    switch (edge) {
        case RoomEdge::bottom: return "bottom";
        case RoomEdge::top: return "top";
        case RoomEdge::left: return "left";
        case RoomEdge::right: return "right";
    }
    // Reached only by a value outside the four edges, which is treated as bottom here but gets an
    // empty label below.
    return "bottom";
}

std::string label(RoomEdge edge) {
    switch (edge) {
        case RoomEdge::bottom: return tessel::L("아래");
        case RoomEdge::top: return tessel::L("위");
        case RoomEdge::left: return tessel::L("왼쪽");
        case RoomEdge::right: return tessel::L("오른쪽");
    }
    return {};
}

}  // namespace kettlemoor
