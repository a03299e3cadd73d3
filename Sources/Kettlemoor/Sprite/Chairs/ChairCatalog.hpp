#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Chairs/ChairArt.hpp"

namespace kettlemoor::ChairCatalog {

// The wooden chair, the cushion sofa and the beanbag, in that order; built on first use.
const std::vector<ChairArt>& all();
// The chair with exactly that id; none for none or an id the catalogue lacks.
const ChairArt* chair(const std::optional<std::string>& id);
// The chairs everyone has and the season chairs among the owned season items, in catalogue order.
std::vector<ChairArt> available(const std::vector<std::string>& owned);

}  // namespace kettlemoor::ChairCatalog
