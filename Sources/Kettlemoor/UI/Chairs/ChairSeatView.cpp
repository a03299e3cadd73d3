/*
 * Sandwiches a lying dog between two bands of one chair, split at the chair's frontFrom row, so
 * that the rows from there on cover the sitter.
 */
#include "Kettlemoor/UI/Chairs/ChairSeatView.hpp"

#include "Kettlemoor/UI/Chairs/ChairLayer.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {

viewkit::View ChairSeatView::body() const {
    using namespace viewkit;
    // The cache must not be null. Its frame width sets the scale for chair and layout alike: 102
    // points over 34 cells give 3 points per chair pixel.
    const PointSize sprite = cache->imageSize();
    const double px = sprite.width / 34;
    const ChairArt::Layout layout = chair.layout(sprite, px);
    const auto band = [&](int lower, int upper) {
        return ChairLayer{chair, {lower, upper}, px}.body().offset(layout.chair.x, layout.chair.y);
    };
    return ZStack(Alignment::topLeading,
                  {
                      band(0, chair.frontFrom),
                      AnimatedDog{*cache, tessel::DogPose::lying, load, t}.body().offset(layout.sitter.x, layout.sitter.y),
                      band(chair.frontFrom, chair.height()),
                  })
        .frame(layout.size.width, layout.size.height, Alignment::topLeading);
}

}  // namespace kettlemoor
