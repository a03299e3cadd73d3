#pragma once

#include <functional>
#include <string>

#include <QSize>

#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// A photo line of a chat: the thumbnail, small and rounded; a click opens the picture in a
// window of its own.
struct ChatPhotoView {
    ChatPhoto photo;
    std::string title;  // of the window it opens
    // Opens JPEG bytes under a title; PhotoWindow::open unless a test says otherwise.
    std::function<void(const std::string&, const std::string&)> open;

    // Nothing when the thumbnail does not decode.
    viewkit::View body() const;

    // The picture fitted into 180 x 180 points without enlarging; 180 x 180 for an empty one.
    static QSize shownSize(QSize picture);
};

}  // namespace kettlemoor
