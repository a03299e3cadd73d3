/*
 * Renders made-up notes to picture files. The helpers build StickyNote values directly and draw
 * them through StickyNoteView without actions, so the text is part of the picture and neither a
 * store nor a window is needed. render() then takes each scene through both appearances.
 */
#include "Kettlemoor/UI/Office/StickyQA.hpp"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Office/StickyNoteView.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::StickyQA {
namespace {

using namespace viewkit;

// How far apart neighbouring notes of the board scene lie, both across and down.
constexpr double kStep = 24;

// The colour's raw value serves as the id, which is unique on the board because each colour
// appears there once.
StickyNote note(StickyColor color, std::string text, bool folded = false) {
    return {.id = std::string(rawValue(color)), .text = std::move(text), .color = color, .folded = folded};
}

// The padding leaves room for the note's shadow, which is drawn outside its frame.
View single(StickyNote sample) { return StickyNoteView(std::move(sample)).body().padding(12); }

// Each later note sits one step left of and below the one before, as the store places them.
View board() {
    const StickyNote notes[] = {
        note(StickyColor::lemon, "회의 10시"),
        note(StickyColor::peach, "택배 찾기", true),
        note(StickyColor::mint, ""),
        note(StickyColor::sky, "점심 뭐 먹지?"),
        note(StickyColor::lilac, "오늘도 화이팅 ✨"),
    };
    // With five notes this is 24 * 4 = 96. The first note sits at (96, 0) and the last at (0, 96),
    // so no offset is negative.
    const double last = kStep * (std::size(notes) - 1);
    std::vector<View> layers;
    for (std::size_t i = 0; i < std::size(notes); ++i) {
        layers.push_back(StickyNoteView(notes[i]).body().offset(last - kStep * i, kStep * i));
    }
    // The frame grows by the same 96 each way, to 316 by 276, and so holds every note in full.
    // Later layers lie over earlier ones.
    return ZStack(Alignment::topLeading, std::move(layers))
        .frame(StickyNoteView::width + last, StickyNoteView::height + last, Alignment::topLeading)
        .padding(12);
}

}  // namespace

std::vector<std::filesystem::path> render(const std::filesystem::path& folder) {
    const std::pair<std::string_view, View> scenes[] = {
        {"short", single(note(StickyColor::lemon, "우유 사 오기 🥛"))},
        {"long", single(note(StickyColor::mint,
                             "다음 주 발표 준비: 자료 모으기, 슬라이드 초안 만들기, 팀장님께 검토 부탁드리기, "
                             "리허설 두 번, 질문 목록 정리, 회의실 예약 확인, 노트북 충전기 챙기기, "
                             "끝나면 다 같이 맛있는 저녁 먹기. 그리고 금요일까지 보고서 마무리, 월요일 아침 "
                             "회의 전에 숫자 한 번 더 확인하고, 디자인 팀에 아이콘 시안 받기, 고객사 메일 "
                             "답장하기, 출장 영수증 정리해서 올리기"))},
        {"board", board()},
    };
    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};

    std::vector<std::filesystem::path> written;
    // Three scenes in two appearances give six files, starting with "sticky-short-light.png" and
    // "sticky-short-dark.png".
    for (const auto& [scene, view] : scenes) {
        for (const auto& [appearance, name] : appearances) {
            const auto file = folder / ("sticky-" + std::string(scene) + "-" + std::string(name) + ".png");
            DashboardSnapshot::snapshot(view, appearance, file);
            // Listed only once snapshot() has returned, so a path in the list stands for a
            // finished picture.
            written.push_back(file);
        }
    }
    return written;
}

}  // namespace kettlemoor::StickyQA
