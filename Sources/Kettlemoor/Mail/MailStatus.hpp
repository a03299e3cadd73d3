#pragma once

#include <string>
#include <utility>

namespace kettlemoor {

// The state of one account as the accounts page shows it.
struct MailStatus {
    enum class Kind {
        ok,        // the last check logged in at `date`
        login,     // the server refused the login; `message` is shown
        network,   // unreachable, or an answer the session could not use; `message` is shown
        checking,  // a retry is running
    };

    Kind kind = Kind::checking;
    double date = 0;      // ok: seconds since 1970
    std::string message;  // login, network

    static MailStatus ok(double date) { return {Kind::ok, date, {}}; }
    static MailStatus refused(std::string message) { return {Kind::login, 0, std::move(message)}; }
    static MailStatus unreachable(std::string message) { return {Kind::network, 0, std::move(message)}; }
    static MailStatus checking() { return {Kind::checking, 0, {}}; }

    friend bool operator==(const MailStatus&, const MailStatus&) = default;
};

}  // namespace kettlemoor
