// The page model's fonts and text measures.

#include "printing/page_model.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace vitalora {

namespace {

// The largest font drawn, in points; a larger size (a broken file or document) is drawn at it.
constexpr double kLargestDrawnPoints = 1638;

// A point size as a pixel size in twips; a size that is not above 0 is the given default.
int twipPixelSize(double points, double fallback)
{
    const double drawn = points > 0 ? std::min(points, kLargestDrawnPoints) : fallback;
    return std::max(1, qRound(drawn * kTwipsPerPoint));
}

// Measures beyond any page (a very long line in a very large font) are held at a bound that sums of
// a few of them cannot carry past the range of an int.
constexpr double kLargestMeasure = 1 << 28;

int wholeTwips(double value)
{
    return static_cast<int>(std::ceil(std::clamp(value, -kLargestMeasure, kLargestMeasure) - 0.01));
}

// Families of a document's text as drawn and, with twipSizes, point sizes as twip pixel sizes, so
// that the document lays out alike on every device.
void mapDocumentFonts(QTextDocument& document, bool twipSizes)
{
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            bool changed = false;
            if (twipSizes && format.hasProperty(QTextFormat::FontPointSize)) {
                const double points = format.doubleProperty(QTextFormat::FontPointSize);
                format.clearProperty(QTextFormat::FontPointSize);
                format.setProperty(QTextFormat::FontPixelSize, twipPixelSize(points, 1.0 / kTwipsPerPoint));
                changed = true;
            }
            if (format.hasProperty(QTextFormat::FontFamilies)) {
                // The first family named is the one drawn; the table answers for every name.
                const QStringList families = format.fontFamilies().toStringList();
                format.setFontFamilies(QStringList{drawnFamily(families.value(0))});
                changed = true;
            }
            if (format.hasProperty(QTextFormat::FontFamily)) {
                format.setProperty(QTextFormat::FontFamily, drawnFamily(format.stringProperty(QTextFormat::FontFamily)));
                changed = true;
            }
            if (changed) {
                cursor.setPosition(fragment.position());
                cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
                cursor.setCharFormat(format);
            }
        }
    }
}

void useTwipFonts(QTextDocument& document)
{
    mapDocumentFonts(document, true);
}

}  // namespace

void useDrawnFamilies(QTextDocument& document)
{
    QFont base = document.defaultFont();
    base.setFamilies(QStringList{drawnFamily(base.families().value(0, base.family()))});
    document.setDefaultFont(base);
    mapDocumentFonts(document, false);
}

int inchesToTwips(double inches)
{
    return static_cast<int>(std::nearbyint(inches * kTwipsPerInch));
}

QFont drawingFont(const PageFont& font)
{
    QFont f(drawnFamily(font.name.isEmpty() ? QStringLiteral("arial") : font.name));
    f.setPixelSize(twipPixelSize(font.size, 10));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

int lineHeight(const PageFont& font)
{
    return wholeTwips(QFontMetricsF(drawingFont(font)).height());
}

int textWidth(const QString& text, const PageFont& font)
{
    return wholeTwips(QFontMetricsF(drawingFont(font)).horizontalAdvance(text));
}

std::unique_ptr<QTextDocument> richTextDocument(const PageItem& item)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(drawingFont(item.font));
    document->setDocumentMargin(0);
    document->setHtml(item.text);
    useTwipFonts(*document);
    document->setTextWidth(std::max(1, item.rect.width()));
    return document;
}

std::unique_ptr<QTextLayout> wrappedTextLayout(const PageItem& item)
{
    QString text = item.text;
    text.remove(QLatin1Char('\r'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    auto layout = std::make_unique<QTextLayout>(text, drawingFont(item.font));
    QTextOption option(item.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    const double width = std::max(1, item.rect.width());
    const double leading = std::max(0.0, QFontMetricsF(drawingFont(item.font)).leading());
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        if (line.lineNumber() > 0)
            y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

int neededHeight(const PageItem& item)
{
    if (item.kind == PageItem::Kind::RichText)
        return std::max(wholeTwips(richTextDocument(item)->size().height()), lineHeight(item.font));
    if (item.kind != PageItem::Kind::Text)
        return item.rect.height();
    const QFontMetricsF metrics(drawingFont(item.font));
    if (!item.wrap || item.text.isEmpty())
        return wholeTwips(metrics.height());
    const auto layout = wrappedTextLayout(item);
    const int lines = layout->lineCount();
    const double bottom = lines > 0 ? layout->lineAt(lines - 1).naturalTextRect().bottom() : 0;
    return std::max(wholeTwips(bottom), wholeTwips(metrics.height()));
}

int lineEndWithin(const PageItem& item, int limit)
{
    if (limit <= 0)
        return 0;
    int best = 0;
    if (item.kind == PageItem::Kind::RichText) {
        const auto document = richTextDocument(item);
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const double blockTop = layout->blockBoundingRect(block).top();
            const QTextLayout* lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const int end = wholeTwips(blockTop + line.y() + line.height());
                if (end > limit)
                    return best;
                best = end;
            }
        }
        return best;
    }
    if (item.kind != PageItem::Kind::Text)
        return 0;
    // Word-wrapped lines follow each other at the font's height and leading.
    const QFontMetricsF metrics(drawingFont(item.font));
    if (!item.wrap)
        return limit >= wholeTwips(metrics.height()) ? wholeTwips(metrics.height()) : 0;
    const double leading = std::max(0.0, metrics.leading());
    const double step = metrics.height() + leading;
    const int lines = static_cast<int>((limit + leading) / step);
    return lines <= 0 ? 0 : std::min(limit, wholeTwips(lines * step - leading));
}

}  // namespace vitalora
