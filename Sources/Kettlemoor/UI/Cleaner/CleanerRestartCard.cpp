/*
 * Decides whether the page advises a restart and builds that card. restartCard() gathers uptime,
 * swap and memory pressure, asks RestartAdvice, and passes the same uptime and swap on to
 * restartPanel(), so the text speaks of the values that were judged. An empty view means no card.
 */
#include "Kettlemoor/Metrics/Situation/RestartAdvice.hpp"
#include "Kettlemoor/Metrics/Samplers/Sysctl.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

View CleanerView::restartCard() const {
    const auto& snapshot = monitor_.snapshot.get();
    const auto& memory = monitor_.memory.get();
    // The monitor's separate memory reading comes first, and the one inside the snapshot serves
    // only while that is absent.
    const MemoryStats* reading = memory ? &*memory : snapshot ? &snapshot->memory : nullptr;
    // Without any memory reading the advice would be judged on missing values.
    if (!reading) return View();

    const auto& sample = model_->restartSample;
    // The model's sample wins over live values. Memory can be known before any snapshot, and then
    // the uptime is asked of the system directly.
    const double uptime = sample ? sample->uptime : snapshot ? snapshot->uptime : Sysctl::uptime();
    const std::uint64_t swap = sample ? sample->swap : reading->swapUsed;
    if (!RestartAdvice::recommend(uptime, swap, reading->pressureLevel)) return View();
    return Panel({restartPanel(uptime, swap)});
}

View CleanerView::restartPanel(double uptime, std::uint64_t swap) const {
    return HStack(8, Alignment::center,
                  {Symbol("arrow.clockwise.circle").font(Font::system(18)).foregroundColor(Color::warn),
                   Text(RestartAdvice::text(uptime, swap)).font(Font::system(12)).monospacedDigit().fixedSize(false, true).layoutPriority(1),
                   Spacer(4),
                   Button(tessel::L("재시동…"), [] { RestartAdvice::confirmAndRestart(); }).controlSize(ControlSize::small).fixedSize()});
}

}  // namespace kettlemoor
