#include "Kettlemoor/UI/Photo/SocialChat.hpp"

#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {

void SocialChat::append(const std::string& friendID, const std::string& text, bool mine, bool note,
                        const std::optional<PreparedPhoto>& photo) {
    auto all = log.get();
    auto& list = all[friendID];
    Entry entry{platform::newUUID(), mine, text, note, std::nullopt};
    if (photo) entry.photo = ChatPhoto{photo->thumb, photo->full};
    list.push_back(std::move(entry));
    if (list.size() > mostLines) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(mostLines));
    std::size_t keeping = 0;
    for (auto line = list.rbegin(); line != list.rend(); ++line) {
        if (!line->photo || !line->photo->full) continue;
        if (++keeping > mostFullPhotos) line->photo->full.reset();
    }
    log.set(std::move(all));
    if (talk_) talk_->add(talk_->entry(friendID, "", text, mine, note));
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
