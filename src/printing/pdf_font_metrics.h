#pragma once
// The width tables of the PDF writer's fonts: Courier New, Times New Roman and Arial in four styles,
// in thousandths of the text size for the codes 32 to 255 of Windows code page 1252, and Symbol for
// the codes 30 to 255 of its own encoding (97 alpha, 165 infinity). The tables are built once from
// the metric-compatible Liberation fonts and, for Symbol, from the metric file of the Standard
// Symbols font, so text measures the same on every machine that has them; the few codes the fonts
// do not answer for hold fixed values.

#include <QString>
#include <array>

namespace vitalora {

struct FontMetrics {
    QString BaseFont;          // family without blanks and the style suffix: "Arial,Bold"
    int FirstChar = 32;
    int LastChar = 255;
    QString DescriptorKeys;    // "/Flags ... /AvgWidth ..." on one line
    std::array<int, 256> Widths{};   // element c: width of code c; 0 outside FirstChar..LastChar
    int MissingWidth = 0;

    // The width of code c: its table entry within FirstChar..LastChar, otherwise MissingWidth.
    int width(int code) const;
};

// Style codes: 0 regular, 1 bold, 2 italic, 3 bold italic. Any other code raises error 9.
FontMetrics GetCourierNewMetrics(int style);
FontMetrics GetTimesNewRomanMetrics(int style);
FontMetrics GetArialMetrics(int style);
// Raises error 53 when the Standard Symbols metric file is not installed.
FontMetrics GetSymbolMetrics(int style);

// The Standard Symbols font's metric file (StandardSymbolsPS.afm); empty when it is not installed.
QString symbolMetricsFile();

// The metrics of a base font name: blanks and case do not count; "TIMESNEWROMAN", "COURIERNEW" and
// "SYMBOL" give their own tables, every other name the Arial ones.
FontMetrics metricsForBaseFont(const QString& baseFont, int style);

// The code-page 1252 code of a character, or 0 when the code page has none for it.
int windows1252Code(QChar c);

}  // namespace vitalora
