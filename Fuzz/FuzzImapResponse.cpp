// Arbitrary bytes as what a mail server sends: the framer must take only whole responses and
// never a literal past its limit, the session must end every command with a result or an
// IMAPError, and parsing the responses and their header blocks must give valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPParse.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPReader.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "TesselCore/Text/Text.hpp"

namespace {

using namespace kettlemoor;

void require(bool condition) {
    if (!condition) std::abort();
}

bool valid(const std::string& text) { return tessel::text::decodeUTF8(text) == text; }

// Hands the input out in chunks of a size its first byte chooses.
class Replay final : public IMAPTransport {
public:
    explicit Replay(std::string_view bytes)
        : bytes_(bytes), step_(bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 97) {}
    void send(std::string_view) override {}
    std::string receive() override {
        const std::string_view chunk = bytes_.substr(0, step_);
        bytes_.remove_prefix(chunk.size());
        return std::string(chunk);
    }
    void close() override {}

private:
    std::string_view bytes_;
    std::size_t step_;
};

void parse(const IMAPResponse& response) {
    require(valid(response.text));
    if (const auto mail = IMAPParse::mail(response)) {
        require(valid(mail->sender) && valid(mail->subject));
    }
    for (const auto& literal : response.literals) {
        require(literal.size() <= IMAPReader::literalLimit);
        for (const auto& [name, value] : IMAPParse::headers(literal)) {
            require(valid(name) && valid(value));
            require(valid(IMAPParse::sender(value)));
            (void)IMAPParse::date(value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    IMAPReader reader;
    reader.append(input);
    try {
        while (auto response = reader.next()) {
            parse(*response);
            require(reader.pending().size() < size);
        }
    } catch (const IMAPError&) {
    }

    Replay server(input);
    IMAPSession session(server);
    try {
        session.greeting();
        (void)session.examine();
        for (const auto& mail : session.fetch(1, 100)) require(mail.uid >= 1 && mail.uid <= 100);
    } catch (const IMAPError&) {
    }
    return 0;
}
