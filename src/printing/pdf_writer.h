#pragma once
// The PDF writer of column reports and the report window's export. Its callers give lengths in a unit
// of their choice (points, inches, millimetres or centimetres) with the y axis running upwards from
// the paper's bottom edge; the writer turns every call into items of the one page model and writes the
// pages through the page painter at the close, so the fonts are embedded and every character the font
// holds is printed. Text widths for alignment come from the fixed font tables (pdf_font_metrics.h).
// One writer writes one document at a time; opening a file starts from an empty document.

#include "printing/page_model.h"
#include "printing/pdf_font_metrics.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <vector>

namespace vitalora {

class clsPdfWriter {
public:
    // Unit of every length given: 0 points, 1 inches, 2 millimetres, 3 centimetres; any other value
    // makes every length 0. Set it first: the paper and margin setters convert when called.
    void setScaleMode(int mode) { scaleMode = mode; }
    // 0 A4, 1 A3, 2 US Letter, 3 8.5 x 12 inches, 255 custom; other values keep the size.
    void setPaperSize(int size);
    void setPaperWidth(double width);
    void setPaperHeight(double height);
    // 1: the pages are shown turned by 90 degrees ("/Rotate 90" in the page tree); the paper keeps its
    // width and height.
    void setOrientation(int orientation) { pageOrientation = orientation; }
    // The crop box: this much off every edge of the paper (0: the whole paper).
    void setMargin(double value) { margin = toPoints(value); }
    void setTitle(const QString& title) { documentTitle = title; }
    // Kept for callers; the file's streams are compressed by the PDF engine.
    void setEncodeASCII85(bool on) { encodeAscii85 = on; }
    int Pages() const { return pageCount; }
    double paperWidthPoints() const { return paperWidth; }
    double paperHeightPoints() const { return paperHeight; }

    // Starts a new document written to the path at the close (an empty path gets a "~" name in the
    // program folder, returned through the argument). Raises error 75 when the file cannot be created.
    void InitPDFFile(QString& strFileName);
    // Writes the document. Raises error 75 when the file cannot be written.
    void ClosePDFFile();
    // Begins the next page (its number is returned) and draws the form objects meant for it.
    int BeginPage();
    void EndPage();

    void SetWordSpacing(double w) { wordSpacing = w; }
    void SetCharSpacing(double w) { charSpacing = w; }
    void SetTextHorizontalScaling(double w) { horizontalScaling = w; }
    void SetTextRenderingMode(double) {}
    // Text with its baseline starting at (X, Y); Align 1 ends it at X, 2 centres it on X (measured with
    // the font tables; fonts loaded with LoadFontStandard measure 0). Rotate: degrees anticlockwise.
    void DrawText(double X, double Y, const QString& strTemp, const QString& FONTNAME, double fontsize,
                  int Align = 0, double Rotate = 0);
    // Colour values: -255..0 grey (0 black, -255 white), positive: red + 256 green + 65536 blue.
    // Below -255 raises error 6.
    void SetColorStroke(long rgb);
    void SetColorFill(long rgb);
    void SetDash(double dash_on, double dash_off);
    void SetLineWidth(double w);
    void SetLineCap(int) {}
    void SetLineJoin(int) {}
    void SetMiterLimit(double) {}
    // Path building; Options bits: 1 stroke, 2 close the subpath, 4 fill; 0 leaves the path open.
    void MoveTo(double X, double Y);
    void LineTo(double X, double Y, int Options = 0);
    void Curve(double x1, double y1, double x2, double y2, double X3, double Y3, int Options = 0);
    // (X, Y) the lower left corner; Ray > 0 rounds the corners.
    void Rectangle(double X, double Y, double xdim, double ydim, int Options, double Ray = 0);
    void DrawCircle(double X, double Y, double Ray, int Options);
    // An elliptic arc or pie slice as straight segments every Quality degrees; a Quality of 0 raises
    // error 5.
    void Arc(double X, double Y, double Ray, double StartAngle, double EndAngle, double Ratio, bool Pie,
             double Rotate, int Quality, int Options);

    // Pictures: a BMP (every depth), PNG or JPEG file; false when the file is not a picture.
    // ColorSpace other than 0 turns the picture grey.
    bool LoadImgFromBMPFile(const QString& name, const QString& fileName, int ColorSpace = 0);
    // Samples in bitmap row order (lowest row first) at 1, 4 or 8 bits with a palette (3 bytes an entry,
    // or 1 for grey) or at 24 bits (red, green, blue; or one grey byte). Other depths raise error 5.
    void LoadImgFromArray(const QString& name, const QByteArray& ImgBuf, const QByteArray& ImgColor, int ImgWidth,
                          int ImgHeight, int ImgBPP, int ColorSpace = 0);
    // (DestX, DestY) the upper left corner.
    void DrawImg(const QString& name, double DestX, double DestY, double ImgWidth, double ImgHeight);

    // Declares a font by name alone (not measured) or with its width table. A style outside 0..3
    // raises error 9 from LoadFont and declares no suffix with LoadFontStandard.
    void LoadFontStandard(const QString& name, const QString& BaseFont, int Options);
    void LoadFont(const QString& name, const QString& BaseFont, int Options);

    // Reusable drawings: Options 7 every page, 2 even pages, 4 odd pages, +8 not on page 1.
    void StartObject(const QString& name, int Options);
    void EndObject();
    void DrawObject(const QString& name);

    // The width of the phrase in the user unit (0 for a font without a width table).
    double Length(const QString& Phrase, const QString& FONTNAME, double fontsize) const;

    // The pages drawn so far.
    const PageModel& model() const { return document; }

private:
    struct LoadedFont {
        PageFont font;
        int metricsIndex = -1;   // into fontTable; -1: not measured
    };
    struct FormObject {
        QString name;
        int options = 0;
        QList<PageItem> items;
    };

    double toPoints(double value) const;
    double fromPoints(double value) const;
    QPointF toTwips(double x, double y) const;
    QList<PageItem>& openItems();
    void paintPath(int options);
    void addItem(const PageItem& item);
    PageItem pathItem() const;

    QString documentTitle = QStringLiteral("Report");
    int paperSizeId = 0;
    double paperWidth = 595.2;
    double paperHeight = 842;
    int scaleMode = 0;
    int pageOrientation = 0;
    int pageCount = 0;
    double margin = 0;
    QString outputFileName;
    bool encodeAscii85 = false;
    bool fileOpen = false;
    double charSpacing = 0, wordSpacing = 0, horizontalScaling = 100;
    QColor strokeColour = Qt::black;
    QColor fillColour = Qt::black;
    double lineWidth = 1;           // points
    QList<qreal> dashes;            // points
    QPainterPath path;              // twips
    bool pageOpen = false;
    int openObject = -1;            // index into formObjects while one is being drawn
    std::vector<FontMetrics> fontTable;
    QHash<QString, LoadedFont> fonts;    // by upper-cased resource name; the first declaration wins
    QHash<QString, QImage> images;
    std::vector<FormObject> formObjects;
    PageModel document;
};

}  // namespace vitalora
