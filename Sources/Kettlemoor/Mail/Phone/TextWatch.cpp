#include "Kettlemoor/Mail/Phone/TextWatch.hpp"

#include <algorithm>

#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

TextWatch::TextWatch(const platform::Clock& clock, platform::MainQueue& queue, Background background, Arrived arrived,
                     std::function<void()> flush)
    : clock_(clock), queue_(queue), background_(std::move(background)), arrived_(std::move(arrived)),
      flush_(std::move(flush)), switch_(background_, [this] {
          std::lock_guard lock(mutex_);
          apply();
      }) {}

TextWatch::~TextWatch() {
    switch_.stop();
    timer_.cancel();
    std::lock_guard lock(mutex_);
    watch_.reset();
}

TextWatch& TextWatch::shared() {
    // Never destroyed: a look may still be finishing on background work while the program ends.
    static auto* watch = new TextWatch(
        platform::SystemClock::shared(), platform::MainQueue::shared(),
        [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); },
        [](InboxItem item) {
            platform::MainQueue::shared().post([item = std::move(item)] {
                InboxCenter& center = InboxCenter::shared();
                center.add({item}, InboxItem::Kind::message);
                center.flush();
            });
        },
        [] { InboxCenter::shared().flush(); });
    return *watch;
}

void TextWatch::follow(InboxSettings& settings) {
    timer_ = queue_.every(interval, interval / 10, [this] {
        if (!switch_.wanted()) return;
        background_([this] { probe(); });
        if (flush_) flush_();
    });
    switch_.follow(settings.messagesSwitched, settings.messages());
}

void TextWatch::want(bool on) { switch_.want(on); }

void TextWatch::apply() {
    if (!switch_.wanted()) {
        watch_.reset();
        following_ = false;
        return;
    }
    const KdeConnect::Found found = KdeConnect::find();
    access_ = found.phone ? InboxAccess::ok : found.reach == KdeConnect::Reach::missing ? InboxAccess::missing
                                                                                         : InboxAccess::denied;
    if (!found.phone) {
        // A phone that is only away keeps its watch: its texts come once it is back.
        if (found.reach != KdeConnect::Reach::away) watch_.reset();
    } else if (!watch_ || watch_->phone().id != found.phone->id || !watch_->watching()) {
        watch_.reset();
        watch_ = KdeConnect::ConversationWatch::start(*found.phone, clock_.now(),
                                                      [this](const KdeConnect::Text& text) {
                                                          arrived_(item(text, clock_.now()));
                                                      });
        if (!watch_) access_ = InboxAccess::missing;
    }
    following_ = found.phone && watch_;
}

InboxAccess TextWatch::probe() {
    std::lock_guard lock(mutex_);
    apply();
    return access_;
}

InboxItem TextWatch::item(const KdeConnect::Text& text, double now) {
    InboxItem item;
    item.kind = InboxItem::Kind::message;
    item.who = text.from;
    if (!text.body.empty()) item.preview = text.body;
    // A date from the future (the phone's clock) is not believed.
    item.date = std::min(text.date, now);
    return item;
}

}  // namespace kettlemoor
