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

// The local contrast: the grey levels spread in 8 x 8 tiles, no level of a tile taking more than
// twice an even share of them (a flat wall's grain stays flat).
constexpr double tileContrastLimit = 2.0;
constexpr int contrastTiles = 8;
// An eye is looked for in the upper 60 % of a face's box, at least an eighth of the box wide.
constexpr double eyesHeightShare = 0.6;
constexpr int eyeWidthDivisor = 8;

const char* cascadeFile(FaceKind kind) {
    switch (kind) {
        case FaceKind::human: return "haarcascade_frontalface_default.xml";
        case FaceKind::cat: return "haarcascade_frontalcatface.xml";
    }
    return "";
}

// The eyes a face found in local contrast must show one of: behind glasses (which also finds many
// bare eyes) or bare.
constexpr const char* eyeFiles[] = {"haarcascade_eye_tree_eyeglasses.xml", "haarcascade_eye.xml"};

// A classifier keeps the scratch images of its largest search for as long as it lives (18 MB
// after a picture of a thousand pixels), so each search loads its own, in about a fifth of the
// time the search takes, and lets it go with them. An empty one stands for a cascade that is not
// installed.
cv::CascadeClassifier loaded(const char* name) {
    cv::CascadeClassifier classifier;
    const auto file = cascadeFolder() / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return classifier;
    try {
        classifier.load(file.string());
    } catch (const cv::Exception&) {
        return cv::CascadeClassifier();
    }
    return classifier;
}

cv::Mat grey(const Picture& picture) {
    cv::Mat rgba(picture.height, picture.width, CV_8UC4, const_cast<std::uint8_t*>(picture.rgba.data()));
    cv::Mat out;
    cv::cvtColor(rgba, out, cv::COLOR_RGBA2GRAY);
    return out;
}

// What the cascade finds in the grey picture at least `smallest` pixels wide; none when the search
// fails.
std::vector<cv::Rect> found(cv::CascadeClassifier& cascade, const cv::Mat& grey, int smallest) {
    std::vector<cv::Rect> out;
    try {
        cascade.detectMultiScale(grey, out, 1.1, 3, 0, cv::Size(smallest, smallest));
    } catch (const cv::Exception&) {
        return {};
    }
    return out;
}

int smallestFace(const Picture& picture) {
    return std::max(16, static_cast<int>(std::min(picture.width, picture.height) * smallestFaceShare));
}

std::vector<Box> widestFirst(std::vector<cv::Rect> found) {
    std::stable_sort(found.begin(), found.end(), [](const cv::Rect& a, const cv::Rect& b) { return a.width > b.width; });
    std::vector<Box> boxes;
    boxes.reserve(found.size());
    for (const cv::Rect& r : found)
        boxes.push_back({static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                         static_cast<double>(r.height)});
    return boxes;
}

}  // namespace

std::filesystem::path cascadeFolder() { return "/usr/share/opencv4/haarcascades"; }

std::vector<Box> faces(const Picture& picture, FaceKind kind) {
    if (!picture.valid()) return {};
    cv::CascadeClassifier cascade = loaded(cascadeFile(kind));
    if (cascade.empty()) return {};
    cv::Mat levels = grey(picture);
    cv::equalizeHist(levels, levels);
    return widestFirst(found(cascade, levels, smallestFace(picture)));
}

std::vector<Box> facesInLocalContrast(const Picture& picture) {
    if (!picture.valid()) return {};
    cv::CascadeClassifier cascade = loaded(cascadeFile(FaceKind::human));
    if (cascade.empty()) return {};
    cv::Mat levels = grey(picture);
    cv::createCLAHE(tileContrastLimit, cv::Size(contrastTiles, contrastTiles))->apply(levels, levels);
    std::vector<cv::Rect> unconfirmed = found(cascade, levels, smallestFace(picture));
    std::vector<cv::Rect> confirmed;
    for (const char* file : eyeFiles) {
        if (unconfirmed.empty()) break;
        cv::CascadeClassifier eyes = loaded(file);
        if (eyes.empty()) continue;
        std::erase_if(unconfirmed, [&](const cv::Rect& face) {
            const cv::Rect upper = cv::Rect(face.x, face.y, face.width, static_cast<int>(face.height * eyesHeightShare)) &
                                   cv::Rect(0, 0, levels.cols, levels.rows);
            if (found(eyes, levels(upper), std::max(1, face.width / eyeWidthDivisor)).empty()) return false;
            confirmed.push_back(face);
            return true;
        });
    }
    return widestFirst(std::move(confirmed));
}

}  // namespace vision::opencv
