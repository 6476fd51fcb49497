#pragma once
// The column report as an Excel workbook (.xlsx, through libxlsxwriter): the same primitives as the
// HTML writer, one worksheet row per text line or table row. Cells keep their types: amounts and
// serial numbers are numbers (with or without thousands separators, Dr/Cr as a number format),
// dates are dates, and every other cell is text, so codes keep their leading zeros. Bold printer
// codes make a cell bold; grey table cells keep their fill; a caption across all columns is one
// merged cell.

#include "printing/html_report.h"

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace vitalora {

class xlsxprint : public ReportTableDocument {
public:
    // Creates the workbook for the file; nothing is on disk before endhtml.
    explicit xlsxprint(const QString& path);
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

private:
    lxw_format* format(bool bold, bool grey, int align, const QString& numberFormat, bool wrap);

    QString path_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    QHash<QString, lxw_format*> formats_;
    int row_ = 0;
    int column_ = 0;
};

} // namespace vitalora
