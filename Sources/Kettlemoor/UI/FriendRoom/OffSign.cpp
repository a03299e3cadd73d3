/*
 * Draws a lettered board with a post beneath it, in fixed colours. The stack has no spacing, so
 * the post touches the board, and both share the wood colour: the board as its border, the post as
 * its fill.
 */
#include "Kettlemoor/UI/FriendRoom/OffSign.hpp"

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

// fixedSize() comes last so that the sign keeps its own size whatever space the view it is laid
// over offers.
viewkit::View OffSign::body() const {
    using namespace viewkit;
    const Color wood = Color::rgb(0.55, 0.37, 0.20);
    return VStack(0, Alignment::center,
                  {
                      Text("🌙 " + tessel::L("퇴근"))
                          .font(Font::system(9, FontWeight::bold))
                          .foregroundColor(Color::rgb(0.25, 0.16, 0.08))
                          .padding(Edges::horizontal, 4)
                          .padding(Edges::vertical, 1)
                          .background(RoundedRectangle(2).fill(Color::rgb(0.95, 0.83, 0.62)))
                          .overlay(RoundedRectangle(2).stroke(wood, 1)),
                      Rectangle().fill(wood).frame(2, 7),
                  })
        .fixedSize();
}

}  // namespace kettlemoor
