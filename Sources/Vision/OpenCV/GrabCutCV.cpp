/*
 * Segments a subject by letting cv::grabCut refine a class mask built from the seeds, then reads
 * that mask back as floats. Bad input and OpenCV exceptions from the cut both come out as nullopt.
 * The bilinear resampling shares no state with the cut.
 */
#include "Vision/OpenCV/VisionOpenCV.hpp"

#include <algorithm>

#include <opencv2/imgproc.hpp>

namespace vision::opencv {

namespace {

std::uint8_t grabCutClass(Seed seed) {
    switch (seed) {
        case Seed::background: return cv::GC_BGD;
        case Seed::likelyBackground: return cv::GC_PR_BGD;
        case Seed::likelyForeground: return cv::GC_PR_FGD;
        case Seed::foreground: return cv::GC_FGD;
    }
    return cv::GC_PR_BGD;
}

}  // namespace

std::optional<std::vector<float>> grabCut(const Picture& picture, const std::vector<Seed>& seeds, int iterations) {
    const auto count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    if (!picture.valid() || seeds.size() != count || iterations < 1) return std::nullopt;
    const auto isBackground = [](Seed s) { return s == Seed::background || s == Seed::likelyBackground; };
    // The cut learns one colour model per side, so each side needs at least one pixel; likely
    // seeds count as well as certain ones.
    if (std::all_of(seeds.begin(), seeds.end(), isBackground) || std::none_of(seeds.begin(), seeds.end(), isBackground))
        return std::nullopt;

    // The graph cut reads three 8-bit channels; alpha is not looked at.
    cv::Mat rgba(picture.height, picture.width, CV_8UC4, const_cast<std::uint8_t*>(picture.rgba.data()));
    cv::Mat colour;
    cv::cvtColor(rgba, colour, cv::COLOR_RGBA2BGR);
    cv::Mat mask(picture.height, picture.width, CV_8UC1);
    std::transform(seeds.begin(), seeds.end(), mask.ptr<std::uint8_t>(), grabCutClass);
    cv::Mat backgroundModel, foregroundModel;
    // The colour models start from a k-means clustering seeded by the thread's random generator:
    // a fixed seed makes one picture come out the same each time.
    cv::RNG& random = cv::theRNG();
    const std::uint64_t before = random.state;
    random.state = 0x9E3779B97F4A7C15ull;
    try {
        // The mask is both input and result: only the two likely classes can change. The empty
        // rectangle is ignored in this mode.
        cv::grabCut(colour, mask, cv::Rect(), backgroundModel, foregroundModel, iterations, cv::GC_INIT_WITH_MASK);
    } catch (const cv::Exception&) {
        random.state = before;
        return std::nullopt;
    }
    // Put back on both paths, so other users of this thread's generator carry on with their own
    // sequence.
    random.state = before;
    cv::Mat chosen = (mask == cv::GC_FGD) | (mask == cv::GC_PR_FGD);
    cv::morphologyEx(chosen, chosen, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<float> subject(count);
    const std::uint8_t* kept = chosen.ptr<std::uint8_t>();
    for (std::size_t i = 0; i < count; ++i) subject[i] = kept[i] ? 1.0f : 0.0f;
    return subject;
}

std::vector<float> resized(const std::vector<float>& mask, int width, int height, int toWidth, int toHeight) {
    cv::Mat from(height, width, CV_32FC1, const_cast<float*>(mask.data()));
    std::vector<float> out(static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight));
    // Size and type already match, so cv::resize writes straight into `out` instead of allocating
    // anew.
    cv::Mat to(toHeight, toWidth, CV_32FC1, out.data());
    cv::resize(from, to, to.size(), 0, 0, cv::INTER_LINEAR);
    return out;
}

}  // namespace vision::opencv
