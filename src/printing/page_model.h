#pragma once
// One page model for every drawn report: pages of items placed in twips from the paper's top-left
// corner (text runs, rich text, lines, boxes, pictures). The layout engine and the report windows fill
// it; one painter routine (page_painter.h) draws it on the screen, on a printer and into a PDF file.
// Text is measured here with the same fonts the painter draws, so a layout is the same everywhere.

#include "data/formatting.h"
#include "printing/document_fonts.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QTextDocument;
class QTextLayout;

namespace vitalora {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;

// Inches (as page set-ups keep them) as whole twips, halves to the even one.
int inchesToTwips(double inches);

struct PageFont {
    QString name = QStringLiteral("arial");
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The font drawn for a page font: its family through the program's font table (document_fonts.h),
// sized in twips (pixels of a 1440-dots-per-inch device), without hinting.
QFont drawingFont(const PageFont& font);

struct PageItem {
    enum class Kind { Text, RichText, Line, Box, Picture, Path };
    Kind kind = Kind::Text;
    QRect rect;                  // twips; Text, RichText, Box and Picture
    QLine line;                  // twips; Line
    QString text;                // Text: plain text; RichText: HTML
    PageFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;           // words wrap inside the width; otherwise one line, cut at the width
    int penWidth = 0;            // twips; 0 is the thinnest line the device draws
    QColor colour = Qt::black;   // text, line and border
    QColor fill;                 // boxes; invalid: not filled
    QImage picture;
    QPainterPath path;           // Path: twips; stroked in the colour, filled with the fill when valid
    QList<qreal> dashes;         // Line and Path: dash and gap lengths in pen widths; empty: solid
    double rotation = 0;         // Text: degrees anticlockwise about the start of its first baseline
    QRect clip;                  // twips; when valid, only this part of the item is drawn (an item
                                 // that a page break divides)
};

struct PrintedPage {
    QList<PageItem> items;
};

struct PageModel {
    QSize paper{11906, 16838};   // twips; A4 portrait
    QList<PrintedPage> pages;
};

// The height in twips that a text or rich-text item needs at its width (one line at least).
int neededHeight(const PageItem& item);
// The height of one line of the font, in twips.
int lineHeight(const PageFont& font);
// The width of the text on one line, in twips.
int textWidth(const QString& text, const PageFont& font);
// The lowest point, at most limit twips below the item's top, where one of its lines of text ends,
// so that a page break there cuts no line; 0 when not even its first line ends above the limit.
int lineEndWithin(const PageItem& item, int limit);
// A wrapped text item's lines laid out at the item's width, from its top-left corner: words wrap, and a
// word wider than the width breaks where the width ends rather than running past it.
std::unique_ptr<QTextLayout> wrappedTextLayout(const PageItem& item);
// Every family a document names, and its default family, turned into the family the program's font
// table draws for it (document_fonts.h); sizes stay as they are. For a document printed as it stands.
void useDrawnFamilies(QTextDocument& document);
// A rich-text item's document, laid out in twips at the item's width with its font as the default.
std::unique_ptr<QTextDocument> richTextDocument(const PageItem& item);

}  // namespace vitalora
