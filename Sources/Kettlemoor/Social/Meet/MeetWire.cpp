/*
 * Reduces chat text and whole events to a bounded form, and turns events into log text. RemoteMeet
 * runs clean on what the user sends before it is sealed, and puts typed lines through chat first;
 * clean applies chat again to a line's text, so both end in the same limits. describe is meant for
 * events that clean has passed. Nothing here keeps state between calls, and a refused event is an
 * empty optional.
 */
#include "Kettlemoor/Social/Meet/MeetWire.hpp"

#include <algorithm>
#include <cctype>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/Services/Throw/ThrowRules.hpp"
#include "Kettlemoor/Services/Throw/Throwables.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::MeetWire {
namespace {

using tessel::L;
using Kind = MeetEvent::Kind;

// A carriage return followed by a line feed counts as two breaks; chat drops the empty piece
// between them.
bool isNewline(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

bool isHorizontalSpace(char c) { return c == ' ' || c == '\t'; }

// SocialText::clean with every control and format character gone as well, not only the listed
// invisible ones.
std::string cleaned(std::string_view text, std::size_t max) {
    return SocialText::clean(tessel::text::removingControls(text), max);
}

bool isEmote(std::string_view text) {
    // Both sides are composed before the comparison, so canonically equal spellings match. The
    // whole text must be one emote: two in a row match none.
    const std::string composed = tessel::text::composed(text);
    return std::any_of(emotes.begin(), emotes.end(), [&](const std::string& emote) { return tessel::text::composed(emote) == composed; });
}

// The canonical upper-case text of a UUID spelled in either case, or none.
std::optional<std::string> canonicalUUID(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::string upper;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Hyphens belong at these four places only, which gives groups of 8-4-4-4-12; a hyphen
        // elsewhere fails the hex test below.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return std::nullopt;
        } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return upper;
}

// Upper-case digits are refused; RemoteMeet compares a hit's target with its own member id as
// plain text.
bool isMemberID(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The throw catalogue numbers none of its items for the wire yet, so only the thump (0) and the
// two moves (90 scare, 91 kiss) can travel.
OfficeStatus withoutPretence(OfficeStatus status) {
    // Pretending to be off and being off give the same value, so the room cannot tell them apart.
    return status == OfficeStatus::pretendOff ? OfficeStatus::off : status;
}

}  // namespace

std::string chat(std::string_view text) {
    std::vector<std::string> kept;
    std::u32string piece;
    const auto takePiece = [&] {
        std::string line = cleaned(tessel::text::encodeUTF8(piece), maxLine);
        // Empty pieces take none of the three places: a text of a, an empty line, b, c and d keeps
        // a, b and c.
        if (!line.empty() && kept.size() < maxLines) kept.push_back(std::move(line));
        piece.clear();
    };
    for (const char32_t c : tessel::text::codePoints(text)) {
        if (isNewline(c)) {
            takePiece();
        } else {
            piece.push_back(c);
        }
    }
    takePiece();
    std::string joined;
    for (const auto& line : kept) joined += (joined.empty() ? "" : "\n") + line;
    // Three full lines with two line feeds make 602 characters, so the limit is applied again to
    // the whole.
    if (tessel::text::characterCount(joined) <= maxLine) return joined;
    // A cut may end in the line feed before the next line, or in spaces: neither is a line.
    std::string cut = tessel::text::prefix(joined, maxLine);
    while (!cut.empty() && (cut.back() == '\n' || isHorizontalSpace(cut.back()))) cut.pop_back();
    // With a first line of 199 characters the cut ends in the line feed, and 199 characters
    // remain.
    return cut;
}

// Builds a new event instead of editing the given one, so a field that the kind does not carry is
// left behind. A typing event that comes with a text, for example, leaves with its kind and name
// only.
std::optional<MeetEvent> clean(const MeetEvent& event) {
    MeetEvent out;
    out.kind = event.kind;
    out.name = cleaned(event.name, maxName);
    if (out.name.empty()) out.name = L("친구");
    switch (event.kind) {
        case Kind::hello:
        case Kind::presence:
            if (event.status) out.status = withoutPretence(*event.status);
            if (event.look) out.look = MeetLook::received(*event.look);
            return out;
        case Kind::status:
            if (!event.status) return std::nullopt;
            out.status = withoutPretence(*event.status);
            return out;
        case Kind::emote:
            if (!event.text || !isEmote(*event.text)) return std::nullopt;
            out.text = event.text;
            return out;
        case Kind::fortune:
            // A missing text and one that cleaning empties end the same way, as no event.
            out.text = cleaned(event.text.value_or(""), maxFortune);
            if (out.text->empty()) return std::nullopt;
            return out;
        case Kind::line:
            out.text = chat(event.text.value_or(""));
            if (out.text->empty()) return std::nullopt;
            // A malformed id costs the line only its id; RemoteMeet then logs it without the check
            // for repeats.
            if (event.id) out.id = canonicalUUID(*event.id);
            return out;
        case Kind::bye:
        case Kind::typing:
            return out;
        case Kind::note:
            if (!event.note) return std::nullopt;
            out.note = FriendNote::received(*event.note);
            if (!out.note) return std::nullopt;
            return out;
        case Kind::doodle:
            if (!event.doodle) return std::nullopt;
            out.doodle = Doodle::received(*event.doodle);
            if (!out.doodle) return std::nullopt;
            return out;
        case Kind::draw:
            if (!event.draw) return std::nullopt;
            out.draw = DrawShare::received(*event.draw);
            if (!out.draw) return std::nullopt;
            return out;
        case Kind::hit:
            if (!event.item || !ThrowRules::valid(*event.item) || !event.target || !isMemberID(*event.target)) return std::nullopt;
            out.item = event.item;
            out.target = event.target;
            return out;
        case Kind::ko:
            if (!event.seconds || *event.seconds < 1 || *event.seconds > 10) return std::nullopt;
            out.seconds = event.seconds;
            return out;
    }
    return std::nullopt;
}

std::string describe(const MeetEvent& event) {
    switch (event.kind) {
        case Kind::hello: return L("모임에 들어왔어요");
        case Kind::status:
            return event.status ? std::string(emoji(*event.status)) + " " + label(*event.status) : std::string();
        case Kind::emote:
        case Kind::line: return event.text.value_or("");
        case Kind::fortune: return L("오늘의 운세: %@", event.text.value_or(""));
        case Kind::bye: return L("모임에서 나갔어요");
        case Kind::note:
            return event.note && event.note->line ? "\U0001F4AC " + *event.note->line : std::string();
        case Kind::doodle: return L("\u270F\uFE0F 낙서 쪽지");
        case Kind::draw: {
            if (!event.draw || event.draw->items.empty()) return {};
            const DrawShare& share = *event.draw;
            // The winner is an index into the items. A negative one becomes a huge unsigned value,
            // so the single bound below covers both directions; out of range, the text ends after
            // the crown.
            const auto winner = static_cast<std::size_t>(DrawRules::plan(share).winner);
            const std::string title = share.title ? *share.title : label(share.game);
            return std::string(mark(share.game)) + " " + title + ": \U0001F451 " +
                   (winner < share.items.size() ? share.items[winner] : std::string());
        }
        case Kind::hit:
            if (event.item == ThrowRules::kissWire) return L("\U0001F495 뽀뽀했어요");
            // A number without a catalogue item still gets a line, with the general word for a
            // throw.
            if (const ThrowItem* item = event.item ? Throwables::item(*event.item) : nullptr) return "\U0001F3AF " + item->name;
            return "\U0001F3AF " + L("던지기");
        case Kind::ko: return L("\U0001F4AB 기절했어요");
        case Kind::typing: return L("입력 중\u2026");
        case Kind::presence: return {};
    }
    return {};
}

}  // namespace kettlemoor::MeetWire
