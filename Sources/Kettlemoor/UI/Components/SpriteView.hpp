#pragma once

#include <QImage>
#include <QWidget>

#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"

namespace kettlemoor {

// Shows one frame of a list. The pixels of every frame are made once per list, screen scale and
// appearance, so showing another frame only swaps what is drawn. It never takes mouse events.
class SpriteView : public QWidget {
public:
    explicit SpriteView(QWidget* parent = nullptr);

    void setFrames(SpriteFrames frames, bool smooth);
    // Shows frame n of a running count (n modulo the frame count).
    void showFrame(int n);
    int index() const { return index_; }
    const SpriteFrames& images() const { return images_; }
    bool smooth() const { return smooth_; }

    // The frame drawn at a backing scale: point size times the scale in pixels; a null image when
    // that size is empty.
    static QImage bitmap(const SpriteImage& image, double scale, Appearance appearance, bool smooth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void advance();

private:
    void rebuildContents();
    double scale() const;
    Appearance appearance() const;

    SpriteFrames images_;
    std::vector<QImage> contents_;
    bool smooth_ = false;
    int index_ = 0;
};

}  // namespace kettlemoor
