/*
 * Builds the agent centre and links it to the rest of the program. The constructor ties the
 * switches and the policy to one settings store and one change signal, and sets up the stores and
 * the executor, while Surroundings::program supplies the default ways out to chat, mail, contacts
 * and worker threads. Time and queue both come from around, so replacing its queue moves the
 * centre and the executor to another clock together. active tells whether the agent may work at
 * all, and wantsAgent whether a chat message is a task for it.
 */
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"

#include <algorithm>
#include <initializer_list>

#include "Kettlemoor/Agent/Native/AgentCalendar.hpp"
#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Files.hpp"
#include "Platform/WorkerPool.hpp"
#include "Platform/ProgramEnd.hpp"

namespace kettlemoor {

namespace {

// An unreadable stored policy gives the empty one and stays stored until the next assignment.
Setting<AgentPolicy::Settings>::Codec policyCodec() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) { return AgentPolicy::stored(store, key); },
        [](platform::SettingsStore& store, std::string_view key, const AgentPolicy::Settings& value) {
            const std::string text = value.toJSON().dump();
            // Stored as the bytes of the JSON text, not as a settings string.
            store.set(key, platform::SettingsValue::Data(text.begin(), text.end()));
        },
    };
}

bool any(std::string_view lower, std::string_view compact, std::initializer_list<std::string_view> keywords) {
    return std::any_of(keywords.begin(), keywords.end(), [&](std::string_view keyword) {
        // Each keyword is tried twice, as written against the lowered text and compacted against
        // the compacted text; one hit in either form is enough.
        return textmatch::contains(lower, keyword) || textmatch::contains(compact, textmatch::compact(keyword));
    });
}

}  // namespace

// Relies on the order of the members in the header: the store and willChange come before the
// settings that use them, and pending before the executor. around is built after the executor, so
// the clock callback may run only once construction is over.
AgentCenter::AgentCenter(std::shared_ptr<platform::SettingsStore> defaults, const std::filesystem::path& root,
                         OwnAIReady ownAIReady, Executor::Delay delay)
    : defaults_(std::move(defaults)), ownAIReady_(std::move(ownAIReady)),
      enabled(*defaults_, "assistant.agent.enabled", codec::lenientSwitch(), willChange),
      consented(*defaults_, "assistant.agent.consent", codec::lenientSwitch(), willChange),
      policy(*defaults_, std::string(AgentPolicy::storedKey), policyCodec(), willChange),
      browserOn(*defaults_, "assistant.agent.browser", codec::strictSwitch(true), willChange), pending(root),
      executor(pending, std::move(delay), [this] { return now(); }), goals(root / "goals"), memory(root / "profile.json") {}

AgentCenter& AgentCenter::shared() {
    static AgentCenter center(AppDefaults::store(), platform::files::dataFolder() / "Agent", chosenProvider,
                              Executor::queueDelay(platform::MainQueue::shared()));
    // Connected after the centre exists and, being the later static, destroyed before it.
    static const platform::Subscription ending = platform::ProgramEnd::stopping().connect([] { center.stopRun(); });
    return center;
}

AgentCenter::Surroundings AgentCenter::Surroundings::program() {
    Surroundings made;
    made.appendMessage = [](ChatMessage message) { AssistantModel::shared().append(std::move(message)); };
    made.ownAI = AgentAI::active;
    made.mailAccounts = [] { return MailAccounts::shared().accounts(); };
    made.inboxMemory = [] { return InboxCenter::memory(); };
    made.inAgentList = [](const std::string& reminderID) { return AgentCalendar::program().inAgentList(reminderID); };
    made.requestContacts = [](std::function<void()> answered) {
        // The answer itself is dropped: the caller goes on whether access was granted or refused.
        ContactsFinder::requestIfNeeded(ContactsFinder::Store::program(),
                                        [answered = std::move(answered)](bool) { answered(); });
    };
    // The flag picks what is looked up: false for mail addresses, true for phone numbers.
    made.addresses = [](const std::string& name) { return ContactsFinder::lookup(name, false); };
    made.phones = [](const std::string& name) { return ContactsFinder::lookup(name, true); };
    made.offload = [](std::function<void()> work, std::function<void()> then) {
        auto& queue = platform::MainQueue::shared();
        // work finishes on the worker before then is posted, so then can use its results. The
        // lambda is mutable because a const closure could only copy then, not move it.
        platform::WorkerPool::shared().run([&queue, work = std::move(work), then = std::move(then)]() mutable {
            work();
            queue.post(std::move(then));
        });
    };
    return made;
}

// The queue in around is borrowed and must outlive its use here.
platform::MainQueue& AgentCenter::queue() const { return around.queue ? *around.queue : platform::MainQueue::shared(); }

AgentDate AgentCenter::now() const {
    if (!around.queue) return Executor::systemNow();
    // The queue's clock counts seconds as a fraction, so a reading of 90.25 becomes 90.25 seconds
    // after the epoch.
    const std::chrono::duration<double> seconds(around.queue->clock().now());
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(seconds));
}

bool AgentCenter::chosenProvider() { return BYOStore::shared().provider.get().has_value(); }

// Read afresh on each call, and the provider is asked about only when both switches are on.
bool AgentCenter::active() const { return enabled.get() && consented.get() && ownAIReady_(); }

bool AgentCenter::wantsAgent(std::string_view text, AssistantIntent intent) {
    using Kind = assistantintent::ActionKind;
    switch (intent) {
        // For a recognised action its kind alone decides; the keywords below are not consulted.
        case AssistantIntent::action: {
            const auto kind = assistantintent::actionKind(text);
            return kind == Kind::schedule || kind == Kind::send || kind == Kind::alarm;
        }
        // These intents may still hide a task, so they go on to the keywords; those not named here
        // are refused at once.
        case AssistantIntent::calc:
        case AssistantIntent::realtime:
        case AssistantIntent::general: break;
        default: return false;
    }
    const auto lower = textmatch::lower(text);
    const auto compact = textmatch::compact(lower);
    const auto has = [&](std::initializer_list<std::string_view> keywords) { return any(lower, compact, keywords); };
    // A single shopping word is enough, as is a single travel or remember word in the next two
    // tests.
    if (has({"최저가", "쿠팡", "네이버쇼핑", "장바구니", "주문해", "사 줘", "사줘", "구매해", "가격 비교", "가격비교"}))
        return true;
    if (has({"항공권", "비행기표", "비행기 표", "항공편", "왕복", "편도", "예매해", "예약해"})) return true;
    if (has({"기억해", "기억 해"})) return true;
    // A price watch needs a word from all three groups: a request to tell, a falling condition and
    // a price. "가격이 10만원 이하로 내려가면 알려줘" passes, while "내일 날씨 알려줘" fails for want of a condition.
    if (has({"지켜봐", "지켜 봐", "감시해", "알려줘", "알려 줘"}) &&
        has({"내려가면", "떨어지면", "이하로", "이하면", "아래로"}) &&
        has({"가격", "원", "만원", "할인", "특가", "최저가", "price"})) {
        return true;
    }
    // Sending needs a channel, a recipient marker and a verb, so "엄마에게 문자 보내 줘" passes and "메일 보여
    // 줘" does not.
    return has({"메일", "문자", "카톡", "메시지"}) && has({"한테", "에게", "께 "}) &&
           has({"보내", "써 줘", "써줘", "전해", "답장"});
}

}  // namespace kettlemoor
