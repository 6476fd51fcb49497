#pragma once
// The one painter routine of the page model: it draws a page on any QPainter (the screen, a printer,
// a PDF writer), and pages one after another on a printer or PDF writer.

#include "printing/page_model.h"

class QPainter;
class QPagedPaintDevice;

namespace vitalora {

// Draws the page with the painter's origin at the paper's top-left corner; scale: device units per
// twip (a PDF writer or printer: its resolution / 1440; the screen at 100 per cent: 1 / 15).
void paintPage(QPainter& painter, const PrintedPage& page, double scale);

// The pages from..to (1-based; to 0: the last) on a printer or PDF writer, whose paper is set to the
// model's with no margins. Raises error 482 when the device cannot be painted on.
void paintPages(QPagedPaintDevice& device, const PageModel& model, int from = 1, int to = 0);

// The model as a PDF file (the fonts embedded) with the title in its document information. Raises
// error 75 when the file cannot be written.
void writePdf(const PageModel& model, const QString& path, const QString& title = {});

}  // namespace vitalora
