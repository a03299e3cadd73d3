/*
 * Supplies what a meadow friend does and says when clicked or petted. The fixed list of answers is
 * built once and shared by reference, while the spoken lines are looked up through tessel::L on
 * each call.
 */
#include "Kettlemoor/App/Meadow/MeadowReaction.hpp"

#include <initializer_list>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

std::vector<std::string> localised(std::initializer_list<const char*> keys) {
    std::vector<std::string> lines;
    for (const char* key : keys) lines.push_back(tessel::L(key));
    return lines;
}

}  // namespace

const std::vector<MeadowReaction>& MeadowReaction::plays() {
    static const std::vector<MeadowReaction> all{
        {Reaction::hearts, BuddyGait::special}, {Reaction::giggle, BuddyGait::eat},
        {Reaction::jump, BuddyGait::walk},      {Reaction::spin, BuddyGait::stand},
        {Reaction::blush, BuddyGait::special},  {Reaction::surprised, BuddyGait::stand},
        {Reaction::sneeze, BuddyGait::stand},   {Reaction::hearts, BuddyGait::sleep},
    };
    return all;
}

std::vector<std::string> MeadowReaction::lines() const {
    // The reaction is tested before the gait, so pout and dizzy keep their own lines whatever the
    // gait is. Only then does the gait decide: hearts with sleep gives the resting lines, hearts
    // with special falls through to the general ones.
    if (reaction == Reaction::pout) return localised({"그만 눌러요, 흥!", "이제 안 놀아 줄 거예요"});
    if (reaction == Reaction::dizzy) return localised({"어질어질…", "세상이 빙글빙글 돌아요", "눈앞이 핑핑 돌아요"});
    if (gait == BuddyGait::sleep) return localised({"잠깐 앉아서 쉴래요", "풀밭이 폭신해요"});
    if (gait == BuddyGait::eat) return localised({"냠냠, 맛있어요", "간식 먹는 중이에요"});
    return localised({"헤헤, 불렀어요?", "안녕! 오늘도 같이 놀아요", "간지러워요", "뭐 하고 있어요?", "저 여기 있어요!"});
}

std::vector<std::string> MeadowReaction::petLines() {
    return localised({"쓰담쓰담 좋아요", "헤헤, 기분 좋아요", "더 쓰다듬어 주세요"});
}

}  // namespace kettlemoor
