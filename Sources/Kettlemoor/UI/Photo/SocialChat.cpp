/*
 * Keeps the chat lines of each friend in one published map and mirrors new ones to the talk log
 * when there is one. Changes are made on a copy of the map that is set back once, so a reader of
 * log meets only finished states. append() and appendOwn() share add(), which does the trimming,
 * and delivered() later finds an appendOwn() line by its id.
 */
#include "Kettlemoor/UI/Photo/SocialChat.hpp"

#include <algorithm>

#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {

// The talk log gets the text and the flags, but neither the photo nor the id made here.
void SocialChat::append(const std::string& friendID, const std::string& text, bool mine, bool note,
                        const std::optional<PreparedPhoto>& photo) {
    Entry entry{.id = platform::newUUID(), .mine = mine, .text = text, .note = note, .photo = std::nullopt};
    if (photo) entry.photo = ChatPhoto{photo->thumb, photo->full};
    add(friendID, std::move(entry));
    if (talk_) talk_->add(talk_->entry(friendID, "", text, mine, note));
}

void SocialChat::appendOwn(const std::string& friendID, const std::string& id, const std::string& text) {
    add(friendID, {.id = id, .mine = true, .text = text, .note = false, .photo = std::nullopt, .undelivered = true});
    if (!talk_) return;
    auto line = talk_->entry(friendID, "", text, true, false);
    // The same id on both sides lets delivered() find the chat line and the log line.
    line.msgID = id;
    line.state = TalkState::pending;
    talk_->add(std::move(line));
}

// The chat line may have been trimmed or removed by now; the talk log is marked all the same. A
// second call for the same id publishes nothing.
void SocialChat::delivered(const std::string& friendID, const std::string& id) {
    auto all = log.get();
    if (const auto list = all.find(friendID); list != all.end()) {
        const auto found = std::ranges::find(list->second, id, &Entry::id);
        if (found != list->second.end() && found->undelivered) {
            found->undelivered = false;
            log.set(std::move(all));
        }
    }
    if (talk_) talk_->mark(id, TalkState::sent);
}

void SocialChat::add(const std::string& friendID, Entry entry) {
    auto all = log.get();
    auto& list = all[friendID];
    list.push_back(std::move(entry));
    if (list.size() > mostLines) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(mostLines));
    std::size_t keeping = 0;
    // Runs from newest to oldest: with nine full pictures the ninth one met, the oldest, loses its
    // full picture and keeps its thumbnail.
    for (auto line = list.rbegin(); line != list.rend(); ++line) {
        if (!line->photo || !line->photo->full) continue;
        if (++keeping > mostFullPhotos) line->photo->full.reset();
    }
    log.set(std::move(all));
}

std::vector<SocialChat::Entry> SocialChat::lines(const std::string& friendID) const {
    const auto found = log.get().find(friendID);
    return found == log.get().end() ? std::vector<Entry>{} : found->second;
}

void SocialChat::remove(const std::string& friendID) {
    auto all = log.get();
    if (all.erase(friendID) > 0) log.set(std::move(all));
}

}  // namespace kettlemoor
