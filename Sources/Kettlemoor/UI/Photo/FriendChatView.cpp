/*
 * Builds the chat panel from the bus, the chat log and the photo transfer, and holds what the user
 * is doing in it: the typed text, the time of the last line and the photo note. body() reads all
 * of that afresh each time. Edits to the text or the note are stored first and then announced
 * through changed, so whoever observes it rebuilds from the new state. Typed lines leave through
 * sendLine_, while drops and pastes go through the photo bar.
 */
#include "Kettlemoor/UI/Photo/FriendChatView.hpp"

#include <QMimeData>

#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Photo/PhotoTransfer.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Photo/ChatPhotoView.hpp"
#include "Kettlemoor/UI/Photo/SocialChat.hpp"
#include "Kettlemoor/UI/Photo/TalkButton.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {

using tessel::L;
using namespace viewkit;

// bar_ is built from the members friendID_ and photos_, not the moved-from parameter, and so must
// stay declared after them. Its binding captures this, so the view must stay at one address for as
// long as the bar is used.
FriendChatView::FriendChatView(std::string friendID, SocialBus& bus, SocialChat& chat, PhotoTransfer& photos,
                               std::function<bool(const std::string&)> sendLine, Voice voice)
    : friendID_(std::move(friendID)), bus_(bus), chat_(chat), photos_(photos), sendLine_(std::move(sendLine)),
      voice_(std::move(voice)),
      bar_(friendID_, photos_,
           {[this] { return photoNote_; },
            [this](std::optional<std::string> note) {
                photoNote_ = std::move(note);
                changed();
            }}) {}

View FriendChatView::body() {
    // The buttons sit above the composer, which keeps its place at the window's foot.
    return VStack(8, Alignment::leading, {header(), lines(), voiceRows(), gameButtons(), composer(), bar_.body()})
        .padding(12)
        .frame(FrameLimits().minWidth(280).minHeight(320));
}

View FriendChatView::header() const {
    const auto pal = bus_.findFriend(friendID_);
    const bool online = photos_.isOnline(friendID_);
    // A friend the bus no longer finds leaves the name empty and hides the status, which also
    // needs the friend to be online.
    return HStack(6, Alignment::center,
                  {Circle().fill(online ? Color::green : Color::secondary.opacity(0.5)).frame(7, 7),
                   Text(pal ? pal->nickname : std::string()).font(Font::system(13, FontWeight::semibold)),
                   Text(online ? L("온라인") : L("오프라인")).font(Font::system(10)).foregroundColor(Color::secondary),
                   Spacer(),
                   when(pal && online, [&] {
                       return Text(std::string(emoji(pal->status)) + " " + label(pal->status))
                           .font(Font::system(10))
                           .padding(Edges::horizontal, 6)
                           .padding(Edges::vertical, 2)
                           .background(Capsule().fill(Color::primary.opacity(0.07)));
                   })});
}

View FriendChatView::lines() const {
    const auto pal = bus_.findFriend(friendID_);
    std::vector<View> rows;
    for (const SocialChat::Entry& entry : chat_.lines(friendID_)) {
        View bubble;
        if (entry.photo) {
            // The empty opener makes a click use PhotoWindow::open. The window is titled with the
            // sender: the word for oneself on own photos, otherwise the friend's nickname.
            bubble = ChatPhotoView{*entry.photo, entry.mine ? L("나") : (pal ? pal->nickname : std::string()), {}}.body();
        } else {
            bubble = Text(entry.text)
                         .font(Font::system(12))
                         .foregroundColor(entry.note ? Color::secondary : Color::primary)
                         .padding(Edges::horizontal, 10)
                         .padding(Edges::vertical, 6)
                         .background(RoundedRectangle(10).fill(entry.mine ? Color::accent.opacity(0.18)
                                                                          : Color::primary.opacity(0.07)));
        }
        // Wraps whichever bubble was built above, so photos and text lines both get the
        // undelivered label.
        if (entry.undelivered) {
            bubble = VStack(2, Alignment::trailing,
                            {bubble, Text(L("전송 안 됨")).font(Font::system(10)).foregroundColor(Color::secondary)});
        }
        // The spacer takes the free side: own lines go to the right, the friend's to the left. The
        // entry's id gives the row an identity that does not depend on its position.
        rows.push_back((entry.mine ? HStack(0, Alignment::center, {Spacer(40), bubble})
                                   : HStack(0, Alignment::center, {bubble, Spacer(40)}))
                           .id(entry.id));
    }
    return ScrollView(VStack(6, Alignment::leading, std::move(rows)).padding(Edges::vertical, 4));
}

View FriendChatView::composer() {
    return HStack(8, Alignment::center,
                  {TextField(L("메시지"), {[this] { return text_; },
                                           [this](std::string text) {
                                               text_ = std::move(text);
                                               changed();
                                           }}),
                   Button(L("보내기"), [this] { send(); }).disabled(!canSend())});
}

View FriendChatView::gameButtons() const {
    // Both hooks are tested before available() is called, because calling an empty std::function
    // throws.
    if (!games.available || !games.invite || !games.available()) return View();
    const bool online = photos_.isOnline(friendID_);
    // Makes one action per button: the game is copied into it, while the friend's id is read
    // through this when the button is pressed.
    auto invite = [this](NetGame game) {
        return [this, game] { games.invite(friendID_, game); };
    };
    return HStack(8, Alignment::center,
                  {Button(L("같이 뛰기"), invite(NetGame::play)).controlSize(ControlSize::small).disabled(!online),
                   Button(L("별 대결"), invite(NetGame::starDuel)).controlSize(ControlSize::small).disabled(!online)});
}

View FriendChatView::voiceRows() const {
    const bool online = photos_.isOnline(friendID_);
    // The order matters: talkShown must be set before it is called. live is required as well,
    // because the talk button below calls it unconditionally.
    const bool talk = voice_.talkShown && voice_.talkShown() && voice_.live;
    const bool remote = voice_.remoteShown && voice_.remoteShown() && voice_.askRemote;
    return VStack(8, Alignment::leading,
                  {
                      when(talk,
                           [&] {
                               // The button is given the friend of the live talk, who may be
                               // someone other than this one. begin may be unset, and then
                               // pressing does nothing. Letting go uses stopTalking(), the same
                               // path as closing the panel.
                               return TalkButton{friendID_, voice_.live(),
                                                 [begin = voice_.begin, id = friendID_] {
                                                     if (begin) begin(id);
                                                 },
                                                 [this] { stopTalking(); }}
                                   .body()
                                   .disabled(!online);
                           }),
                      when(remote,
                           [&] {
                               return Button(L("원격 지원 요청"), [ask = voice_.askRemote, id = friendID_] { ask(id); })
                                   .disabled(!online);
                           }),
                  });
}

void FriendChatView::stopTalking() const {
    // Ends the talk only when it is with this friend, so closing one chat does not cut off a talk
    // with another. With no live talk the optional is empty, compares unequal to the id, and
    // nothing happens.
    if (voice_.live && voice_.end && voice_.live() == friendID_) voice_.end();
}

bool FriendChatView::canSend() const {
    // The cleaned copy serves this test alone: text that cleans down to nothing cannot be sent.
    // send() passes on the text as typed.
    return sendLine_ && photos_.isOnline(friendID_) && !SocialText::clean(text_, 200).empty();
}

void FriendChatView::send() {
    const double now = bus_.clock().uptime();
    // Lines go out at least one second apart by uptime: after one at 50.0, a press at 50.6 does
    // nothing and one at 51.0 sends. lastSent_ starts at minus infinity, so the first line never
    // waits. canSend() is asked again because the friend may have gone offline since the button
    // was drawn.
    if (!canSend() || now - lastSent_ < 1.0) return;
    // A line that did not go out stays in the field and starts no wait, so it can be tried again
    // at once.
    if (!sendLine_(text_)) return;
    text_.clear();
    lastSent_ = now;
    changed();
}

bool FriendChatView::drop(const QMimeData& dropped, platform::MainQueue& queue) {
    // Answering false lets the panel ignore the drop event.
    if (!photos_.canPhoto(friendID_)) return false;
    return PhotoInput::drop(dropped, queue, [this](PhotoInput::Offered offered) { bar_.send(std::move(offered)); });
}

void FriendChatView::paste(const QMimeData& clipboard) {
    // Everything the clipboard offers, failures included, goes to the bar, which reports it in its
    // line.
    if (photos_.canPhoto(friendID_)) bar_.send(PhotoInput::pasteboard(clipboard));
}

}  // namespace kettlemoor
