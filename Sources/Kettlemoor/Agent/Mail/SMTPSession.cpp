#include "Kettlemoor/Agent/Mail/SMTPSession.hpp"

#include <charconv>

#include "Kettlemoor/Agent/Mail/MailMessage.hpp"
#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t maxReply = 65'535;

MailSendResult failed(std::string_view text) { return {MailSendResult::Failed{tessel::L(text)}}; }
MailSendResult notConnected() { return failed("메일 서버에 연결하지 못했어요. 인터넷 연결을 확인하고 다시 보내 주세요."); }
MailSendResult loginFailed() { return failed("로그인에 실패했어요. 앱 비밀번호를 확인해 주세요."); }
MailSendResult badRecipient(const std::string& address) {
    return {MailSendResult::Failed{tessel::L("받는 주소를 확인해 주세요: %@", address)}};
}
bool loginRefused(int code) { return code == 534 || code == 535; }

// The outcome of a step that does not continue the conversation.
struct Stop {
    MailSendResult result;
};

}  // namespace

std::optional<SMTPReply> SMTPReader::next() {
    while (true) {
        const std::size_t end = buffer_.find('\n', searched_);
        if (end == std::string::npos) {
            searched_ = buffer_.size();
            drop();
            return std::nullopt;
        }
        std::string line = tessel::text::decodeUTF8(std::string_view(buffer_).substr(taken_, end - taken_));
        framed_ += end + 1 - taken_;
        taken_ = searched_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::u32string scalars = tessel::text::codePoints(line);
        const bool last = scalars.size() < 4 || scalars[3] != U'-';
        lines_.push_back(std::move(line));
        if (!last) continue;
        SMTPReply reply;
        const std::string& final = lines_.back();
        int code = 0;
        if (final.size() >= 3) {
            const auto [stop, error] = std::from_chars(final.data(), final.data() + 3, code);
            if (error != std::errc{} || stop != final.data() + 3) code = 0;
        }
        reply.code = code;
        reply.lines = std::move(lines_);
        lines_.clear();
        framed_ = 0;
        drop();
        return reply;
    }
}

// Lets go of the bytes already framed once they are at least half of what is held, so that the
// bytes still to come are moved down no more often than the buffer doubles.
void SMTPReader::drop() {
    if (taken_ < buffer_.size() - taken_) return;
    buffer_.erase(0, taken_);
    searched_ -= taken_;
    taken_ = 0;
}

SMTPReply SMTPSession::read() {
    while (true) {
        if (auto reply = reader_.next()) return std::move(*reply);
        if (reader_.buffered() > maxReply) throw IMAPError::server("reply too large");
        const std::string chunk = transport_.receive();
        if (chunk.empty()) throw IMAPError::network("connection closed");
        reader_.append(chunk);
    }
}

SMTPReply SMTPSession::command(const std::string& line) {
    transport_.send(line + "\r\n");
    return read();
}

std::set<std::string> SMTPSession::authMethods(const SMTPReply& ehlo) {
    std::set<std::string> methods;
    for (const std::string& line : ehlo.lines) {
        const std::u32string scalars = tessel::text::codePoints(line);
        if (scalars.size() <= 4) continue;
        std::string rest = tessel::text::encodeUTF8(std::u32string_view(scalars).substr(4));
        for (char& c : rest) {
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        }
        std::vector<std::string> pieces;
        std::string piece;
        for (const char c : rest + " ") {
            if (c == ' ' || c == '=') {
                if (!piece.empty()) pieces.push_back(std::move(piece));
                piece.clear();
            } else {
                piece += c;
            }
        }
        if (pieces.empty() || pieces.front() != "AUTH") continue;
        methods.insert(pieces.begin() + 1, pieces.end());
    }
    return methods;
}

MailSendResult SMTPSession::refused(const SMTPReply& reply) {
    const std::string last = reply.lines.empty() ? std::string() : tessel::text::prefix(reply.lines.back(), 80);
    return {MailSendResult::Failed{tessel::L("메일 서버가 거절했어요: %@", last)}};
}

MailSendResult SMTPSession::deliver(const std::string& user, const std::string& password, const std::string& from,
                                    const std::vector<std::string>& to, const std::string& message,
                                    const std::string& id) {
    const auto expect = [](const SMTPReply& reply, int code) {
        if (reply.code != code) throw Stop{refused(reply)};
    };
    const auto authStep = [](const SMTPReply& reply, int code) {
        if (loginRefused(reply.code)) throw Stop{loginFailed()};
        if (reply.code != code) throw Stop{refused(reply)};
    };
    try {
        expect(read(), 220);
        const SMTPReply ehlo = command("EHLO [127.0.0.1]");
        expect(ehlo, 250);
        const auto methods = authMethods(ehlo);
        if (methods.contains("PLAIN")) {
            authStep(command("AUTH PLAIN " + updatecrypto::encodeBase64(std::string(1, '\0') + user + '\0' + password)), 235);
        } else if (methods.contains("LOGIN")) {
            authStep(command("AUTH LOGIN"), 334);
            authStep(command(updatecrypto::encodeBase64(user)), 334);
            authStep(command(updatecrypto::encodeBase64(password)), 235);
        } else {
            return failed("메일 서버가 앱 비밀번호 로그인을 받지 않아요.");
        }
        expect(command("MAIL FROM:<" + from + ">"), 250);
        for (const std::string& address : to) {
            const SMTPReply reply = command("RCPT TO:<" + address + ">");
            if (reply.code == 250 || reply.code == 251) continue;
            if (reply.code >= 500 && reply.code <= 599) return badRecipient(address);
            return refused(reply);
        }
    } catch (const Stop& stop) {
        return stop.result;
    } catch (const IMAPError&) {
        return notConnected();
    }

    try {
        const SMTPReply data = command("DATA");
        if (data.code != 354) return refused(data);
        transport_.send(MailMessage::dotStuffed(message) + ".\r\n");
        const SMTPReply accepted = read();
        if (accepted.code != 250) return refused(accepted);
    } catch (const IMAPError&) {
        return {MailSendResult::Unknown{tessel::L("보냈는지 확실하지 않아요. 보낸메일함을 확인해 주세요.")}};
    }

    try {
        command("QUIT");
    } catch (const IMAPError&) {
        // The server has the message; how it says goodbye does not matter.
    }
    return {MailSendResult::Sent{id}};
}

}  // namespace kettlemoor
