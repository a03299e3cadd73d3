#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QPointF>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/App/Season/SeasonSound.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The season board: the season's title and days, the tickets and coins, what the board holds,
// the grid of paper sheets or the stage where one sheet is torn, and the footer for buying
// tickets. Everything lasting lives in the center; the view keeps only the selection and the
// tear under way. Main thread only.
class SeasonBoardView {
public:
    struct Pending {
        int cell = 0;
        SeasonOutcome outcome;
    };
    // Where a fresh view starts; the screenshots start some views part-way.
    struct Start {
        std::optional<int> selected;
        std::optional<Pending> pending;
        double peel = 0;
        bool revealed = false;
    };
    struct Services {
        std::function<std::int64_t()> coins;  // the pet's
        std::function<void(SeasonSound::Kind)> sound;
        viewkit::Color accent = viewkit::Color::accent;
        bool reduceMotion = false;  // the system's setting, not the program's motion level
    };

    SeasonBoardView(SeasonCenter& center, platform::MainQueue& queue, Services services);
    SeasonBoardView(SeasonCenter& center, platform::MainQueue& queue, Services services, Start start);
    SeasonBoardView(const SeasonBoardView&) = delete;
    SeasonBoardView& operator=(const SeasonBoardView&) = delete;

    viewkit::View body();
    // Emitted after the view's own state changes; hosts rebuild on it and on the center's.
    platform::Signal<> changed;

    static constexpr double width = 360;
    static constexpr double stageSide = 200;
    static constexpr double finishAt = 0.45;

    // The text under a revealed prize.
    static std::string result(const SeasonOutcome& outcome);
    static int columns(std::size_t cells);
    // How far a drag folds the stage's sheet.
    static double peelFor(QPointF translation);

    // What the controls do.
    void tap(int cell);
    void tear();
    void newBoard();
    void drag(QPointF translation);
    void release(QPointF translation);
    void finish();
    void confirm();
    bool canTear() const;
    // The header's count of days to the opening or the end.
    std::string dayText() const;
    bool canBuy() const;

    const std::optional<int>& selected() const { return selected_; }
    const std::optional<Pending>& pending() const { return pending_; }
    double peel() const { return peel_; }
    bool revealed() const { return revealed_; }

private:
    enum class Phase { before, running, ended };
    Phase phase() const;
    viewkit::View header() const;
    viewkit::View makeUp() const;
    viewkit::View board();
    viewkit::View tearing();
    viewkit::View footer() const;
    void changedState();
    void playSound(SeasonSound::Kind kind) const;
    void spring(double target);
    void easeIn(double target, double seconds);
    void animatePeel(double target, std::function<double(double elapsed)> curve, double seconds);

    SeasonCenter& center_;
    platform::MainQueue& queue_;
    Services services_;
    std::optional<int> selected_;
    std::optional<Pending> pending_;
    double peel_ = 0;
    bool revealed_ = false;
    QPointF pressedAt_;
    bool dragging_ = false;
    bool finishing_ = false;
    bool boardAsked_ = false;
    platform::Cancellable animation_;
    platform::Cancellable reveal_;
};

}  // namespace kettlemoor
