#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Browsing/PageSnapshot.hpp"

namespace kettlemoor {

// Tells payment and order pages, and buttons that would pay or order, from what a snapshot holds;
// the agent hands those to the owner instead of going on. Every rule works on text alone.
namespace CheckoutDetector {

// The reason the page is a payment or order page, or none.
std::optional<std::string> page(const std::string& url, const std::string& title, const std::vector<std::string>& frames);
// The reason clicking the element would pay or order, or none.
std::optional<std::string> element(const PageElement& element);

// The steps the two rules are made of.
std::optional<std::string> paymentHost(const std::string& address);
std::optional<std::string> checkoutToken(const std::string& address);
std::optional<std::string> titleToken(const std::string& title);
std::optional<std::string> payWord(const std::string& label);

}  // namespace CheckoutDetector

}  // namespace kettlemoor
