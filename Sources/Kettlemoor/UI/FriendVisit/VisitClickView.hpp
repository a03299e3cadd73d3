#pragma once

#include <functional>

#include <QAbstractButton>

namespace kettlemoor {

// Fills the visit panel and takes every click on it, so the character drawn inside never gets
// the mouse. A release runs onClick, as does an accessibility press: it is a button named after
// the visiting friend.
class VisitClickView final : public QAbstractButton {
public:
    explicit VisitClickView(QWidget* parent = nullptr);

    std::function<void()> onClick = [] {};

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kettlemoor
