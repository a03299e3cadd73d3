#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Social/Photo/PreparedPhoto.hpp"
#include "Platform/Published.hpp"

namespace kettlemoor {

class TalkLog;

// The picture data of a photo line: the thumbnail always, the full picture while the line is
// among the newest photo lines.
struct ChatPhoto {
    std::string thumb;
    std::optional<std::string> full;

    friend bool operator==(const ChatPhoto&, const ChatPhoto&) = default;
};

// The friend chats while the program runs: per friend at most 50 lines, of which the newest 8
// photo lines keep their full picture. The chats themselves are never written; each line also
// goes to the talk log, which keeps TalkLog.json only while "3일 동안 이 맥에 보관" is on. Main
// thread only.
class SocialChat {
public:
    static constexpr std::size_t mostLines = 50;
    static constexpr std::size_t mostFullPhotos = 8;

    struct Entry {
        std::string id;  // a fresh UUID
        bool mine = false;
        std::string text;
        bool note = false;  // a notice of the program rather than a message
        std::optional<ChatPhoto> photo;
        bool undelivered = false;  // an own line on its way: the friend's copy does not have it yet

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Lines are mirrored into talk when given; the screenshot scenes keep their own chat without.
    explicit SocialChat(TalkLog* talk = nullptr) : talk_(talk) {}

    platform::Published<std::map<std::string, std::vector<Entry>>> log;

    void append(const std::string& friendID, const std::string& text, bool mine, bool note,
                const std::optional<PreparedPhoto>& photo = std::nullopt);
    // An own line under the given id, not delivered until delivered() names it.
    void appendOwn(const std::string& friendID, const std::string& id, const std::string& text);
    void delivered(const std::string& friendID, const std::string& id);
    // The friend's lines, oldest first.
    std::vector<Entry> lines(const std::string& friendID) const;
    void remove(const std::string& friendID);

private:
    // Appends and keeps the newest lines and full pictures.
    void add(const std::string& friendID, Entry entry);

    TalkLog* talk_;
};

}  // namespace kettlemoor
