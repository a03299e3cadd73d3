#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kettlemoor {

// The failure of a mail conversation. The text is a short English technical phrase or the
// server's own words; the mail accounts turn the kind into the user's words.
class IMAPError : public std::runtime_error {
public:
    enum class Kind {
        login,    // the server refused the credentials, or they cannot be sent
        network,  // cannot connect, time limit, transport error, the stream closed
        server,   // a bad greeting, a refused command, missing data, a response too large
    };

    IMAPError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}

    static IMAPError login(const std::string& text) { return {Kind::login, text}; }
    static IMAPError network(const std::string& text) { return {Kind::network, text}; }
    static IMAPError server(const std::string& text) { return {Kind::server, text}; }

    Kind kind() const { return kind_; }
    std::string text() const { return what(); }

    friend bool operator==(const IMAPError& a, const IMAPError& b) {
        return a.kind_ == b.kind_ && std::string_view(a.what()) == std::string_view(b.what());
    }

private:
    Kind kind_;
};

}  // namespace kettlemoor
