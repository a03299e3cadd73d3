/*
 * Names the approval tiers in Korean and decides how an act may run from its kind, its origin and
 * the concerns raised about it. A blocking concern ends the decision at once; the other rules can
 * raise the kind's default tier but not lower it. Tiers are compared with <, so their order in the
 * enum is part of the rules.
 */
#include "Kettlemoor/Agent/AgentPolicy.hpp"

#include <algorithm>

#include "TesselCore/Localization.hpp"

namespace kettlemoor {

std::string label(Tier tier) {
    switch (tier) {
        case Tier::auto_: return tessel::L("바로 하기");
        case Tier::preapproved: return tessel::L("규칙에 맞으면 바로");
        case Tier::confirm: return tessel::L("매번 확인");
        case Tier::prepareOnly: return tessel::L("준비만, 실행은 내가");
        case Tier::blocked: return tessel::L("하지 않기");
    }
    return "";
}

namespace AgentPolicy {

namespace {

Tier defaultTier(AgentActionType type) {
    using T = AgentActionType;
    // A kind not listed falls to confirm, so a new one asks the user until it is given a tier
    // here.
    switch (type) {
        case T::messagePrepare:
        case T::kakaoPrepare:
        case T::flightSearch: return Tier::prepareOnly;
        case T::shopSearch:
        case T::memoryAdd:
        case T::undo: return Tier::auto_;
        default: return Tier::confirm;
    }
}

}  // namespace

Decision decideWithDefaults(const AgentAction& action, Origin origin, const std::vector<Concern>& concerns) {
    Decision decision{defaultTier(action.type()), false, {}};
    const auto blocking = [](const Concern& c) { return c.blocking; };
    // A blocked act keeps needsReview false and lists only the blocking messages.
    if (std::any_of(concerns.begin(), concerns.end(), blocking)) {
        decision.tier = Tier::blocked;
        for (const auto& concern : concerns)
            if (concern.blocking) decision.reasons.push_back(concern.message);
        return decision;
    }
    const bool fixed = decision.tier == Tier::prepareOnly;
    if (!concerns.empty()) {
        // prepareOnly ranks above confirm and so stays as it is.
        if (decision.tier < Tier::confirm) decision.tier = Tier::confirm;
        for (const auto& concern : concerns) decision.reasons.push_back(concern.message);
    } else if (origin == Origin::background && decision.tier <= Tier::preapproved && !fixed) {
        // A shopSearch from the background with no concerns goes from auto_ to confirm here.
        decision.reasons.push_back(tessel::L("자리를 비운 사이 찾은 일이라 카드로만 남겨요"));
        decision.tier = Tier::confirm;
    }
    using T = AgentActionType;
    const auto type = action.type();
    const auto recipients = action.recipients();
    const bool fromElsewhere = [&] {
        if (const auto* a = std::get_if<AgentAction::EventAdd>(&action.value)) return !a->draft.fromOwnerWords;
        if (const auto* a = std::get_if<AgentAction::ReminderAdd>(&action.value)) return !a->draft.fromOwnerWords;
        return false;
    }();
    // Review comes on top of the tier: a mailSend at confirm still needs it, and one untrusted
    // recipient is enough for any kind.
    decision.needsReview = decision.tier == Tier::preapproved || type == T::mailSend || type == T::mailReply ||
                           type == T::messageSend || type == T::goalCreate || type == T::webStep || fromElsewhere ||
                           std::any_of(recipients.begin(), recipients.end(),
                                       [](const Recipient& r) { return r.provenance == Provenance::untrusted; });
    return decision;
}

}  // namespace AgentPolicy

}  // namespace kettlemoor
