// The PDF writer's font width tables.

#include "printing/pdf_font_metrics.h"

#include "data/error.h"
#include "printing/page_model.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QStandardPaths>
#include <QRawFont>
#include <cmath>
#include <mutex>

namespace vitalora {

namespace {


// Code page 1252 at 128..159; 0 where the code page assigns nothing.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The fixed part of one font style, laid out for descriptorKeys. The box is ready-made text of
// four numbers and is put between the brackets unchanged.
struct Descriptor {
    int flags;
    const char* box;
    int missing, stem, italicAngle, capHeight, xHeight, ascent, descent, leading, maxWidth, avgWidth;
};

const char* const kSuffix[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

// The pieces end in a blank so that the keys stay apart on the one line. The stem value serves
// both StemV and StemH.
QString descriptorKeys(const Descriptor& d)
{
    return QStringLiteral("/Flags %1 /FontBBox [%2] ").arg(d.flags).arg(QLatin1StringView(d.box))
         + QStringLiteral("/MissingWidth %1 /StemV %2 ").arg(d.missing).arg(d.stem)
         + QStringLiteral("/StemH %1 /ItalicAngle %2 /CapHeight %3 /XHeight %4 ")
               .arg(d.stem).arg(d.italicAngle).arg(d.capHeight).arg(d.xHeight)
         + QStringLiteral("/Ascent %1 /Descent %2 /Leading %3 ").arg(d.ascent).arg(d.descent).arg(d.leading)
         + QStringLiteral("/MaxWidth %1 /AvgWidth %2").arg(d.maxWidth).arg(d.avgWidth);
}

// Every table of four is indexed by style. The public getters call this before they touch theirs,
// since build() checks only after its arguments, d[style] among them, have been evaluated.
void checkStyle(int style)
{
    if (style < 0 || style > 3)
        throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

// The advance widths of the codes 32..255 in the drawn font of the family and style, in 1000 units
// per em, built once per family and style.
std::array<int, 256> glyphWidths(const QString& family, int style)
{
    // The lock is held while a table is built as well as looked up, so two threads cannot change
    // the hash at once. The result goes out by value, so no caller holds a reference into a hash
    // that may grow.
    static std::mutex lock;
    static QHash<QString, std::array<int, 256>> built;
    const QString key = family + QString::number(style);
    const std::lock_guard guard(lock);
    if (const auto it = built.constFind(key); it != built.cend())
        return *it;
    QFont font(drawnFamily(family));
    // At 2048 pixels per em, an advance of 1139 becomes 1139 * 1000 / 2048 = 556.15, rounded to
    // 556.
    font.setPixelSize(2048);
    font.setBold(style == 1 || style == 3);
    font.setItalic(style == 2 || style == 3);
    font.setHintingPreference(QFont::PreferNoHinting);
    const QRawFont raw = QRawFont::fromFont(font);
    std::array<int, 256> widths{};
    for (int c = 32; c <= 255; ++c) {
        // Codes 128 to 159 go through the table, 128 becoming U+20AC for instance; every other
        // code equals its Unicode value.
        const QChar ch(c >= 128 && c < 160 ? kWindows1252High[c - 128] : char16_t(c));
        // Unassigned codes and 127 keep width 0 here; fillTrueTypeWidths gives them their fixed
        // value.
        if (ch.isNull() || c == 127)
            continue;
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(ch));
        // Glyph 0 is the font's "missing" glyph, whose width would be misleading, so the code
        // stays at 0.
        if (glyphs.isEmpty() || glyphs.first() == 0)
            continue;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        widths[c] = static_cast<int>(std::nearbyint(advances.first().x() * 1000.0 / 2048.0));
    }
    built.insert(key, widths);
    return widths;
}

// Leaves Widths at zero; each getter fills them after this call.
FontMetrics build(const QString& stem, int style, const Descriptor& d)
{
    checkStyle(style);
    FontMetrics m;
    m.BaseFont = stem + QLatin1StringView(kSuffix[style]);
    m.MissingWidth = d.missing;
    m.DescriptorKeys = descriptorKeys(d);
    return m;
}

// Times New Roman and Arial: the TrueType widths, with the fixed codes.
void fillTrueTypeWidths(FontMetrics& m, const QString& family, int style, int unassigned, int macron)
{
    // The italic Arial styles share the upright widths.
    const bool arial = family == u"Arial";
    // The lowest bit of the style means bold, so italic (2) reads the widths of regular (0) and
    // bold italic (3) those of bold (1).
    const std::array<int, 256> widths = glyphWidths(family, arial ? (style & 1) : style);
    for (int c = 32; c <= 255; ++c)
        m.Widths[c] = widths[c];
    // These fixed values, and the four below, must come after the copy loop, which would otherwise
    // overwrite them.
    for (int c : {127, 129, 141, 143, 144, 157})
        m.Widths[c] = unassigned;
    m.Widths[175] = macron;
    m.Widths[177] = 549;
    m.Widths[181] = 576;
    m.Widths[247] = 549;
}

// The advance widths of the Symbol font's codes in its own encoding, read once from the metric file
// of the metric-compatible Standard Symbols font (Debian fonts-urw-base35).
std::array<int, 256> symbolFileWidths()
{
    static std::mutex lock;
    static std::array<int, 256> widths{};
    static bool read = false;
    const std::lock_guard guard(lock);
    if (read)
        return widths;
    const QString path = symbolMetricsFile();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(53, QStringLiteral("The Symbol font metrics (StandardSymbolsPS.afm of the package "
                                       "fonts-urw-base35) are not installed"));
    // Lines such as "C 97 ; WX 631 ; N alpha ; B 41 -13 622 513 ;": code, width, glyph name, box.
    while (!file.atEnd()) {
        // The sample line splits into "C 97 " and " WX 631 "; after trimming, each gives a key and
        // a number, and widths[97] becomes 631. Lines of any other form, such as the file's
        // header, are skipped.
        const QList<QByteArray> fields = file.readLine().split(';');
        if (fields.size() < 2)
            continue;
        const QList<QByteArray> code = fields[0].simplified().split(' ');
        const QList<QByteArray> wx = fields[1].simplified().split(' ');
        if (code.size() != 2 || code[0] != "C" || wx.size() != 2 || wx[0] != "WX")
            continue;
        bool codeOk = false, widthOk = false;
        const int c = code[1].toInt(&codeOk);
        const double w = wx[1].toDouble(&widthOk);
        // Metric files give glyphs outside the encoding the code -1, which must not index the
        // array.
        if (codeOk && widthOk && c >= 0 && c < 256)
            widths[size_t(c)] = static_cast<int>(std::nearbyint(w));
    }
    // Set only after the whole file has been read, so a failed open leaves it false and the next
    // call tries again.
    read = true;
    return widths;
}

}  // namespace

QString symbolMetricsFile()
{
    const QString inFonts = QStringLiteral("fonts/type1/urw-base35/StandardSymbolsPS.afm");
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, inFonts);
    if (!found.isEmpty())
        return found;
    // The search above follows the data directories of the environment, which may leave out
    // /usr/share, so the usual place is tried by its full path.
    const QString debian = QStringLiteral("/usr/share/") + inFonts;
    return QFile::exists(debian) ? debian : QString();
}

// The test against 256 keeps the array access in bounds even if LastChar is set higher.
int FontMetrics::width(int code) const
{
    if (code >= FirstChar && code <= LastChar && code < 256)
        return Widths[code];
    return MissingWidth;
}

FontMetrics GetCourierNewMetrics(int style)
{
    checkStyle(style);
    const int flags[4] = {34, 16418, 98, 16482};
    // Odd styles (1 and 3) are bold, styles from 2 up are italic. The flags follow the same
    // pattern: bold adds 16384 and italic 64 to the regular 34.
    const int stem = (style & 1) ? 191 : 109;
    const int angle = style >= 2 ? -11 : 0;
    FontMetrics m = build(QStringLiteral("CourierNew"), style,
                          {flags[style], "-250 -300 720 1000", 600, stem, angle, 833, 417, 833, -300, 133, 600, 600});
    for (int c = 32; c <= 255; ++c)
        m.Widths[c] = 600;
    return m;
}

FontMetrics GetTimesNewRomanMetrics(int style)
{
    checkStyle(style);
    static const Descriptor d[4] = {
        {34, "-250 -216 1200 1000", 333, 73, 0, 891, 446, 891, -216, 149, 1000, 401},
        {16418, "-250 -216 1201 1000", 333, 136, 0, 891, 446, 891, -216, 149, 1001, 401},
        {98, "-250 -216 1200 1000", 333, 73, -11, 891, 446, 891, -216, 149, 1000, 402},
        {16482, "-250 -216 1200 1000", 333, 131, -11, 891, 446, 891, -216, 149, 1000, 412}};
    FontMetrics m = build(QStringLiteral("TimesNewRoman"), style, d[style]);
    fillTrueTypeWidths(m, QStringLiteral("Times New Roman"), style, 778, 500);
    return m;
}

FontMetrics GetSymbolMetrics(int style)
{
    checkStyle(style);
    static const Descriptor d[4] = {
        {6, "-250 -220 1246 1005", 332, 109, 0, 1005, 503, 1005, -220, 225, 1038, 601},
        {16390, "-250 -220 1246 1005", 332, 191, 0, 1005, 503, 1005, -220, 225, 1038, 600},
        {70, "-250 -220 1246 1005", 332, 109, -11, 1005, 503, 1005, -220, 225, 1038, 600},
        {16454, "-250 -220 1246 1005", 332, 191, -11, 1005, 503, 1005, -220, 225, 1038, 600}};
    FontMetrics m = build(QStringLiteral("Symbol"), style, d[style]);
    // Symbol's table starts two codes earlier than the others, so width() answers 30 and 31 from
    // the table and not with MissingWidth.
    m.FirstChar = 30;
    const std::array<int, 256> widths = symbolFileWidths();
    for (int c = 30; c <= 255; ++c) {
        // These codes hold 600 whatever the file says; the others take the file's width. So 97
        // gets 631 and 130 gets 600.
        const bool fixed = c < 32 || (c >= 127 && c <= 160) || c == 240 || c == 255;
        m.Widths[size_t(c)] = fixed ? 600 : widths[size_t(c)];
    }
    return m;
}

FontMetrics GetArialMetrics(int style)
{
    checkStyle(style);
    static const Descriptor d[4] = {
        {32, "-250 -221 1190 1000", 272, 80, 0, 905, 453, 905, -212, 150, 992, 441},
        {16416, "-250 -212 1120 1000", 311, 153, 0, 905, 453, 905, -212, 150, 933, 479},
        {96, "-250 -212 1134 1000", 259, 80, -11, 905, 453, 905, -212, 150, 945, 441},
        {16480, "-250 -212 1120 1000", 311, 153, -11, 905, 453, 905, -212, 150, 933, 479}};
    FontMetrics m = build(QStringLiteral("Arial"), style, d[style]);
    fillTrueTypeWidths(m, QStringLiteral("Arial"), style, 750, 552);
    return m;
}

// The style counts only through its own argument. A name with a suffix, such as "CourierNew,Bold",
// matches none of the three names and gets the Arial widths.
FontMetrics metricsForBaseFont(const QString& baseFont, int style)
{
    const QString key = QString(baseFont).remove(u' ').toUpper();
    if (key == u"TIMESNEWROMAN")
        return GetTimesNewRomanMetrics(style);
    if (key == u"COURIERNEW")
        return GetCourierNewMetrics(style);
    if (key == u"SYMBOL")
        return GetSymbolMetrics(style);
    return GetArialMetrics(style);
}

// The euro sign U+20AC is found at index 0 and gives 128. A control character such as U+0081 lies
// outside both direct ranges and is not in the table, so it gives 0.
int windows1252Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0)
        return 0;
    if (u < 128 || (u >= 160 && u <= 255))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] == u)
            return 128 + i;
    return 0;
}

}  // namespace vitalora
