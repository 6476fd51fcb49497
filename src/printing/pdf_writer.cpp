// The PDF writer: calls in the caller's unit become page-model items, written by the page painter.

#include "printing/pdf_writer.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/private_files.h"
#include "printing/page_painter.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>

namespace vitalora {

namespace {

// Collects drawing calls in memory as page items and writes the PDF only when the file is closed.
// The order is InitPDFFile, then BeginPage, drawing and EndPage for each page, then ClosePDFFile,
// which hands the model to writePdf and amends the result. Lengths pass through toPoints, and
// positions through toTwips, which also turns the caller's upward Y into the page's downward one.
// Shapes gather in one shared path until paintPath turns it into an item. Fonts, pictures and form
// objects are kept by name, regardless of case, and openItems decides whether an item goes to the
// open object or the page.
constexpr double kPi = 3.141592;

// Zero and negative values are grey levels with the sign dropped, so 0 is black, -128 mid grey and
// -255 white. Positive values hold red in the lowest byte, then green, then blue: 255 is red and
// 65280 is green.
QColor colourValue(long rgb)
{
    if (rgb < -255)
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    if (rgb <= 0) {
        const int level = static_cast<int>(std::lround(-rgb));
        return QColor(level, level, level);
    }
    return QColor(int(rgb & 255), int((rgb >> 8) & 255), int((rgb >> 16) & 255));
}

// Style 1 is bold, 2 italic and 3 both; any other value gives a plain font.
PageFont fontOf(const QString& baseFont, int style)
{
    PageFont f;
    f.name = baseFont.trimmed();
    f.bold = style == 1 || style == 3;
    f.italic = style == 2 || style == 3;
    return f;
}

// The drawn family of a font declared with a width table: Arial for every family without a table.
QString measuredFamily(const QString& baseFont)
{
    // Blanks and case are dropped first, so "Times New Roman" and "TimesNewRoman" find the same
    // family.
    const QString key = QString(baseFont).remove(u' ').toUpper();
    if (key == u"TIMESNEWROMAN")
        return QStringLiteral("times new roman");
    if (key == u"COURIERNEW")
        return QStringLiteral("courier new");
    if (key == u"SYMBOL")
        return QStringLiteral("symbol");
    return QStringLiteral("arial");
}

QString generatedFileName()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Day, time and one random digit are joined as a decimal number and then written in
    // hexadecimal: day 5, 14:30:07 and digit 3 give 51430073, so the name is ~310C2B9.pdf.
    const QString digits = QString::number(now.date().day()) + now.time().toString(QStringLiteral("HHmmss"))
                         + QString::number(QRandomGenerator::global()->bounded(10));
    return programFile(u'~' + QString::number(digits.toULongLong(), 16).toUpper() + QStringLiteral(".pdf"));
}

QImage greyImage(const QImage& source)
{
    // The conversion guarantees four bytes per pixel, which the QRgb cast of each scan line below
    // relies on.
    QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    QImage grey(rgb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const double level = 0.33 * qRed(in[x]) + 0.59 * qGreen(in[x]) + 0.11 * qBlue(in[x]);
            // The three weights add up to 1.03, so white comes to 262.65 and must be capped before
            // it is narrowed to a byte.
            out[x] = static_cast<uchar>(std::min(255.0, std::nearbyint(level)));
        }
    }
    return grey;
}

// Fixed notation with three decimals, because PDF does not allow exponents in numbers.
QString pdfNumber(double value)
{
    return QString::number(value, 'f', 3);
}

// Gives the page tree of a PDF file just written its crop box (the margin in points off every edge of
// the media box) and, when turned, "/Rotate 90": as an update appended to the file, the way a PDF
// is amended, so that the objects already written keep their places. Raises error 75 when the file
// cannot be amended.
void amendPageTree(const QString& path, double margin, bool turned)
{
    QFile file(path);
    const auto refuse = [&path] { throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + path); };
    if (!file.open(QIODevice::ReadWrite))
        refuse();
    // Latin-1 keeps one character per byte, so positions in the text are positions in the file.
    const QString pdf = QString::fromLatin1(file.readAll());
    // The lookahead stops the match from running past an endobj, so both captures, the object
    // number and the dictionary's content, come from one object.
    static const QRegularExpression pagesObject(QStringLiteral(R"((\d+) 0 obj\s*<<((?:(?!endobj).)*?/Type\s*/Pages\b(?:(?!endobj).)*)>>\s*endobj)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression mediaBox(
        QStringLiteral(R"(/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\])"));
    // The end anchor ties the match to the last trailer; its captures are the trailer's entries
    // and the offset of the current cross-reference table.
    static const QRegularExpression trailer(QStringLiteral(R"(trailer\s*<<(.*)>>\s*startxref\s*(\d+)\s*%%EOF\s*$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression previous(QStringLiteral(R"(/Prev\s+\d+)"));
    // The page tree is the object to amend because pages inherit CropBox and Rotate from it, so
    // one change serves the pages that set none of their own.
    const QRegularExpressionMatch pages = pagesObject.match(pdf);
    const QRegularExpressionMatch box = mediaBox.match(pdf);
    const QRegularExpressionMatch tail = trailer.match(pdf, pdf.lastIndexOf(QStringLiteral("trailer")));
    if (!pages.hasMatch() || !box.hasMatch() || !tail.hasMatch())
        refuse();
    // The first media box found serves for the whole document. With a box of 0 0 595 842 and a
    // margin of 10, the crop box becomes 10 10 585 832.
    const double x0 = box.captured(1).toDouble(), y0 = box.captured(2).toDouble();
    const double x1 = box.captured(3).toDouble(), y1 = box.captured(4).toDouble();
    QString update = pdf.endsWith(u'\n') ? QString() : QStringLiteral("\n");
    // The offset must count the line break that may have been added before the object, as the
    // cross-reference entry has to point at the exact byte where the object starts.
    const qsizetype objectAt = pdf.size() + update.size();
    // The object keeps its number and old entries, so existing references to it now lead to this
    // newer copy.
    update += pages.captured(1) + QStringLiteral(" 0 obj\n<<") + pages.captured(2) + QStringLiteral("/CropBox [")
            + pdfNumber(x0 + margin) + u' ' + pdfNumber(y0 + margin) + u' ' + pdfNumber(x1 - margin) + u' '
            + pdfNumber(y1 - margin) + QStringLiteral("]\n") + (turned ? QStringLiteral("/Rotate 90\n") : QString())
            + QStringLiteral(">>\nendobj\n");
    const qsizetype xrefAt = pdf.size() + update.size();
    // A cross-reference section for just this one object. Its entry must be exactly 20 bytes long,
    // which is why the offset is padded to ten digits and a blank stands before the line break.
    update += QStringLiteral("xref\n") + pages.captured(1) + QStringLiteral(" 1\n")
            + QStringLiteral("%1 00000 n \n").arg(objectAt, 10, 10, QLatin1Char('0')) + QStringLiteral("trailer\n<<")
            + QString(tail.captured(1)).remove(previous) + QStringLiteral("/Prev ") + tail.captured(2)
            + QStringLiteral("\n>>\nstartxref\n") + QString::number(xrefAt) + QStringLiteral("\n%%EOF\n");
    // Flushing here brings a failed write to light while it can still be raised as an error.
    if (!file.seek(file.size()) || file.write(update.toLatin1()) < 0 || !file.flush())
        refuse();
}

}  // namespace

// Scale mode 0 is points, 1 inches, 2 millimetres and 3 centimetres, so 2.54 in mode 3 gives 72.
// Any other mode turns every length into 0.
double clsPdfWriter::toPoints(double value) const
{
    switch (scaleMode) {
    case 0: return value;
    case 1: return value * 72;
    case 2: return value * 72 / 25.4;
    case 3: return value * 72 / 2.54;
    default: return 0;
    }
}

// The inverse of toPoints, used to give measured text widths back in the caller's unit.
double clsPdfWriter::fromPoints(double value) const
{
    switch (scaleMode) {
    case 0: return value;
    case 1: return value / 72;
    case 2: return value / 72 * 25.4;
    case 3: return value / 72 * 2.54;
    default: return 0;
    }
}

// The caller's origin is the lower left corner and the page model's is the upper left: on paper
// 842 points high, a Y of 800 points lands 42 points below the top. The paper height is read at
// each call, so the paper must be set before anything is drawn.
QPointF clsPdfWriter::toTwips(double x, double y) const
{
    return {toPoints(x) * kTwipsPerPoint, (paperHeight - toPoints(y)) * kTwipsPerPoint};
}

// The dimensions are in points whatever the scale mode. A size not listed changes the id but
// leaves width and height as they were.
void clsPdfWriter::setPaperSize(int size)
{
    paperSizeId = size;
    switch (size) {
    case 0: paperWidth = 595.2; paperHeight = 842; break;
    case 1: paperWidth = 842; paperHeight = 1190.5; break;
    case 2: paperWidth = 612; paperHeight = 792; break;
    case 3: paperWidth = 612; paperHeight = 864; break;
    default: break;
    }
}

// Converted with the scale mode in force now, so that mode must be set first. The id changes to a
// value for which setPaperSize has no dimensions.
void clsPdfWriter::setPaperWidth(double width)
{
    paperWidth = toPoints(width);
    paperSizeId = 255;
}

void clsPdfWriter::setPaperHeight(double height)
{
    paperHeight = toPoints(height);
    paperSizeId = 255;
}

// An empty name is replaced in the caller's own variable, which then tells where the file is.
// Scale mode, paper, colours, dashes and line width are not reset here and stay as last set.
void clsPdfWriter::InitPDFFile(QString& strFileName)
{
    if (strFileName.isEmpty())
        strFileName = generatedFileName();
    // Creating or emptying the file now reports an unusable path before any page is drawn; the
    // content comes in ClosePDFFile.
    QFile file(strFileName);
    if (!openOwnerOnly(file, QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + strFileName);
    file.close();
    // A writer used before starts from nothing: no pages, fonts, pictures or objects carry over.
    outputFileName = strFileName;
    fileOpen = true;
    pageCount = 0;
    pageOpen = false;
    openObject = -1;
    fontTable.clear();
    fonts.clear();
    images.clear();
    formObjects.clear();
    path = QPainterPath();
    document = PageModel();
}

void clsPdfWriter::ClosePDFFile()
{
    // Makes a second call harmless, as the flag is cleared on the first.
    if (!fileOpen)
        return;
    if (pageOpen)
        EndPage();
    // One paper size holds for the whole document, taken as it stands at closing time.
    document.paper = QSize(qRound(paperWidth * kTwipsPerPoint), qRound(paperHeight * kTwipsPerPoint));
    // Cleared before writing, so if writing raises an error a later call does not try again.
    fileOpen = false;
    writePdf(document, outputFileName, documentTitle);
    // Must follow writePdf, since it edits the finished file on disk.
    amendPageTree(outputFileName, margin, pageOrientation == 1);
}

// Starts a page with default text spacing and copies in the form objects due on it. An object
// begun later is therefore missing from this page unless DrawObject places it.
int clsPdfWriter::BeginPage()
{
    if (!fileOpen)
        throw Error(err::InvalidProcedureCall, QStringLiteral("No PDF file is open."));
    ++pageCount;
    document.pages.append(PrintedPage());
    pageOpen = true;
    charSpacing = 0;
    wordSpacing = 0;
    horizontalScaling = 100;
    const bool even = pageCount % 2 == 0;
    for (const FormObject& o : formObjects) {
        // Bit 2 selects even pages and bit 4 odd ones, while bit 8 leaves page 1 out of the odd
        // ones. Options 4 gives pages 1, 3, 5 and options 12 gives 3, 5, 7. With bits 1, 2 and 4
        // all set the object is on every page, and bit 8 has no effect.
        const bool every = (o.options & 7) == 7;
        const bool odd = !even && (o.options & 4) && !((o.options & 8) && pageCount == 1);
        if (every || (even && (o.options & 2)) || odd)
            document.pages.last().items.append(o.items);
    }
    return pageCount;
}

void clsPdfWriter::EndPage()
{
    pageOpen = false;
    // A path that was built but not painted is dropped, so it cannot leak into the next page.
    path = QPainterPath();
}

// An open form object takes precedence over the page, so objects can be built before the first
// page. The reference is for immediate use: adding a page or an object may move the list.
QList<PageItem>& clsPdfWriter::openItems()
{
    if (openObject >= 0)
        return formObjects[static_cast<size_t>(openObject)].items;
    if (!pageOpen)
        throw Error(err::InvalidProcedureCall, QStringLiteral("No PDF page is open."));
    return document.pages.last().items;
}

void clsPdfWriter::addItem(const PageItem& item)
{
    openItems().append(item);
}

void clsPdfWriter::DrawText(double X, double Y, const QString& strTemp, const QString& FONTNAME, double fontsize,
                            int Align, double Rotate)
{
    // X is the left edge by default, the right edge for 1 and the middle for 2: with X 10 and a
    // text 4 wide, drawing starts at 6 or 8. This needs a font from LoadFont, because others
    // measure 0 and leave X unmoved.
    if (Align == 1)
        X -= Length(strTemp, FONTNAME, fontsize);
    else if (Align == 2)
        X -= Length(strTemp, FONTNAME, fontsize) / 2;
    PageItem item;
    item.kind = PageItem::Kind::Text;
    const auto found = fonts.constFind(FONTNAME.toUpper());
    // An unknown font name raises no error; the text gets the default PageFont at the requested
    // size.
    item.font = found != fonts.cend() ? found->font : PageFont();
    item.font.size = fontsize;
    item.text = strTemp;
    item.rotation = Rotate;
    const QPointF at = toTwips(X, Y);
    const double ascent = QFontMetricsF(drawingFont(item.font)).ascent();
    const int height = lineHeight(item.font);
    // Y is the baseline, so the rectangle begins one ascent above it. An extra line height in the
    // width leaves room beyond the measured text.
    item.rect = QRect(qRound(at.x()), qRound(at.y() - ascent), textWidth(strTemp, item.font) + height, height);
    item.colour = fillColour;
    addItem(item);
}

// Items copy the colour when they are added, so a change affects only what is drawn afterwards.
void clsPdfWriter::SetColorStroke(long rgb)
{
    strokeColour = colourValue(rgb);
}

void clsPdfWriter::SetColorFill(long rgb)
{
    fillColour = colourValue(rgb);
}

void clsPdfWriter::SetDash(double dash_on, double dash_off)
{
    dashes.clear();
    // Two zeros mean a solid line, stored as an empty list.
    if (dash_on != 0 || dash_off != 0)
        dashes = {toPoints(dash_on), toPoints(dash_off)};
}

void clsPdfWriter::SetLineWidth(double w)
{
    lineWidth = toPoints(w);
}

void clsPdfWriter::MoveTo(double X, double Y)
{
    // Called only for its check: it raises the error when neither a page nor an object is open,
    // before the path changes.
    openItems();
    path.moveTo(toTwips(X, Y));
}

void clsPdfWriter::LineTo(double X, double Y, int Options)
{
    openItems();
    path.lineTo(toTwips(X, Y));
    paintPath(Options);
}

void clsPdfWriter::Curve(double x1, double y1, double x2, double y2, double X3, double Y3, int Options)
{
    openItems();
    path.cubicTo(toTwips(x1, y1), toTwips(x2, y2), toTwips(X3, Y3));
    paintPath(Options);
}

PageItem clsPdfWriter::pathItem() const
{
    PageItem item;
    item.kind = PageItem::Kind::Path;
    item.path = path;
    item.colour = strokeColour;
    item.penWidth = qRound(lineWidth * kTwipsPerPoint);
    // Dash lengths are stored relative to the line width, taken as at least 1 point: a dash of 6
    // points becomes 3 at width 2 and stays 6 at width 0.5. The 0.01 floor keeps a length from
    // being zero.
    const double unit = std::max(1.0, lineWidth);
    for (qreal d : dashes)
        item.dashes.append(std::max(0.01, d / unit));
    return item;
}

// Bit 1 strokes, bit 2 closes the outline and bit 4 fills, so 5 fills and strokes. Without stroke
// or fill the path is kept and goes on growing, which is how shapes are built from several calls.
void clsPdfWriter::paintPath(int options)
{
    if (options & 2)
        path.closeSubpath();
    const bool stroke = options & 1;
    const bool fill = options & 4;
    if (!stroke && !fill)
        return;
    PageItem item = pathItem();
    if (fill)
        item.fill = fillColour;
    // A fill without an outline is marked by -1, since a very thin line may itself round to 0.
    if (!stroke)
        item.penWidth = -1;
    addItem(item);
    path = QPainterPath();
}

void clsPdfWriter::Rectangle(double X, double Y, double xdim, double ydim, int Options, double Ray)
{
    openItems();
    path = QPainterPath();
    if (Ray <= 0) {
        // X and Y name the lower left corner. Flipping Y makes the height negative, which
        // normalized() puts right.
        path.addRect(QRectF(toTwips(X, Y), toTwips(X + xdim, Y + ydim)).normalized());
        paintPath(Options);
        return;
    }
    // The radius is held to half the shorter side so that the corners cannot overlap: 10 by 4 with
    // a radius of 3 uses 2.
    double r = std::min(Ray, xdim / 2);
    r = std::min(r, ydim / 2);
    // A cubic curve comes close to a quarter circle when its control points lie about 0.55 of the
    // radius along the tangents.
    const double k = r * 0.55;
    const double w = xdim, h = ydim;
    MoveTo(X + r, Y);
    LineTo(X + w - r, Y);
    Curve(X + w - r + k, Y, X + w, Y + r - k, X + w, Y + r);
    LineTo(X + w, Y + h - r);
    Curve(X + w, Y + h - r + k, X + w - r + k, Y + h, X + w - r, Y + h);
    LineTo(X + r, Y + h);
    Curve(X + r - k, Y + h, X, Y + h - r + k, X, Y + h - r);
    LineTo(X, Y + r);
    Curve(X, Y + r - k, X + r - k, Y, X + r, Y);
    paintPath(Options);
}

void clsPdfWriter::DrawCircle(double X, double Y, double Ray, int Options)
{
    const double r = Ray, k = Ray * 0.55;
    // X and Y are the centre. Four quarter curves run anticlockwise from the lowest point; the
    // path is not emptied first, so an unpainted one is painted together with the circle.
    MoveTo(X, Y - r);
    Curve(X + k, Y - r, X + r, Y - k, X + r, Y);
    Curve(X + r, Y + k, X + k, Y + r, X, Y + r);
    Curve(X - k, Y + r, X - r, Y + k, X - r, Y);
    Curve(X - r, Y - k, X - k, Y - r, X, Y - r);
    paintPath(Options);
}

// Draws the arc as straight pieces, with angles in degrees and Quality as the step. Ratio scales
// the vertical radius, and Rotate turns the shape anticlockwise about its centre.
void clsPdfWriter::Arc(double X, double Y, double Ray, double StartAngle, double EndAngle, double Ratio, bool Pie,
                       double Rotate, int Quality, int Options)
{
    // A zero step would never reach the end angle.
    if (Quality == 0)
        throw Error(err::InvalidProcedureCall, QStringLiteral("The arc's step must not be 0."));
    openItems();
    path = QPainterPath();
    MoveTo(X, Y);
    if (Options & 4)
        Pie = true;
    const float d = static_cast<float>(kPi / 180);
    const float t = static_cast<float>(-Rotate) * d;
    const float st = std::sin(t), ct = std::cos(t);
    const float start = static_cast<float>(StartAngle), end = static_cast<float>(EndAngle);
    // The sign of the step must lead towards the end angle, or no point is drawn. The end itself
    // is reached only when the steps meet it: 0 to 100 by 30 stops at 90.
    for (float a = start; Quality > 0 ? a <= end : a >= end; a += static_cast<float>(Quality)) {
        const float u = static_cast<float>(Ray) * std::cos(a * d);
        const float v = static_cast<float>(Ratio * Ray) * std::sin(a * d);
        const double px = ct * u + st * v;
        const double py = -st * u + ct * v;
        // For an open arc the first point replaces the centre as the start; a pie keeps the
        // centre, and its first line is the radius.
        if (a == start && !Pie)
            MoveTo(X + px, Y + py);
        LineTo(X + px, Y + py, 0);
    }
    if (Pie)
        LineTo(X, Y, 0);
    paintPath(Options);
}

bool clsPdfWriter::LoadImgFromBMPFile(const QString& name, const QString& fileName, int ColorSpace)
{
    QImage picture;
    // A missing or unreadable picture is reported by false, not by an error, and leaves a picture
    // already held under that name in place.
    if (!QFile::exists(fileName) || !picture.load(fileName))
        return false;
    images.insert(name.toUpper(), ColorSpace != 0 ? greyImage(picture) : picture);
    return true;
}

void clsPdfWriter::LoadImgFromArray(const QString& name, const QByteArray& ImgBuf, const QByteArray& ImgColor,
                                    int ImgWidth, int ImgHeight, int ImgBPP, int ColorSpace)
{
    if (ImgWidth <= 0 || ImgHeight <= 0 || !(ImgBPP == 1 || ImgBPP == 4 || ImgBPP == 8 || ImgBPP == 24))
        throw Error(err::InvalidProcedureCall, QStringLiteral("The picture's size or depth is not supported."));
    const bool grey = ColorSpace != 0;
    // Rows are padded to whole bytes only, so 10 pixels of 1 bit take 2 bytes. At 24 bits the
    // samples are the colours themselves, one byte per pixel when grey.
    const int rowBytes = ImgBPP == 24 ? ImgWidth * (grey ? 1 : 3) : (ImgBPP * ImgWidth + 7) / 8;
    // This check is what keeps the row reads below inside the buffer.
    if (ImgBuf.size() < qsizetype(rowBytes) * ImgHeight)
        throw Error(err::InvalidProcedureCall, QStringLiteral("The picture's samples are too short."));
    const int entryBytes = grey ? 1 : 3;
    QImage picture(ImgWidth, ImgHeight, QImage::Format_RGB32);
    const auto* samples = reinterpret_cast<const uchar*>(ImgBuf.constData());
    for (int row = 0; row < ImgHeight; ++row) {
        // The first row of samples is the picture's lowest.
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(ImgHeight - 1 - row));
        const uchar* in = samples + qsizetype(row) * rowBytes;
        for (int x = 0; x < ImgWidth; ++x) {
            if (ImgBPP == 24) {
                out[x] = grey ? qRgb(in[x], in[x], in[x]) : qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
                continue;
            }
            const int bit = x * ImgBPP;
            // The leftmost pixel sits in the highest bits: at 4 bits, the byte 0xA3 gives index 10
            // and then 3.
            const int index = (in[bit / 8] >> (8 - ImgBPP - bit % 8)) & ((1 << ImgBPP) - 1);
            const qsizetype at = qsizetype(index) * entryBytes;
            // An index beyond the colour table is drawn black instead of reading past its end.
            if (at + entryBytes > ImgColor.size()) {
                out[x] = qRgb(0, 0, 0);
                continue;
            }
            const auto* p = reinterpret_cast<const uchar*>(ImgColor.constData()) + at;
            out[x] = grey ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
        }
    }
    images.insert(name.toUpper(), picture);
}

void clsPdfWriter::DrawImg(const QString& name, double DestX, double DestY, double ImgWidth, double ImgHeight)
{
    const auto found = images.constFind(name.toUpper());
    if (found == images.cend())
        throw Error(err::InvalidProcedureCall, QStringLiteral("No picture is loaded as ") + name);
    PageItem item;
    item.kind = PageItem::Kind::Picture;
    // DestX and DestY give the upper left corner, and the picture extends downwards from there,
    // unlike Rectangle, which grows upwards.
    const QPointF topLeft = toTwips(DestX, DestY);
    item.rect = QRect(qRound(topLeft.x()), qRound(topLeft.y()), qRound(toPoints(ImgWidth) * kTwipsPerPoint),
                      qRound(toPoints(ImgHeight) * kTwipsPerPoint));
    item.picture = *found;
    addItem(item);
}

void clsPdfWriter::LoadFontStandard(const QString& name, const QString& BaseFont, int Options)
{
    // The first font loaded under a name stays. Index -1 records that there is no width table, so
    // Length returns 0 for it.
    if (!fonts.contains(name.toUpper()))
        fonts.insert(name.toUpper(), {fontOf(BaseFont, Options >= 1 && Options <= 3 ? Options : 0), -1});
}

void clsPdfWriter::LoadFont(const QString& name, const QString& BaseFont, int Options)
{
    // Fetched before anything is stored, so an error leaves the fonts unchanged.
    FontMetrics metrics = metricsForBaseFont(BaseFont, Options);   // raises on a style outside 0..3
    fontTable.push_back(std::move(metrics));
    // A name already taken keeps its earlier entry, even one without a width table.
    if (!fonts.contains(name.toUpper()))
        fonts.insert(name.toUpper(), {fontOf(measuredFamily(BaseFont), Options), int(fontTable.size()) - 1});
}

// Until EndObject, everything drawn goes into this object even when a page is open. Options choose
// the pages BeginPage copies it to; with 0 it appears only through DrawObject.
void clsPdfWriter::StartObject(const QString& name, int Options)
{
    formObjects.push_back({name, Options, {}});
    openObject = int(formObjects.size()) - 1;
}

void clsPdfWriter::EndObject()
{
    // Drawing returns to the page if one is open, and an unpainted path is dropped with the
    // object.
    openObject = -1;
    path = QPainterPath();
}

void clsPdfWriter::DrawObject(const QString& name)
{
    for (const FormObject& o : formObjects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
            // A copy, because the open list may belong to this very object when it is drawn inside
            // itself. An unknown name falls through the loop and draws nothing.
            const QList<PageItem> items = o.items;
            openItems().append(items);
            return;
        }
}

double clsPdfWriter::Length(const QString& Phrase, const QString& FONTNAME, double fontsize) const
{
    const auto found = fonts.constFind(FONTNAME.toUpper());
    if (found == fonts.cend() || found->metricsIndex < 0)
        return 0;
    const FontMetrics& m = fontTable[static_cast<size_t>(found->metricsIndex)];
    double sum = 0;
    int blanks = 0;
    for (const QChar c : Phrase) {
        sum += m.width(windows1252Code(c));
        if (c == u' ')
            ++blanks;
    }
    // Table widths are thousandths of the font size: a sum of 1500 at 12 points is 18 points, or
    // 0.635 in centimetres. Character spacing counts once per character, the last included, and
    // word spacing once per blank.
    const double width =
        (sum * fontsize / 1000 + blanks * wordSpacing + Phrase.size() * charSpacing) * horizontalScaling / 100;
    return fromPoints(width);
}

}  // namespace vitalora
