// The painter routine of the page model.

#include "printing/page_painter.h"

#include "data/error.h"
#include "data/private_files.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace vitalora {

namespace {

constexpr int kPrinterError = 482;

void drawText(QPainter& painter, const PageItem& item)
{
    if (item.rotation != 0) {
        const QPointF origin(item.rect.left(), item.rect.top() + QFontMetricsF(drawingFont(item.font)).ascent());
        PageItem upright = item;
        upright.rotation = 0;
        upright.rect.moveTopLeft(item.rect.topLeft() - origin.toPoint());
        painter.save();
        painter.translate(origin);
        painter.rotate(-item.rotation);
        drawText(painter, upright);
        painter.restore();
        return;
    }
    painter.setFont(drawingFont(item.font));
    painter.setPen(item.colour);
    if (item.wrap) {
        // Laid out as neededHeight measured it; a box taller than the lines places them as its
        // vertical alignment says.
        const auto layout = wrappedTextLayout(item);
        const double used =
            layout->lineCount() > 0 ? layout->lineAt(layout->lineCount() - 1).naturalTextRect().bottom() : 0;
        double top = item.rect.top();
        if (item.alignment & Qt::AlignBottom)
            top += item.rect.height() - used;
        else if (item.alignment & Qt::AlignVCenter)
            top += (item.rect.height() - used) / 2;
        layout->draw(&painter, QPointF(item.rect.left(), top));
        return;
    }
    // One line, cut at the object's width; never cut below one line's height.
    QRectF box(item.rect);
    box.setHeight(std::max<double>(box.height(), lineHeight(item.font)));
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    painter.drawText(box, static_cast<int>(item.alignment) | Qt::TextSingleLine, item.text);
    painter.restore();
}

void drawRichText(QPainter& painter, const PageItem& item)
{
    const auto document = richTextDocument(item);
    painter.save();
    painter.translate(item.rect.topLeft());
    if (item.clip.isValid()) {
        // A part of a text that a page break divides: only the lines inside the part are laid down,
        // so that no line is written (and read back from the file) on both pages. The band keeps
        // half a twip inside each end, leaving a line that touches an end to its own part.
        const QRectF band = QRectF(item.clip.translated(-item.rect.topLeft())).adjusted(0, 0.5, 0, -0.5);
        document->drawContents(&painter, band);
    } else {
        document->drawContents(&painter);
    }
    painter.restore();
}

QPen itemPen(const PageItem& item)
{
    QPen pen(item.colour, item.penWidth);
    if (!item.dashes.isEmpty())
        pen.setDashPattern(item.dashes);
    return pen;
}

}  // namespace

void paintPage(QPainter& painter, const PrintedPage& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageItem& item : page.items) {
        if (item.clip.isValid()) {
            painter.save();
            painter.setClipRect(item.clip, Qt::IntersectClip);
        }
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(painter, item);
            break;
        case PageItem::Kind::RichText:
            drawRichText(painter, item);
            break;
        case PageItem::Kind::Line:
            painter.setPen(itemPen(item));
            painter.drawLine(item.line);
            break;
        case PageItem::Kind::Box:
            painter.setPen(QPen(item.colour, item.penWidth));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(item.rect);
            painter.setBrush(Qt::NoBrush);
            break;
        case PageItem::Kind::Picture:
            painter.drawImage(QRectF(item.rect), item.picture);
            break;
        case PageItem::Kind::Path:
            painter.setPen(item.penWidth < 0 ? QPen(Qt::NoPen) : itemPen(item));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            painter.drawPath(item.path);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        if (item.clip.isValid())
            painter.restore();
    }
    painter.restore();
}

void paintPages(QPagedPaintDevice& device, const PageModel& model, int from, int to)
{
    const bool landscape = model.paper.width() > model.paper.height();
    const QSize portrait = landscape ? model.paper.transposed() : model.paper;
    // A standard paper of that size, give or take a point, is known by its name; any other size is kept
    // as it is.
    const QSizeF inches(portrait.width() / double(kTwipsPerInch), portrait.height() / double(kTwipsPerInch));
    QPageSize size(inches, QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
    const QSizeF wanted = inches * 72.0;
    if (std::abs(size.sizePoints().width() - wanted.width()) > 1 || std::abs(size.sizePoints().height() - wanted.height()) > 1)
        size = QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    const int last = to <= 0 ? static_cast<int>(model.pages.size()) : std::min<int>(to, model.pages.size());
    QPainter painter;
    if (!painter.begin(&device))
        throw Error(kPrinterError, QStringLiteral("The printer could not be opened."));
    const double scale = device.logicalDpiX() / double(kTwipsPerInch);
    for (int n = std::max(1, from); n <= last; ++n) {
        if (n > std::max(1, from))
            device.newPage();
        paintPage(painter, model.pages.at(n - 1), scale);
    }
    // The end of the document is where a printer or a file most often fails: it is checked too.
    if (!painter.end())
        throw Error(kPrinterError, QStringLiteral("The printer could not finish the document."));
}

void writePdf(const PageModel& model, const QString& path, const QString& title)
{
    // The writer opens the file when the first page begins: made owner-only first, it keeps that.
    if (QFile made(path); openOwnerOnly(made, QIODevice::WriteOnly | QIODevice::Truncate))
        made.close();
    QPdfWriter writer(path);
    writer.setTitle(title);
    if (!QFileInfo(path).absoluteDir().exists())
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Vitalora"));
    paintPages(writer, model);
}

}  // namespace vitalora
