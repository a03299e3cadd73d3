#include "Kettlemoor/UI/Agent/AgentCardSources.hpp"

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Links/Airline.hpp"
#include "Kettlemoor/Agent/Links/KoreanLinks.hpp"
#include "Kettlemoor/Agent/Mail/MailSender.hpp"
#include "Kettlemoor/Agent/Policy/Airports.hpp"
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
        made.naverShopping = [](const std::string& query) { return Link(KoreanLinks::naverShopping(query)); };
        made.coupang = [](const std::string& query) { return Link(KoreanLinks::coupang(query)); };
        made.naverFlights = KoreanLinks::naverFlights;
        made.skyscanner = KoreanLinks::skyscanner;
        made.googleFlights = KoreanLinks::googleFlights;
        made.airportName = [](const std::string& code) { return Airports::name(code); };
        made.airlineHome = [](const std::string& typed) -> Link {
            const auto airline = Airline::find(typed);
            if (!airline) return std::nullopt;
            return airline->home();
        };
        made.remembered = [](const std::string& value) { return AgentCenter::shared().memory.filled(value); };
        return made;
    }();
    return sources;
}

}  // namespace kettlemoor
