#pragma once
// The column report as an Excel workbook (.xlsx, through libxlsxwriter): the same primitives as the
// HTML writer, one worksheet row per text line or table row. Cells keep their types: amounts and
// serial numbers are numbers (with or without thousands separators, Dr/Cr as a number format),
// dates are dates, and every other cell is text, so codes keep their leading zeros. Bold printer
// codes make a cell bold; grey table cells keep their fill; a caption across all columns is one
// merged cell.
//
// Nothing is lost without a word: every libxlsxwriter call is checked and a failure raises an error;
// a text longer than a cell holds goes on in the same column of the rows below; rows past the
// sheet's last row go on in a second sheet ("Report 2", ...). The file is written beside the target
// and put in its place only when complete, so a failure leaves no half file.

#include "printing/html_report.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vitalora {

class xlsxprint : public ReportTableDocument {
public:
    // Creates the workbook for the file; nothing is on disk before endhtml.
    // rowsPerSheet: the sheet's row limit (Excel's own unless a test asks for fewer).
    explicit xlsxprint(const QString& path, int rowsPerSheet = 1048576);
    ~xlsxprint() override;
    xlsxprint(const xlsxprint&) = delete;
    xlsxprint& operator=(const xlsxprint&) = delete;

    void parastart(int Align) override;
    void endpara() override;
    void Tablestart() override;
    void Tableend() override;
    void printline(const QString& line, int fontsize, bool lineBreak = false) override;
    void Tablerowstart() override;
    void Tablerowend() override;
    void Tablecolprint(const QString& line, double perc, int Align, const QString& backcol, bool colinperc,
                       const QString& repfontname, int REPFONTSIZE, int colspan, bool MarkinStringFormat,
                       const TableCellValue& value = {}) override;
    // Writes the file; raises an error when it cannot.
    void endhtml() override;

    // The most UTF-8 bytes a cell's text may take.
    static constexpr int kCellTextLimit = 32767;

private:
    lxw_format* format(bool bold, bool grey, int align, const QString& numberFormat, bool wrap);
    void check(int result, const char* what) const;
    void addSheet();
    // The row to write next, on a new sheet when the current one is full.
    quint32 nextRow();
    // Writes the text's first cell-full; the rest is kept for the rows below.
    void writeText(quint32 row, int column, const QString& text, lxw_format* f);
    void writeContinuations();

    struct Continuation {
        int column = 0;
        QStringList pieces;
        lxw_format* format = nullptr;
    };

    QString path_;
    QString partPath_;
    int rowsPerSheet_ = 1048576;
    int sheetCount_ = 0;
    QList<Continuation> continuations_;
    QHash<int, double> widths_;   // set column widths, repeated on every sheet
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    int row_ = 0;
    int column_ = 0;
};

} // namespace vitalora
