#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Social/Photo/PhotoInput.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class PhotoTransfer;

// The photo row of a friend's chat: the menu to choose or paste a photo and one line of state.
// The line belongs to the chat window, so drops and pastes there report into it too.
class ChatPhotoBar {
public:
    ChatPhotoBar(std::string friendID, PhotoTransfer& photos, viewkit::Binding<std::optional<std::string>> note);

    viewkit::View body() const;

    // A picture offered by the menu, a drop or a paste: its failure goes to the line, its bytes
    // go to the friend while the line says so.
    void send(PhotoInput::Offered offered) const;

    // The line while nothing is being reported.
    std::string hint() const;

private:
    void chooseFile() const;
    void pasteClipboard() const;
    void showMenu() const;

    std::string friendID_;
    PhotoTransfer& photos_;
    viewkit::Binding<std::optional<std::string>> note_;
};

}  // namespace kettlemoor
