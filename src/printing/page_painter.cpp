// The painter routine of the page model.

#include "printing/page_painter.h"

#include "data/error.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace vitalora {

namespace {

constexpr int kPrinterError = 482;
constexpr int kPathError = 75;

void drawText(QPainter& painter, const PageItem& item)
{
    painter.setFont(drawingFont(item.font));
    painter.setPen(item.colour);
    if (item.wrap) {
        painter.drawText(QRectF(item.rect), static_cast<int>(item.alignment) | Qt::TextWordWrap, item.text);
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
    document->drawContents(&painter);
    painter.restore();
}

}  // namespace

void paintPage(QPainter& painter, const PrintedPage& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(painter, item);
            break;
        case PageItem::Kind::RichText:
            drawRichText(painter, item);
            break;
        case PageItem::Kind::Line:
            painter.setPen(QPen(item.colour, item.penWidth));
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
        }
    }
    painter.restore();
}

void paintPages(QPagedPaintDevice& device, const PageModel& model, int from, int to)
{
    const bool landscape = model.paper.width() > model.paper.height();
    const QSize portrait = landscape ? model.paper.transposed() : model.paper;
    // A standard paper of that size is known by its name.
    const QPageSize size(QSizeF(portrait.width() / double(kTwipsPerInch), portrait.height() / double(kTwipsPerInch)),
                         QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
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
    painter.end();
}

void writePdf(const PageModel& model, const QString& path)
{
    QPdfWriter writer(path);
    if (!QFileInfo(path).absoluteDir().exists())
        throw Error(kPathError, QStringLiteral("Path/File access error: ") + path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Vitalora"));
    paintPages(writer, model);
}

}  // namespace vitalora
