#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Reads/ContactCard.hpp"

// Turns a name as the owner or the model wrote it (full name, given name, nickname, surname with
// a job title, with or without an honorific) into contacts and their addresses.
namespace kettlemoor::ContactsFinder {

using Card = ContactCard;

// The owner's address book as the finder may read it. The program's store is Evolution Data
// Server's address books: readable when EDS answers and has one switched on. There is no
// permission prompt, so asking means connecting.
struct Store {
    // The owner has let the program read contacts.
    std::function<bool()> authorized;
    // The owner has not been asked yet and the program can ask.
    std::function<bool()> undecided;
    // Asks the owner; done gets the answer on the main thread.
    std::function<void(std::function<void(bool granted)> done)> ask;
    // Every contact, in the store's order; called only with access, never on the main thread.
    std::function<std::vector<Card>()> all;

    static Store program();
};

// The job titles recognised after a surname; the longest one a name ends with is taken.
inline constexpr std::array<std::string_view, 22> titles{
    "부장", "차장", "과장", "대리", "주임", "사원", "팀장", "실장", "본부장", "이사", "상무",
    "전무", "사장", "대표", "원장", "선생", "교수", "매니저", "책임", "선임", "수석", "프로"};

// Whether the program may read contacts; asks the owner first while that is undecided.
void requestIfNeeded(const Store& store, std::function<void(bool allowed)> done);
// Every contact; empty without access.
std::vector<Card> cards(const Store& store);

// A name as contacts are matched by: lower case, no white space, a final 님 or 씨 dropped.
std::string normalize(std::string_view name);
// 3 for a whole name or the nickname, 2 for the given name or surname and title, 1 for a part of
// a name or of the organisation, else 0.
int score(std::string_view name, const Card& card);
// The cards that match at all, best first; equal scores keep their order.
std::vector<Card> rank(std::string_view name, const std::vector<Card>& cards);
// The e-mail addresses (and with phones, then the phone numbers) of every best match, each once.
std::vector<std::string> addresses(std::string_view name, bool phones, const std::vector<Card>& cards);
// addresses() over the program's contacts as they are now. Blocks while the store is read.
std::vector<std::string> lookup(const std::string& name, bool phones);

}  // namespace kettlemoor::ContactsFinder
