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

// The rows of a band at that scale: about 8 device pixels.
int bandRows(double scale);

// Runs paint with each rectangle of the region as the painter's clip, in bands of at most that
// many rows. Qt clips to one rectangle on a fast path, where a clip of several rectangles makes a
// rope's stroke cost a hundred times as much. The rectangles of a region never overlap, so every
// pixel is painted as under the whole region. The painter's clip is left changed.
void paintEachRectangle(QPainter& painter, const QRegion& region, int rows, const std::function<void()>& paint);

}  // namespace kettlemoor
