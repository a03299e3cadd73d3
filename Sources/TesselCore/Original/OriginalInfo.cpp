/*
 * Holds the table of built-in characters, pairing each one's localised texts with its art; callers
 * share one list by reference.
 */
#include "TesselCore/Original/OriginalInfo.hpp"

#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Original/OriginalArt.hpp"

namespace tessel {

const std::vector<OriginalInfo>& OriginalInfo::all() {
    static const std::vector<OriginalInfo> originals{
        {"original-tan-cat", L("태닝 고양이"), L("킥플립"), L("햇볕에 그을린 스케이터 고양이. 킥플립 한 방에 윙크까지 해요."),
         OriginalArt::tanCat()},
    };
    return originals;
}

}  // namespace tessel
