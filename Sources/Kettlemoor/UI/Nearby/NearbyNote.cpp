/*
 * Builds a note that takes the width it is offered and its full wrapped height.
 */
#include "Kettlemoor/UI/Nearby/NearbyNote.hpp"

#include "ViewKit/Text.hpp"

namespace kettlemoor {

viewkit::View nearbyNote(const std::string& text) {
    using namespace viewkit;
    return Text(text).font(Font::system(11)).foregroundColor(Color::secondary).fixedSize(false, true);
}

}  // namespace kettlemoor
