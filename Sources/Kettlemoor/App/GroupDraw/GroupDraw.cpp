/*
 * Takes a draw from its list of entries to its result. start() makes a share from the current
 * settings, books it, sends it to the peers if sharing is on and plays it; received() books a
 * peer's share and then plays it, announces it or stays silent. Booking comes first in both, so a
 * draw the book refuses goes no further. play() puts a draw on the stage and leaves one delayed
 * call in land_ to mark its landing, and publish() tells listeners to read the state again.
 */
#include "Kettlemoor/App/GroupDraw/GroupDraw.hpp"

#include <algorithm>

#include "Kettlemoor/Sprite/Looks/DesktopKit.hpp"
#include "Kettlemoor/Services/Draws/DrawRandom.hpp"
#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/App/GroupDraw/SocialDrawPeers.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/GroupDraw/GroupDrawPanel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

constexpr const char* gameKey = "draw.game";
constexpr const char* itemsKey = "draw.items";
constexpr std::size_t announcementLength = 200;

// Stored entries are cleaned again and empty ones dropped, so the model starts with usable entries
// and no more than maxItems. A missing value or one of another type gives an empty list.
std::vector<std::string> storedItems(const platform::SettingsStore& store) {
    std::vector<std::string> items;
    const auto value = store.value(itemsKey);
    const auto* list = value ? value->get<platform::SettingsValue::Array>() : nullptr;
    if (!list) return items;
    for (const auto& entry : *list) {
        const auto* text = entry.get<std::string>();
        if (!text) continue;
        if (auto item = DrawShare::cleaned(*text); !item.empty()) items.push_back(std::move(item));
        if (items.size() == DrawShare::maxItems) break;
    }
    return items;
}

// Counts the entries that survive cleaning, which lets start() tell too few entries from entries
// that are too long.
std::size_t usableCount(const std::vector<std::string>& items) {
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const std::string& item) { return !DrawShare::cleaned(item).empty(); }));
}

}  // namespace

// The game and the items are read through defaults_, as the parameter has been moved from by then.
// This relies on defaults_ being declared before them. An unknown stored game falls back to
// roulette.
GroupDraw::GroupDraw(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, DrawPeers& peers,
                     Hooks hooks)
    : defaults_(std::move(defaults)),
      queue_(queue),
      peers_(peers),
      hooks_(std::move(hooks)),
      game_(drawGame(defaults_->string(gameKey).value_or("")).value_or(DrawGame::roulette)),
      items_(storedItems(*defaults_)) {}

GroupDraw& GroupDraw::shared() {
    // The model keeps a reference to the peers, so they are declared first: made before it and
    // destroyed after it.
    static SocialDrawPeers peers;
    static GroupDraw instance(AppDefaults::store(), platform::MainQueue::shared(), peers,
                              Hooks{
                                  .seed = DrawRandom::seed,
                                  .reduceMotion = [] { return DesktopKit::reduceMotion(); },
                                  .quiet = [] { return AppDefaults::store()->booleanReading("quiet.mode"); },
                                  .announce =
                                      [](std::string text) {
                                          SpeechOptions options;
                                          options.repeats = true;
                                          SpeechBubbleCenter::shared().say(std::move(text), SpeechSource::system,
                                                                           std::move(options));
                                      },
                                  .panelVisible = [] { return GroupDrawPanel::visible(); },
                                  .openPanel = [] { GroupDrawPanel::show(GroupDraw::shared()); },
                              });
    return instance;
}

void GroupDraw::publish() { changed.emit(); }

void GroupDraw::setGame(DrawGame game) {
    game_ = game;
    defaults_->set(gameKey, std::string(rawText(game)));
    publish();
}

// The title lives in memory only, unlike the game and the items, which are written to the
// settings.
void GroupDraw::setTitle(std::string title) {
    title_ = std::move(title);
    publish();
}

// The list is taken as given, with no cleaning or limit; add() is where single entries are
// checked.
void GroupDraw::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    storeItems();
    publish();
}

void GroupDraw::removeItem(std::size_t position) {
    if (position >= items_.size()) return;
    // Working on a copy and passing it to setItems() gets the list stored and published in one
    // place.
    auto items = items_;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
    setItems(std::move(items));
}

void GroupDraw::storeItems() {
    platform::SettingsValue::Array list(items_.begin(), items_.end());
    defaults_->set(itemsKey, std::move(list));
}

void GroupDraw::setShare(bool share) {
    share_ = share;
    publish();
}

bool GroupDraw::add(std::string_view item) {
    auto text = DrawShare::cleaned(item);
    // False means that nothing was left after cleaning or that the list is full; the list is then
    // unchanged.
    if (text.empty() || items_.size() >= DrawShare::maxItems) return false;
    auto items = items_;
    items.push_back(std::move(text));
    setItems(std::move(items));
    return true;
}

void GroupDraw::addPeople() {
    std::vector<std::string> names{peers_.nickname()};
    for (auto& name : peers_.onlineFriendNames()) names.push_back(std::move(name));
    auto meet = peers_.meetNames();
    // Friends keep the order of their list, while the meet's names are sorted so that their order
    // is stable.
    std::sort(meet.begin(), meet.end());
    names.insert(names.end(), meet.begin(), meet.end());
    for (const auto& name : names) {
        // items_ is searched again for each name, so someone who is both a friend and in the meet
        // is added once. When the list is full, add() refuses and the remaining names are left
        // out.
        if (std::find(items_.begin(), items_.end(), name) == items_.end()) add(name);
    }
}

GroupDraw::Audience GroupDraw::audience() const { return {peers_.nearby(), peers_.meetLive()}; }

bool GroupDraw::start(double now) {
    // The seed is drawn once and goes into making the share. The winner is not picked here but
    // worked out from the share by DrawRules::plan.
    const auto share = DrawShare::make(game_, title_, items_, hooks_.seed());
    if (!share) {
        // With one usable entry the notice asks for at least two; with five, the count is fine and
        // the length is to blame.
        const std::size_t usable = usableCount(items_);
        // Enough entries that are together too long for one share need their own reason.
        notice_ = usable >= DrawShare::minItems && usable <= DrawShare::maxItems
                      ? tessel::L("항목이 너무 길어요. 항목이나 제목을 줄여 주세요")
                      : tessel::L("항목을 2개 이상 넣어 주세요");
        publish();
        return false;
    }
    DrawRecord record{.share = *share, .from = tessel::L("나"), .sender = "me", .at = now, .ended = false};
    // Booking comes before sending, so a refused draw reaches nobody. The record is copied in
    // because play() needs it afterwards.
    if (const auto refused = book_.add(record, now)) {
        notice_ = refusalNotice(*refused);
        publish();
        return false;
    }
    notice_.reset();
    if (share_) {
        const auto [nearby, meet] = audience();
        for (const auto& id : nearby) peers_.sendToFriend(id, *share);
        if (meet) peers_.sendToMeet(*share);
    }
    // play() publishes, which also covers the new book entry and the cleared notice.
    play(record);
    return true;
}

void GroupDraw::play(const DrawRecord& record) {
    // The landing of an earlier draw must be cancelled, or it would mark this one as landed too
    // soon.
    land_.cancel();
    stage_ = record;
    if (hooks_.reduceMotion()) {
        // With a start this far back, any animation time measured from it is long over.
        started_ = distantPast;
        landed_ = true;
    } else {
        started_ = queue_.clock().now();
        landed_ = false;
        // The handle lives in the model, so a model that is gone is never called back.
        land_ = queue_.after(DrawRules::duration(record.share.game, DrawRules::plan(record.share)), [this] {
            landed_ = true;
            publish();
        });
    }
    publish();
}

void GroupDraw::received(const DrawShare& share, std::string_view name, const std::string& sender, bool bubble,
                         double now) {
    // The share comes from another machine, so it is checked before use, and one that fails is
    // dropped without a notice.
    const auto checked = DrawShare::received(share);
    if (!checked) return;
    std::string from = SocialText::clean(name, 16);
    if (from.empty()) from = tessel::L("친구");
    DrawRecord record{.share = *checked, .from = from, .sender = sender, .at = now, .ended = false};
    // A returned value is a refusal. It stays silent here, since the notice line is for the user's
    // own draws; a share that arrives both from a friend and through the meet is booked once.
    if (book_.add(record, now)) return;
    // Quiet mode holds back only the show: the draw is already in the book and listeners hear of
    // it.
    publish();
    if (hooks_.quiet()) return;
    if (hooks_.panelVisible()) {
        // An open panel shows the draw at once, replacing what is on the stage even if that has
        // not landed yet.
        play(record);
        return;
    }
    if (!bubble) return;
    const auto plan = DrawRules::plan(*checked);
    const std::string what = checked->title.value_or(label(checked->game));
    const std::string line = tessel::L("%@ %@의 %@: 👑 %@", std::string(mark(checked->game)), from, what,
                                       checked->items[static_cast<std::size_t>(plan.winner)]);
    auto text = tessel::text::trimmed(AssistantPrompt::undash(line));
    // The limit counts characters, not bytes, because Korean letters and emoji take several bytes
    // each.
    if (tessel::text::characterCount(text) > announcementLength) text = tessel::text::prefix(text, announcementLength);
    if (!text.empty()) hooks_.announce(std::move(text));
}

void GroupDraw::remove(const std::string& id) {
    book_.remove(id);
    if (stage_ && stage_->share.id == id) {
        // An empty stage runs nothing, so the start button must not stay blocked by a landing
        // that will never come.
        land_.cancel();
        stage_.reset();
        started_ = distantPast;
        landed_ = true;
    }
    publish();
}

// The stage is left alone, so a draw that is ended while shown stays in view.
void GroupDraw::end(const std::string& id) {
    book_.end(id);
    publish();
}

void GroupDraw::show() {
    // Pruning before the panel opens keeps draws older than a day out of its list.
    book_.prune(queue_.clock().now());
    publish();
    hooks_.openPanel();
}

// Puts a given stage and book in place as already landed. The pending landing is cancelled first,
// so it cannot publish later, and no settings are written.
void GroupDraw::qaSet(std::optional<DrawRecord> stage, DrawBook book) {
    land_.cancel();
    book_ = std::move(book);
    stage_ = std::move(stage);
    started_ = distantPast;
    landed_ = true;
    publish();
}

}  // namespace kettlemoor
