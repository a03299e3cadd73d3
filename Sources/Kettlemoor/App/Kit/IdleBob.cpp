#include "Kettlemoor/App/Kit/IdleBob.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kettlemoor {
namespace {

// Where t lies in the bob's cycle of two halves.
double cycleAt(double t, double phase) {
    const double c = std::fmod(t + phase / 3, 2 * IdleBob::half);
    return c < 0 ? c + 2 * IdleBob::half : c;
}

// The eased rise: 0 at the start of the half, 1 at its end.
double rise(double s) { return 1 - (1 - s) * (1 - s); }

}  // namespace

double IdleBob::lift(double t, double phase) {
    const double c = cycleAt(t, phase);
    return height * rise(c < half ? c / half : 2 - c / half);
}

double IdleBob::onPixels(double t, double phase, double scale) {
    return std::round(lift(t, phase) * scale) / scale;
}

double IdleBob::nextStep(double t, double phase, double scale) {
    // The rounded lift reaches row n + 1 where the lift is n + 0.5 pixels: on the way up when the
    // rise has come to that share of the height, and as far before the end on the way down.
    const double rows = height * scale;
    std::vector<double> ups;
    for (double level = 0.5; level < rows; level += 1) ups.push_back(1 - std::sqrt(1 - level / rows));
    if (ups.empty()) return std::numeric_limits<double>::infinity();
    std::vector<double> steps;
    for (double s : ups) steps.push_back(s * half);
    for (auto s = ups.rbegin(); s != ups.rend(); ++s) steps.push_back((2 - *s) * half);
    steps.push_back(2 * half + steps.front());  // the first step of the next cycle

    // A step is taken a moment late, so that the lift has surely passed the row by then.
    constexpr double late = 1e-3;
    const double c = cycleAt(t, phase);
    const auto next = std::find_if(steps.begin(), steps.end(), [&](double step) { return step + late - c > late / 2; });
    return t + (*next + late - c);  // the next cycle's first step always comes
}

}  // namespace kettlemoor
