#include "printing/xlsx_report.h"

#include "data/error.h"

#include <QFile>

#include <xlsxwriter.h>

namespace vitalora {

namespace {

constexpr lxw_color_t kGreyFill = 0xE9E9E9;

// The Excel number format of an amount.
QString numberFormat(const TableCellValue& v)
{
    QString f = v.grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (v.decimals > 0)
        f += u'.' + QString(v.decimals, u'0');
    if (v.drCr)
        return f + QStringLiteral("\" Dr\";") + f + QStringLiteral("\" Cr\"");
    return f;
}

} // namespace

xlsxprint::xlsxprint(const QString& path) : path_(path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book_)
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be made: ") + path);
    sheet_ = workbook_add_worksheet(book_, "Report");
}

xlsxprint::~xlsxprint()
{
    // A workbook left unfinished by an error is freed without writing a file.
    if (book_)
        lxw_workbook_free(book_);
}

lxw_format* xlsxprint::format(bool bold, bool grey, int align, const QString& numberFormat, bool wrap)
{
    const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(bold).arg(grey).arg(align).arg(wrap).arg(numberFormat);
    if (lxw_format* f = formats_.value(key))
        return f;
    lxw_format* f = workbook_add_format(book_);
    if (bold)
        format_set_bold(f);
    if (grey)
        format_set_bg_color(f, kGreyFill);
    if (align == 0)
        format_set_align(f, LXW_ALIGN_LEFT);
    else if (align == 1)
        format_set_align(f, LXW_ALIGN_RIGHT);
    else if (align == 2)
        format_set_align(f, LXW_ALIGN_CENTER);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, numberFormat.toUtf8().constData());
    if (wrap)
        format_set_text_wrap(f);
    formats_.insert(key, f);
    return f;
}

void xlsxprint::parastart(int)
{
}
void xlsxprint::endpara()
{
}
void xlsxprint::Tablestart()
{
}

void xlsxprint::Tableend()
{
    ++row_;
}

void xlsxprint::printline(const QString& line, int, bool)
{
    QString text = line;
    text.remove(QStringLiteral("@#"));
    text.remove(QStringLiteral("<DOSFONT>"));
    const bool isBold = takePrinterCodes(text);
    if (text.trimmed().isEmpty())
        return;
    worksheet_write_string(sheet_, lxw_row_t(row_++), 0, text.trimmed().toUtf8().constData(),
                           format(isBold, false, -1, QString(), false));
}

void xlsxprint::Tablerowstart()
{
    column_ = 0;
}

void xlsxprint::Tablerowend()
{
    ++row_;
}

void xlsxprint::Tablecolprint(const QString& line, double perc, int Align, const QString& backcol, bool colinperc,
                              const QString&, int, int colspan, bool MarkinStringFormat, const TableCellValue& value)
{
    QString text = line;
    const bool isBold = takePrinterCodes(text);
    text = text.trimmed();
    const bool grey = !backcol.trimmed().isEmpty();
    const auto r = lxw_row_t(row_);
    const auto c = lxw_col_t(column_);
    if (perc != -1)
        worksheet_set_column(sheet_, c, c, colinperc ? std::max(6.0, perc * 0.9) : std::max(6.0, perc / 10 + 2),
                             nullptr);
    if (colspan > 1) {
        worksheet_merge_range(sheet_, r, c, r, lxw_col_t(column_ + colspan - 1), text.toUtf8().constData(),
                              format(isBold, grey, Align, QString(), false));
        column_ += colspan;
        return;
    }
    ++column_;
    if (value.kind == TableCellValue::Kind::Number) {
        worksheet_write_number(sheet_, r, c, value.number, format(isBold, grey, Align, numberFormat(value), false));
    } else if (value.kind == TableCellValue::Kind::Date) {
        const QDate d = value.date.date();
        const QTime t = value.date.time();
        lxw_datetime when{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
        worksheet_write_datetime(sheet_, r, c, &when, format(isBold, grey, Align, value.datePattern.toLower(), false));
    } else if (text.isEmpty()) {
        if (grey || isBold)
            worksheet_write_blank(sheet_, r, c, format(isBold, grey, Align, QString(), false));
    } else {
        const bool lines = text.contains(u'\n');
        text.remove(u'\r');
        worksheet_write_string(
            sheet_, r, c, text.toUtf8().constData(),
            format(isBold, grey, Align, MarkinStringFormat ? QStringLiteral("@") : QString(), lines));
    }
}

void xlsxprint::endhtml()
{
    lxw_workbook* book = book_;
    book_ = nullptr;
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be written: ") + path_ + QStringLiteral(" (") +
                                  QString::fromUtf8(lxw_strerror(result)) + u')');
}

} // namespace vitalora
