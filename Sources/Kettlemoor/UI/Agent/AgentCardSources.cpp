#include "Kettlemoor/UI/Agent/AgentCardSources.hpp"

#include "Kettlemoor/Agent/Mail/MailSender.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"

namespace kettlemoor {

AgentCardSources& AgentCardSources::shared() {
    static AgentCardSources sources = [] {
        AgentCardSources made;
        made.sendingAccounts = [] {
            std::vector<SendingAccount> list;
            for (const auto& account : MailAccounts::shared().accounts())
                list.push_back({account.id(), MailSender::address(account)});
            return list;
        };
        return made;
    }();
    return sources;
}

}  // namespace kettlemoor
