/*
 * Turns a stream of report calls (text lines, table rows, cells) into an Excel workbook through
 * libxlsxwriter, whose functions are looked up at run time. Output goes down one sheet at a time:
 * row_ is the row being filled, column_ the next cell in it, and a full sheet is followed by
 * another with the same column widths. Text too long for a cell is queued and written below once
 * its row is finished, so a row must be closed before the next one starts. The workbook is built
 * under a ".part" name and takes the final name only when endhtml succeeds; failed library calls
 * surface as an Error.
 */
#include "printing/xlsx_report.h"

#include "data/error.h"
#include "data/late_library.h"
#include "data/private_files.h"

#include <QFile>
#include <QStringView>

#include <xlsxwriter.h>

namespace vitalora {

namespace {

// The workbook library, loaded when the first workbook is made.
struct XlsxLibrary {
    // Taking the types from the library's own header with decltype keeps the signatures exact, and
    // creates no link-time reference because the operand is not evaluated.
    decltype(&::workbook_new_opt) workbook_new_opt = nullptr;
    decltype(&::lxw_workbook_free) lxw_workbook_free = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_bg_color) format_set_bg_color = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::format_set_text_wrap) format_set_text_wrap = nullptr;
    decltype(&::worksheet_merge_range) worksheet_merge_range = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_datetime) worksheet_write_datetime = nullptr;
    decltype(&::worksheet_write_blank) worksheet_write_blank = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    QString failure;   // why the library cannot be used; empty once it is loaded
};

const XlsxLibrary& xlsx()
{
    // The static is filled once, on first use. A failed load is remembered too, so later calls
    // throw the same error without trying again.
    static const XlsxLibrary loaded = [] {
        XlsxLibrary api;
        LateLibrary library(QStringLiteral("xlsxwriter"), 4);
        // Field and name must agree on each line: several of these functions share a signature, so
        // a mix-up such as bold with text wrap would compile and call the wrong one. The pointers
        // outlive the local LateLibrary, which must therefore leave the library loaded when it is
        // destroyed.
        library.take(api.workbook_new_opt, "workbook_new_opt");
        library.take(api.lxw_workbook_free, "lxw_workbook_free");
        library.take(api.lxw_strerror, "lxw_strerror");
        library.take(api.workbook_add_worksheet, "workbook_add_worksheet");
        library.take(api.worksheet_set_column, "worksheet_set_column");
        library.take(api.worksheet_write_string, "worksheet_write_string");
        library.take(api.workbook_add_format, "workbook_add_format");
        library.take(api.format_set_bold, "format_set_bold");
        library.take(api.format_set_bg_color, "format_set_bg_color");
        library.take(api.format_set_align, "format_set_align");
        library.take(api.format_set_num_format, "format_set_num_format");
        library.take(api.format_set_text_wrap, "format_set_text_wrap");
        library.take(api.worksheet_merge_range, "worksheet_merge_range");
        library.take(api.worksheet_write_number, "worksheet_write_number");
        library.take(api.worksheet_write_datetime, "worksheet_write_datetime");
        library.take(api.worksheet_write_blank, "worksheet_write_blank");
        library.take(api.workbook_close, "workbook_close");
        api.failure = library.failure();
        return api;
    }();
    if (!loaded.failure.isEmpty())
        throw Error(err::PathFileAccess, QStringLiteral("The workbook library cannot be used: ") + loaded.failure);
    return loaded;
}


constexpr lxw_color_t kGreyFill = 0xE9E9E9;

// The Excel number format of an amount.
QString numberFormat(const TableCellValue& v)
{
    // With grouping, two decimals and drCr the result is #,##0.00" Dr";#,##0.00" Cr". Excel uses
    // the part after the semicolon for negatives and adds no minus sign there, so -1500 shows as
    // 1,500.00 Cr and zero shows as 0.00 Dr.
    QString f = v.grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (v.decimals > 0)
        f += u'.' + QString(v.decimals, u'0');
    if (v.drCr)
        return f + QStringLiteral("\" Dr\";") + f + QStringLiteral("\" Cr\"");
    return f;
}

// The text cut into pieces of at most `limit` UTF-8 bytes, never inside a character.
QStringList xlsxCellPieces(const QString& text, int limit)
{
    // With a limit of 4, "abcé" gives "abc" and "é", because the é takes two bytes and would make
    // five. Empty text still gives one empty piece, which lets callers take the first without a
    // check. The limit must be at least 4, the longest UTF-8 character, or a piece could exceed
    // it.
    QStringList pieces;
    QString piece;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is two QChars but one character, so both halves are measured and moved
        // together; converted separately they would not form valid UTF-8.
        const qsizetype width = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, width);
        const int chBytes = int(ch.toUtf8().size());
        if (bytes + chBytes > limit) {
            pieces.append(piece);
            piece.clear();
            bytes = 0;
        }
        piece += ch;
        bytes += chBytes;
        i += width;
    }
    pieces.append(piece);
    return pieces;
}

} // namespace

// The row limit is raised to at least 1, since with 0 nextRow would find each new sheet already
// full and start another for every cell.
xlsxprint::xlsxprint(const QString& path, int rowsPerSheet)
    : path_(path), partPath_(path + QStringLiteral(".part")), rowsPerSheet_(std::max(1, rowsPerSheet))
{
    lxw_workbook_options options{};
    // Keeping the sheets in memory lets cells be written in any order; constant-memory mode would
    // flush a row as soon as a later one is begun.
    options.constant_memory = LXW_FALSE;
    book_ = xlsx().workbook_new_opt(QFile::encodeName(partPath_).constData(), &options);
    if (!book_)
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be made: ") + path);
    addSheet();
}

xlsxprint::~xlsxprint()
{
    // A workbook left unfinished by an error is freed without writing a file, and a file the close
    // began is removed.
    if (book_)
        xlsx().lxw_workbook_free(book_);
    // After a successful endhtml the part file has already been renamed, and this finds nothing to
    // remove.
    QFile::remove(partPath_);
}

void xlsxprint::check(int result, const char* what) const
{
    if (result != LXW_NO_ERROR)
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be written: ") + path_ + QStringLiteral(" (") +
                                  QString::fromLatin1(what) + QStringLiteral(": ") +
                                  QString::fromUtf8(xlsx().lxw_strerror(lxw_error(result))) + u')');
}

void xlsxprint::addSheet()
{
    ++sheetCount_;
    const QByteArray name =
        sheetCount_ == 1 ? QByteArrayLiteral("Report") : QByteArrayLiteral("Report ") + QByteArray::number(sheetCount_);
    sheet_ = xlsx().workbook_add_worksheet(book_, name.constData());
    if (!sheet_)
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be written: ") + path_ +
                                  QStringLiteral(" (no sheet ") + QString::fromLatin1(name) + u')');
    row_ = 0;
    // Widths belong to a sheet, so those set so far are repeated on the new one. The first sheet
    // has none to repeat.
    for (auto it = widths_.cbegin(); it != widths_.cend(); ++it)
        check(xlsx().worksheet_set_column(sheet_, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr),
              "column width");
}

quint32 xlsxprint::nextRow()
{
    // Only a full sheet changes anything here; the row is not advanced, so the cells of one row
    // all get the same number. Call this before using sheet_, which it may replace.
    if (row_ >= rowsPerSheet_)
        addSheet();
    return quint32(row_);
}

void xlsxprint::writeText(quint32 row, int column, const QString& text, lxw_format* f)
{
    // The remaining pieces are only queued. The caller must advance row_ and then call
    // writeContinuations, otherwise they would land on the row just written.
    QStringList pieces = xlsxCellPieces(text, kCellTextLimit);
    check(xlsx().worksheet_write_string(sheet_, row, lxw_col_t(column), pieces.takeFirst().toUtf8().constData(), f),
          "text cell");
    if (!pieces.isEmpty())
        continuations_.append({column, pieces, f});
}

// The rest of texts too long for one cell, in the same columns of the rows that follow.
void xlsxprint::writeContinuations()
{
    while (!continuations_.isEmpty()) {
        const quint32 row = nextRow();
        // Each pass fills one row with the next piece of each queued text. If column 0 has two
        // pieces left and column 3 has one, the first row holds both columns and the second only
        // column 0. Used-up entries are dropped after the pass, so takeFirst always has a piece to
        // take.
        for (Continuation& c : continuations_)
            check(xlsx().worksheet_write_string(sheet_, row, lxw_col_t(c.column), c.pieces.takeFirst().toUtf8().constData(),
                                         c.format),
                  "text cell");
        continuations_.removeIf([](const Continuation& c) { return c.pieces.isEmpty(); });
        ++row_;
    }
}

lxw_format* xlsxprint::format(bool bold, bool grey, int align, const QString& numberFormat, bool wrap)
{
    // Formats are shared by cells that look alike, across all sheets of the workbook, which owns
    // them. The number format is filled in last because a chained arg() would otherwise treat a
    // percent marker inside it as a placeholder.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(bold).arg(grey).arg(align).arg(wrap).arg(numberFormat);
    if (lxw_format* f = formats_.value(key))
        return f;
    lxw_format* f = xlsx().workbook_add_format(book_);
    if (bold)
        xlsx().format_set_bold(f);
    if (grey)
        xlsx().format_set_bg_color(f, kGreyFill);
    // Other values, such as the -1 from printline, leave Excel's own alignment: text to the left,
    // numbers to the right.
    if (align == 0)
        xlsx().format_set_align(f, LXW_ALIGN_LEFT);
    else if (align == 1)
        xlsx().format_set_align(f, LXW_ALIGN_RIGHT);
    else if (align == 2)
        xlsx().format_set_align(f, LXW_ALIGN_CENTER);
    if (!numberFormat.isEmpty())
        xlsx().format_set_num_format(f, numberFormat.toUtf8().constData());
    if (wrap)
        xlsx().format_set_text_wrap(f);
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
    // Leaves an empty row between the table and whatever follows.
    ++row_;
    writeContinuations();
}

void xlsxprint::printline(const QString& line, int, bool)
{
    QString text = line;
    text.remove(QStringLiteral("@#"));
    text.remove(QStringLiteral("<DOSFONT>"));
    const bool isBold = takePrinterCodes(text);
    // A line with nothing left once its markers are taken out uses no row at all.
    if (text.trimmed().isEmpty())
        return;
    writeText(nextRow(), 0, text.trimmed(), format(isBold, false, -1, QString(), false));
    ++row_;
    writeContinuations();
}

void xlsxprint::Tablerowstart()
{
    column_ = 0;
}

void xlsxprint::Tablerowend()
{
    ++row_;
    writeContinuations();
}

void xlsxprint::Tablecolprint(const QString& line, double perc, int Align, const QString& backcol, bool colinperc,
                              const QString&, int, int colspan, bool MarkinStringFormat, const TableCellValue& value)
{
    QString text = line;
    const bool isBold = takePrinterCodes(text);
    text = text.trimmed();
    // Any non-blank colour gives the same grey fill; the colour itself is not used.
    const bool grey = !backcol.trimmed().isEmpty();
    const auto r = lxw_row_t(nextRow());
    const auto c = lxw_col_t(column_);
    // A perc of -1 leaves the column width alone. Otherwise the width is in characters, with a
    // minimum of 6: 20 as a percentage gives 18, while 300 in the other unit gives 32. It applies
    // to the whole column, so the latest cell to set it decides, and it is kept for later sheets.
    if (perc != -1) {
        const double width = colinperc ? std::max(6.0, perc * 0.9) : std::max(6.0, perc / 10 + 2);
        widths_.insert(column_, width);
        check(xlsx().worksheet_set_column(sheet_, c, c, width, nullptr), "column width");
    }
    // A spanning cell is written as text whatever the kind of value. Its overflow goes into the
    // first column of the span, in unmerged cells, and column_ skips the full span so that the
    // next cell lands beside it.
    if (colspan > 1) {
        QStringList pieces = xlsxCellPieces(text, kCellTextLimit);
        lxw_format* f = format(isBold, grey, Align, QString(), false);
        check(xlsx().worksheet_merge_range(sheet_, r, c, r, lxw_col_t(column_ + colspan - 1),
                                    pieces.takeFirst().toUtf8().constData(), f),
              "merged cell");
        if (!pieces.isEmpty())
            continuations_.append({column_, pieces, f});
        column_ += colspan;
        return;
    }
    ++column_;
    // The cell gets the value itself, not the printed text, so Excel can calculate with it; the
    // text only decides whether it is bold.
    if (value.kind == TableCellValue::Kind::Number) {
        check(xlsx().worksheet_write_number(sheet_, r, c, value.number, format(isBold, grey, Align, numberFormat(value), false)),
              "number cell");
    } else if (value.kind == TableCellValue::Kind::Date) {
        const QDate d = value.date.date();
        const QTime t = value.date.time();
        lxw_datetime when{d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
        // Lower-casing turns a Qt pattern such as dd/MM/yyyy into Excel's dd/mm/yyyy.
        check(xlsx().worksheet_write_datetime(sheet_, r, c, &when,
                                       format(isBold, grey, Align, value.datePattern.toLower(), false)),
              "date cell");
    } else if (text.isEmpty()) {
        // An empty cell is written only if it has a style to show; otherwise just its column is
        // passed over.
        if (grey || isBold)
            check(xlsx().worksheet_write_blank(sheet_, r, c, format(isBold, grey, Align, QString(), false)), "blank cell");
    } else {
        // Wrapping is turned on only for text with line breaks, which Excel would otherwise show
        // on one line. Carriage returns go, leaving the bare line feed Excel uses as a break.
        const bool lines = text.contains(u'\n');
        text.remove(u'\r');
        writeText(r, int(c), text,
                  format(isBold, grey, Align, MarkinStringFormat ? QStringLiteral("@") : QString(), lines));
    }
}

void xlsxprint::endhtml()
{
    lxw_workbook* book = book_;
    // workbook_close frees the workbook itself, so the member is cleared beforehand to keep the
    // destructor from freeing it a second time.
    book_ = nullptr;
    writeContinuations();
    check(xlsx().workbook_close(book), "close");
    // The complete file takes the place of any earlier one only now.
    if (QFile::exists(path_) && !QFile::remove(path_))
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be written: ") + path_);
    makeOwnerOnly(partPath_);
    // QFile::rename does not overwrite, which is why an existing file had to be removed first.
    if (!QFile::rename(partPath_, path_))
        throw Error(err::PathFileAccess, QStringLiteral("The workbook could not be written: ") + path_);
}

} // namespace vitalora
