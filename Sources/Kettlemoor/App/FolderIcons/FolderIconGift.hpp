#pragma once

#include <optional>

#include "Kettlemoor/App/FolderFriends/FolderIconStyle.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"

namespace kettlemoor {

// The sponsor gift a style needs before pickers offer it: the ribbon's.
std::optional<SponsorGift> gift(FolderIconStyle style);

}  // namespace kettlemoor
