// Vision/OpenCV holds graph-cut segmentation and face finding over OpenCV, for the vision module.
#include "Vision/OpenCV/VisionOpenCV.hpp"

#include <algorithm>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

namespace vision::opencv {

namespace {

// Faces smaller than this share of the picture's shorter side are not looked for: a figure's head
// is never that small, and the search is quicker without them.
constexpr double smallestFaceShare = 0.08;

const char* cascadeFile(FaceKind kind) {
    switch (kind) {
        case FaceKind::human: return "haarcascade_frontalface_default.xml";
        case FaceKind::cat: return "haarcascade_frontalcatface.xml";
    }
    return "";
}

// A classifier keeps the scratch images of its largest search for as long as it lives (18 MB
// after a picture of a thousand pixels), so each search loads its own, in about a fifth of the
// time the search takes, and lets it go with them. An empty one stands for a cascade that is not
// installed.
cv::CascadeClassifier loaded(FaceKind kind) {
    cv::CascadeClassifier classifier;
    const auto file = cascadeFolder() / cascadeFile(kind);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return classifier;
    try {
        classifier.load(file.string());
    } catch (const cv::Exception&) {
        return cv::CascadeClassifier();
    }
    return classifier;
}

}  // namespace

std::filesystem::path cascadeFolder() { return "/usr/share/opencv4/haarcascades"; }

std::vector<Box> faces(const Picture& picture, FaceKind kind) {
    if (!picture.valid()) return {};
    cv::CascadeClassifier cascade = loaded(kind);
    if (cascade.empty()) return {};
    cv::Mat rgba(picture.height, picture.width, CV_8UC4, const_cast<std::uint8_t*>(picture.rgba.data()));
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    cv::equalizeHist(grey, grey);
    const int smallest = std::max(16, static_cast<int>(std::min(picture.width, picture.height) * smallestFaceShare));
    std::vector<cv::Rect> found;
    try {
        cascade.detectMultiScale(grey, found, 1.1, 3, 0, cv::Size(smallest, smallest));
    } catch (const cv::Exception&) {
        return {};
    }
    std::stable_sort(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.width > b.width; });
    std::vector<Box> boxes;
    boxes.reserve(found.size());
    for (const cv::Rect& r : found)
        boxes.push_back({static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                         static_cast<double>(r.height)});
    return boxes;
}

}  // namespace vision::opencv
