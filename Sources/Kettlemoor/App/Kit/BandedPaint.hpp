#pragma once

#include <functional>

class QPainter;
class QRegion;

namespace kettlemoor {

// Paints a repaint's region band by band, each band a few pixel rows high and set as the
// painter's clip. Qt hands a fill of about a hundred spans or more (the rows of a rope, of a
// turned or mirrored sprite) to its worker threads and waits for them; for the few small
// characters of one repaint that hand-over costs far more than the fill. In bands every fill
// stays on this thread, and the pixels are the same. paint gets each band in the painter's
// coordinates, so it can leave out what does not touch it.
void paintInBands(QPainter& painter, const QRegion& region, double scale,
                  const std::function<void(const QRegion& band)>& paint);

}  // namespace kettlemoor
