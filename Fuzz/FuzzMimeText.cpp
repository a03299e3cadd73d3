// Arbitrary bytes as a mail body: the first line is its Content-Type, the second its transfer
// encoding, the rest the body. The walk must end, never fail, and give valid UTF-8 without white
// space at either end; the same bytes as a server's answer to a read must give a mail or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "Kettlemoor/Mail/MIMEText.hpp"
#include "Kettlemoor/Agent/Reads/MailRead.hpp"
#include "TesselCore/Text/Text.hpp"

namespace {

using namespace kettlemoor;

void require(bool condition) {
    if (!condition) std::abort();
}

bool valid(const std::string& text) { return tessel::text::decodeUTF8(text) == text; }

std::string_view takeLine(std::string_view& rest) {
    const auto end = rest.find('\n');
    const auto line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

class Replay final : public IMAPTransport {
public:
    explicit Replay(std::string_view bytes) : bytes_(bytes) {}
    void send(std::string_view) override {}
    std::string receive() override {
        const std::string_view chunk = bytes_.substr(0, 4096);
        bytes_.remove_prefix(chunk.size());
        return std::string(chunk);
    }
    void close() override {}

private:
    std::string_view bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input;
    MIMEText::Headers headers;
    headers["content-type"] = tessel::text::decodeUTF8(takeLine(rest));
    headers["content-transfer-encoding"] = tessel::text::decodeUTF8(takeLine(rest));
    const auto text = MIMEText::extract(headers, rest);
    require(valid(text));
    require(text == tessel::text::trimmed(text));
    require(valid(MIMEText::stripHTML(tessel::text::decodeUTF8(input))));

    Replay server(input);
    IMAPSession session(server);
    try {
        if (const auto mail = MailRead::read(session, 1)) {
            require(valid(mail->sender) && valid(mail->subject) && valid(mail->text));
            require(tessel::text::characterCount(mail->text) <= MailRead::maxTextCharacters);
        }
    } catch (const IMAPError&) {
    }
    return 0;
}
