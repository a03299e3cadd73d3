/*
 * Reads the JSON a model answered into a plan: a sentence to say, questions, contact choices and
 * at most one action. parse is the entry; it screens the texts, settles the kind of action and
 * hands the action object to read, which pulls the fields through Reader and gives nothing when a
 * required one is absent. A reading that stops over a recipient leaves its reason in the Draft,
 * which parse then moves into the plan. Each recipient carries a Provenance that says where its
 * address came from, so that later steps can weigh it. The date functions serve Reader and also
 * stand alone for other callers.
 */
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <regex>

#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Center/AgentTexts.hpp"
#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AgentPlanner {

using nlohmann::json;

namespace {

using Clock = std::chrono::system_clock;

// The lambda takes unsigned char because std::tolower is undefined for negative values, and the
// bytes of UTF-8 text such as Korean are negative where char is signed.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Same byte handling as lower. The flight search uses it so that a model's "gmp" becomes "GMP".
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Trims white space other than line breaks, as the recipient rules compare.
std::string trimBlanks(std::string_view text) {
    // A line break at either end also stops the trimming, so blanks on its inner side stay.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}


// Checks the calendar here because mktime and timegm do not refuse a day that does not exist but
// roll it over, 31 April to 1 May. The month is tested before it indexes the table. 2024-02-29
// passes, as 28 + 1 days are allowed; 2100-02-29 fails, as 2100 divides by 100 but not by 400.
bool validDay(int year, int month, int dayOfMonth) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || dayOfMonth < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return dayOfMonth <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Year, month and day must be given; the time defaults to zero, so a bare day means midnight. Only
// upper bounds are tested for the time because the values come from digit groups and cannot be
// negative. A leap second written as 60 is refused.
struct Fields {
    int year, month, day, hour = 0, minute = 0, second = 0;
    bool valid() const { return validDay(year, month, day) && hour < 24 && minute < 60 && second < 60; }
    std::tm tm() const {
        std::tm t{};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        // A negative value lets mktime work out whether summer time applies on that day; zero
        // would force standard time.
        t.tm_isdst = -1;
        return t;
    }
};

// A group that took no part in the match counts as 0, which is how omitted seconds are read. The
// patterns here pass at most four digits, so stoi can neither fail nor overflow.
int number(const std::ssub_match& match) { return match.matched ? std::stoi(match.str()) : 0; }

// Reads the fields as wall-clock time in the computer's own time zone, where zoned works from UTC.
std::optional<AgentDate> local(const Fields& fields) {
    if (!fields.valid()) return std::nullopt;
    std::tm t = fields.tm();
    const std::time_t seconds = std::mktime(&t);
    if (seconds == -1 && t.tm_year != 69) return std::nullopt;
    return Clock::from_time_t(seconds);
}

// A "Z" or "+09:00" zone; the local forms with "XXXXX" also take seconds in the offset.
std::optional<int> offsetSeconds(const std::string& zone) {
    static const std::regex pattern(R"(([+-])(\d{2}):(\d{2})(?::(\d{2}))?)");
    if (zone == "Z") return 0;
    std::smatch m;
    if (!std::regex_match(zone, m, pattern)) return std::nullopt;
    const int hours = number(m[2]), minutes = number(m[3]), seconds = number(m[4]);
    // The pattern takes two digits of any value, so "+25:00" matches and is refused here.
    if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    // For "-03:30" the total is 3 * 3600 + 30 * 60 = 12600, returned as -12600; east of UTC is
    // positive.
    const int total = hours * 3600 + minutes * 60 + seconds;
    return m[1] == "-" ? -total : total;
}

// The fields are first taken as if they were UTC, then the offset is subtracted: 15:00 at +09:00
// is 15:00 minus 32400 seconds, so 06:00 UTC. The fraction is added at the end because time_t is
// counted here in whole seconds.
std::optional<AgentDate> zoned(const Fields& fields, int offset, double fraction = 0) {
    if (!fields.valid()) return std::nullopt;
    std::tm t = fields.tm();
    const std::time_t seconds = timegm(&t) - offset;
    return Clock::from_time_t(seconds) +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(fraction));
}

// Reads a model's values as the planner accepts them.
class Reader {
public:
    explicit Reader(const json& object) : object_(object) {}

    // A value of only white space counts as absent, so required fields cannot be met with blanks.
    // Other text comes back as written, with its outer white space.
    std::optional<std::string> text(const char* key) const {
        const auto value = find(key);
        if (!value || !value->is_string()) return std::nullopt;
        const auto& text = value->get_ref<const std::string&>();
        if (tessel::text::trimmed(text).empty()) return std::nullopt;
        return text;
    }

    // Takes the forms in which a model may write a number: integer, float or text. Anything else,
    // null included, ends in text and gives nothing.
    std::optional<std::int64_t> integer(const char* key) const {
        const auto value = find(key);
        if (!value) return std::nullopt;
        // The JSON library also reports unsigned values as integers, and parses non-negative ones
        // as unsigned, so these are left to the next branch with its range check.
        if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<std::int64_t>();
        if (value->is_number_unsigned()) {
            const auto unsignedValue = value->get<std::uint64_t>();
            if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
            return static_cast<std::int64_t>(unsignedValue);
        }
        if (value->is_number_float()) {
            // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The range is tested before the cast
            // because converting a double that does not fit is undefined.
            const double cut = std::trunc(value->get<double>());
            // 2^63 itself is out of range; every double below it converts exactly.
            if (!std::isfinite(cut) || cut < -9223372036854775808.0 || cut >= 9223372036854775808.0) return std::nullopt;
            return static_cast<std::int64_t>(cut);
        }
        const auto written = text(key);
        return written ? AgentTexts::wholeNumber(*written) : std::nullopt;
    }

    // The namespace must be written out: inside the class a plain date names this member and hides
    // the free function. The same holds for day.
    std::optional<AgentDate> date(const char* key) const {
        const auto written = text(key);
        return written ? AgentPlanner::date(*written) : std::nullopt;
    }

    std::optional<AgentDate> day(const char* key) const {
        const auto written = text(key);
        return written ? AgentPlanner::day(*written) : std::nullopt;
    }

    // A key that holds null is found, not absent; the typed readers above then refuse it by its
    // type. The pointer leads into the object and lives no longer than it.
    const json* find(const char* key) const {
        const auto found = object_.find(key);
        return found == object_.end() ? nullptr : &*found;
    }

private:
    // Borrowed, not copied, so the JSON must outlive the Reader. In parse it is a part of the
    // answer.
    const json& object_;
};

// The plan as it is being read; a kind's reading either sets the action or leaves it empty.
struct Draft {
    // Starts with the questions of the model that parse let through. A recipient that cannot be
    // settled clears them or puts its own question in their place.
    std::vector<std::string> ask;
    std::vector<std::string> contactChoices;
};

// What the readings need beside the action itself. The first two members only refer to parse's
// arguments, so a Context must not outlive that call.
struct Context {
    std::string_view ownerWords;
    const std::optional<std::string>& pointedFrom;
    Lookup lookup;
    Lookup phoneLookup;
};

enum class Channel { mail, phone };

// The recipients under key; nothing when reading stopped (the draft then says why).
std::optional<std::vector<Recipient>> recipients(const Reader& reader, const char* key, Channel channel,
                                                 const Context& context, Draft& draft) {
    std::vector<Recipient> list;
    const json* value = reader.find(key);
    // A missing or malformed list reads as empty, which differs from the empty optional: that one
    // means the reading stopped. Callers decide whether an empty list will do.
    if (!value || !value->is_array()) return list;
    // One element that is not an object voids the whole list, so a half-read set of recipients
    // never goes on.
    if (!std::all_of(value->begin(), value->end(), [](const json& e) { return e.is_object(); })) return list;
    for (const auto& element : *value) {
        // Unlike Reader::text this lets blank text through; recipient trims it and treats it as
        // absent.
        const auto field = [&](const char* name) -> std::optional<std::string> {
            const auto found = element.find(name);
            return found != element.end() && found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
        };
        const auto result = recipient(field("name"), field("address"), context.ownerWords, context.pointedFrom,
                                      channel == Channel::mail ? context.lookup : context.phoneLookup);
        if (const auto* ok = std::get_if<RecipientOK>(&result)) {
            list.push_back(ok->recipient);
        } else if (const auto* choose = std::get_if<RecipientChoose>(&result)) {
            // The user has to pick one of several contacts first, so the model's own questions are
            // dropped. The first recipient that cannot be settled ends the reading; later ones are
            // not looked at.
            draft.ask.clear();
            draft.contactChoices = choose->entries;
            return std::nullopt;
        } else {
            const auto& name = std::get<RecipientMissing>(result).name;
            // The reverse case: nobody was found, so there is nothing to pick from and the only
            // question left is the one for the address or number.
            draft.contactChoices.clear();
            draft.ask = {channel == Channel::mail ? tessel::L("%@의 메일 주소를 알려 줘", name)
                                                  : tessel::L("%@의 전화번호를 알려 줘", name)};
            return std::nullopt;
        }
    }
    return list;
}

// Needs at least one recipient in "to"; subject and body may be empty. "cc" may be empty too, but
// a name in it that cannot be settled stops the mail just as one in "to" does.
std::optional<AgentAction> mail(const Reader& reader, bool reply, const Context& context, Draft& draft) {
    const auto to = recipients(reader, "to", Channel::mail, context, draft);
    if (!to || to->empty()) return std::nullopt;
    const auto cc = recipients(reader, "cc", Channel::mail, context, draft);
    if (!cc) return std::nullopt;
    MailDraft mail{reader.text("account"), *to, *cc, reader.text("subject").value_or(""), reader.text("body").value_or("")};
    if (reply) {
        // Without the id of what is answered, the reply falls through and becomes an ordinary mail
        // with the same draft.
        if (const auto id = reader.text("action_id")) return AgentAction{AgentAction::MailReply{std::move(mail), *id}};
    }
    return AgentAction{AgentAction::MailSend{std::move(mail)}};
}

// An empty recipient list passes here, unlike in mail; the body is what is required. Nothing comes
// back when a recipient stopped the reading or the body is blank.
std::optional<AgentAction> message(const Reader& reader, bool send, const Context& context, Draft& draft) {
    const auto to = recipients(reader, "to", Channel::phone, context, draft);
    if (!to) return std::nullopt;
    const auto body = reader.text("body");
    if (!body) return std::nullopt;
    if (send) return AgentAction{AgentAction::MessageSend{*to, *body}};
    return AgentAction{AgentAction::MessagePrepare{*to, *body}};
}

std::optional<AgentAction> goal(const Reader& reader) {
    const auto every = reader.integer("every_minutes");
    // No interval gives 180 minutes and 60 is the least: 15 becomes 60, 61 stays 61.
    const std::int64_t minutes = !every ? 180 : *every < 61 ? 60 : *every;
    const auto kind = reader.text("goal_kind");
    const auto query = reader.text("query");
    // An absent goal_kind compares unequal to the literal. A price watch without a query is not
    // refused at once but tried as a general goal, which needs a prompt.
    if (kind == "price_watch" && query) {
        return AgentAction{AgentAction::GoalCreate{
            {reader.text("title").value_or(*query),
             PriceWatch{*query, reader.integer("target_price"), reader.integer("drop_percent")}, minutes}}};
    }
    const auto prompt = reader.text("prompt");
    if (!prompt) return std::nullopt;
    // Without a title the goal is named after the start of its prompt.
    return AgentAction{AgentAction::GoalCreate{
        {reader.text("title").value_or(tessel::text::prefix(*prompt, 30)), AgentGoal{*prompt}, minutes}}};
}

// Each case tests its required fields first and gives nothing when one is missing; parse turns
// that into a question. Optional fields are passed on as absent or replaced by a default.
std::optional<AgentAction> read(AgentActionType kind, const Reader& reader, const Context& context, Draft& draft) {
    using T = AgentActionType;
    // False as soon as pointedFrom has a value, whatever it holds. Events and reminders carry the
    // flag along.
    const bool fromOwnerWords = !context.pointedFrom.has_value();
    switch (kind) {
        case T::eventAdd: {
            const auto title = reader.text("title");
            const auto start = reader.date("start");
            if (!title || !start) return std::nullopt;
            // An end that is missing or unreadable becomes one hour after the start: 15:00 gives
            // 16:00.
            const AgentDate end = reader.date("end").value_or(*start + std::chrono::seconds(3600));
            return AgentAction{AgentAction::EventAdd{
                {*title, *start, end, reader.text("location"), reader.text("notes"), fromOwnerWords}}};
        }
        case T::reminderAdd: {
            const auto title = reader.text("title");
            if (!title) return std::nullopt;
            auto due = reader.date("due");
            // "2026-10-06" is no date-time, so it is tried as a day and means local midnight. If
            // both fail the reminder is still made, without a due time.
            if (!due) due = reader.day("due");
            return AgentAction{AgentAction::ReminderAdd{{*title, due, reader.text("notes"), fromOwnerWords}}};
        }
        case T::reminderDone: {
            const auto id = reader.text("reminder_id");
            if (!id) return std::nullopt;
            return AgentAction{AgentAction::ReminderDone{*id, reader.text("title").value_or("")}};
        }
        case T::mailSend:
        case T::mailReply: return mail(reader, kind == T::mailReply, context, draft);
        case T::messagePrepare:
        case T::messageSend: return message(reader, kind == T::messageSend, context, draft);
        case T::kakaoPrepare: {
            const auto body = reader.text("body");
            if (!body) return std::nullopt;
            return AgentAction{AgentAction::KakaoPrepare{*body}};
        }
        case T::shopSearch: {
            const auto query = reader.text("query");
            if (!query) return std::nullopt;
            const auto store = reader.text("store");
            // An unknown store does not refuse the search; it only leaves the store open.
            const std::optional<ShopStore> chosen = store == "naver"     ? std::optional(ShopStore::naver)
                                                    : store == "coupang" ? std::optional(ShopStore::coupang)
                                                                         : std::nullopt;
            return AgentAction{AgentAction::ShopSearch{*query, chosen}};
        }
        case T::flightSearch: {
            const auto from = reader.text("from_airport");
            const auto to = reader.text("to_airport");
            const auto depart = reader.day("depart");
            if (!from || !to || !depart) return std::nullopt;
            const auto adults = reader.integer("adults");
            // At least one adult: absent, 0 and -3 all give 1, while 3 stays 3. An unreadable
            // return day leaves the return open.
            return AgentAction{AgentAction::FlightSearch{{upper(*from), upper(*to), *depart, reader.day("return"),
                                                          !adults || *adults < 2 ? 1 : *adults, reader.text("airline")}}};
        }
        case T::goalCreate: return goal(reader);
        case T::memoryAdd: {
            const auto key = reader.text("memory_key");
            const auto value = reader.text("memory_value");
            if (!key || !value) return std::nullopt;
            return AgentAction{AgentAction::MemoryAdd{*key, *value}};
        }
        case T::undo: {
            const auto id = reader.text("action_id");
            if (!id) return std::nullopt;
            return AgentAction{AgentAction::Undo{*id}};
        }
        // plannable leaves this kind out and parse filters by that list, so it does not arrive
        // here from parse.
        case T::webStep: break;
    }
    return std::nullopt;
}

// std::includes needs both ranges sorted alike, which std::set provides. An empty part is
// contained in any whole, so text without an address passes.
bool subset(const std::set<std::string>& part, const std::set<std::string>& whole) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

}  // namespace

AgentPlan parse(const json& answer, std::string_view ownerWords, const std::optional<std::string>& pointedFrom,
                const Lookup& lookup, const Lookup& phoneLookup, AgentDate /*now*/) {
    AgentPlan plan;
    if (!answer.is_object()) return plan;
    const auto sayAt = answer.find("say");
    const std::string say = sayAt != answer.end() && sayAt->is_string() ? sayAt->get<std::string>() : "";
    plan.say = tessel::text::trimmed(AssistantPrompt::undash(say));

    const auto typed = AgentGuard::typedAddresses(ownerWords);
    Draft draft;
    const auto askAt = answer.find("ask");
    // One element that is not text voids the whole list of questions.
    if (askAt != answer.end() && askAt->is_array() &&
        std::all_of(askAt->begin(), askAt->end(), [](const json& e) { return e.is_string(); })) {
        for (const auto& element : *askAt) {
            const auto& question = element.get_ref<const std::string&>();
            // A question that names an address the owner did not type is dropped, so that the
            // model cannot slip one in through a choice the user then taps.
            if (!question.empty() && subset(AgentGuard::typedAddresses(question), typed)) draft.ask.push_back(question);
        }
    }

    const auto actionAt = answer.find("action");
    std::optional<AgentActionType> kind;
    if (actionAt != answer.end() && actionAt->is_object()) {
        const auto typeAt = actionAt->find("type");
        if (typeAt != actionAt->end() && typeAt->is_string()) {
            kind = agentActionType(typeAt->get_ref<const std::string&>());
            // A known kind must also be on the list the schema offers; the schema sent to a model
            // does not by itself bind its answer.
            if (kind && std::find(plannable().begin(), plannable().end(), *kind) == plannable().end()) kind.reset();
        }
    }
    if (kind) {
        // Calling an empty std::function throws, so a lookup that was not given is replaced by one
        // that finds nobody.
        const Lookup none = [](const std::string&) { return std::vector<std::string>{}; };
        const Context context{ownerWords, pointedFrom, lookup ? lookup : none, phoneLookup ? phoneLookup : none};
        plan.action = read(*kind, Reader(*actionAt), context, draft);
        // The general question is the last resort, used when a plannable kind lacked a field and
        // nothing more exact was noted. An unknown kind gets no question. When the action is
        // complete, the model's questions stay in the plan beside it.
        if (!plan.action && draft.ask.empty() && draft.contactChoices.empty())
            draft.ask = {tessel::L("다시 한번 자세히 말해 줄래?")};
    }
    plan.ask = std::move(draft.ask);
    plan.contactChoices = std::move(draft.contactChoices);
    return plan;
}

// Rates an address by the strongest source that supports it: typed by the owner, then a contact
// the owner named, then the sender of the pointed mail. Without an address the name is looked up
// instead.
RecipientResult recipient(const std::optional<std::string>& name, const std::optional<std::string>& address,
                          std::string_view ownerWords, const std::optional<std::string>& pointedFrom,
                          const Lookup& lookup) {
    std::optional<std::string> key;
    if (name) {
        const std::string trimmed = trimBlanks(*name);
        if (!trimmed.empty()) key = ContactsFinder::normalize(trimmed);
    }
    const std::string said = ContactsFinder::normalize(ownerWords);
    // Contacts are consulted only for names found in the owner's words, so a name the model
    // brought in from elsewhere cannot pull an address from them.
    const bool nameSaid = key && said.find(*key) != std::string::npos;
    const auto contacts = [&] {
        std::vector<std::string> found = lookup && key ? lookup(*key) : std::vector<std::string>{};
        // Lowered like the given address, so that the comparison below ignores letter case.
        for (auto& entry : found) entry = lower(entry);
        return found;
    };
    const std::string a = address ? lower(trimBlanks(*address)) : "";
    if (!a.empty()) {
        const auto make = [&](Provenance provenance) { return RecipientOK{{key, a, provenance}}; };
        if (AgentGuard::typedAddresses(ownerWords).contains(AgentGuard::normalized(a))) return make(Provenance::ownerWords);
        if (nameSaid) {
            const auto found = contacts();
            if (std::find(found.begin(), found.end(), a) != found.end()) return make(Provenance::contact);
        }
        if (pointedFrom && lower(*pointedFrom) == a) return make(Provenance::pointedMail);
        // An address without any support is not refused here. It goes on marked as untrusted, and
        // whoever handles the action must heed the mark.
        return make(Provenance::untrusted);
    }
    if (!key) return RecipientMissing{tessel::L("받는 사람")};
    if (!nameSaid) return RecipientMissing{*key};
    auto found = contacts();
    // std::unique removes only neighbours, so the list is sorted first. As the entries are already
    // lowered, two that differ only in letter case count as one and cause no needless choice.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.empty()) return RecipientMissing{*key};
    if (found.size() == 1) return RecipientOK{{key, found.front(), Provenance::contact}};
    RecipientChoose choose;
    for (const auto& entry : found) choose.entries.push_back(*key + " <" + entry + ">");
    return choose;
}

std::optional<json> extractJSON(std::string_view text) {
    const auto first = text.find('{');
    const auto last = text.rfind('}');
    // Covers a reply without braces and one where the last "}" stands before the first "{".
    if (first == std::string_view::npos || last == std::string_view::npos || first >= last) return std::nullopt;
    // Prose around the object is cut away: from 'Sure: {"say":"ok"} bye' only '{"say":"ok"}' is
    // parsed. Two objects in one reply form a single span, which is not one JSON value.
    json value = tessel::jsondepth::parse(text.substr(first, last - first + 1)).value;
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::optional<AgentDate> date(std::string_view text) {
    // regex_match must cover the whole text, so even a trailing blank refuses it. The patterns are
    // built once, on first use.
    static const std::regex zonedForm(
        R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:\d{2}))");
    static const std::regex minuteZoned(R"((\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(Z|[+-]\d{2}:\d{2}(?::\d{2})?))");
    static const std::regex localForm(R"((\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2}))?)");
    const std::string subject(text);
    std::smatch m;
    if (std::regex_match(subject, m, zonedForm)) {
        // The pattern checks only the shape of the zone; an offset out of range refuses the whole
        // date instead of being ignored.
        const auto offset = offsetSeconds(m[8]);
        if (!offset) return std::nullopt;
        double fraction = 0;
        if (m[7].matched) {
            // The point is the decimal point whatever the user's locale.
            const std::string digits = "0" + m[7].str();
            // The group includes its point, so ".25" is read as "0.25".
            std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
        }
        return zoned({number(m[1]), number(m[2]), number(m[3]), number(m[4]), number(m[5]), number(m[6])}, *offset,
                     fraction);
    }
    if (std::regex_match(subject, m, minuteZoned)) {
        const auto offset = offsetSeconds(m[6]);
        if (!offset) return std::nullopt;
        return zoned({number(m[1]), number(m[2]), number(m[3]), number(m[4]), number(m[5])}, *offset);
    }
    // "yyyy-MM-dd HH:mm" has no seconds form; the "T" forms have both.
    if (std::regex_match(subject, m, localForm) && !(subject[10] == ' ' && m[6].matched))
        return local({number(m[1]), number(m[2]), number(m[3]), number(m[4]), number(m[5]), number(m[6])});
    return std::nullopt;
}

std::optional<AgentDate> day(std::string_view text) {
    static const std::regex form(R"((\d{4})-(\d{2})-(\d{2}))");
    const std::u32string points = tessel::text::codePoints(text);
    // Counted in code points, so the cut below cannot split a character of several bytes.
    if (points.size() < 10) return std::nullopt;
    // Only the first ten characters matter: "2026-11-10T09:00" gives local midnight of 10
    // November, its time ignored.
    const std::string first = tessel::text::encodeUTF8(points.substr(0, 10));
    std::smatch m;
    if (!std::regex_match(first, m, form)) return std::nullopt;
    return local({number(m[1]), number(m[2]), number(m[3])});
}

}  // namespace kettlemoor::AgentPlanner
