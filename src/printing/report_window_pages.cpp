// The report window's page engine: lines laid out as text runs on the pages of one page model.

#include "printing/report_window_pages.h"

#include "core/startup_rules.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/printer_codes.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/report_printer.h"
#include "printing/text_printer.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPageSize>
#include <QPrinterInfo>
#include <cmath>
#include <zint.h>

namespace vitalora {

namespace {

// Turns report lines into text runs, rules and pictures on the pages of one book, and at the same
// time collects them with their printer codes for draft output. printline passes each line to
// printLineForm and then decides whether the page is full; newPage links a further repwin to the
// full one and copies the settings over. The object the report started with stays the entry point,
// and its currform tells which page takes the next line. A report calls startreport first and
// endrepo last, which fills in the book and hands it on through the static hooks.
constexpr int kLineTwips = 240;
constexpr int kTopOffset = 100;
constexpr int kLabelLeft = 600;   // where the first piece of every line starts
constexpr int kObjectNotSet = 91;
constexpr int kOverflow = 6;
constexpr int kNoSuchMethod = 438;
constexpr int kNoSuchElement = 340;
const QString kContinued = QStringLiteral("                Continued to Next Page.... ");

// Settings are stored as text; the number is rounded to the nearest whole, so 64.6 counts as 65
// lines.
int settingNumber(const char* code, const char* defaultValue)
{
    return static_cast<int>(std::lround(toNumber(getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue)))));
}

QHash<QString, NewPageProcedure>& newPageProcedures()
{
    // Built on the first call, so a procedure may be registered from another file's static
    // initialiser without depending on the order in which files are initialised.
    static QHash<QString, NewPageProcedure> procedures;
    return procedures;
}

// Row 0 starts at 100 twips and row 10 at 2500. Text and barcodes both use this, which keeps them
// on the same grid.
int rowTop(int row) { return row * kLineTwips + kTopOffset; }

PageFont courier(int size, bool bold, bool underline)
{
    PageFont font;
    font.name = QStringLiteral("courier new");
    font.size = size;
    font.bold = bold;
    font.underline = underline;
    return font;
}

}  // namespace

// All three hooks are empty until someone sets them, and endrepo skips an empty one.
std::function<void(repwin&)> repwin::showWindow;
std::function<void(repwin&)> repwin::draftPreview;
std::function<void(repwin&)> repwin::printAll;

// For both arguments -1 means no wish. Paper is picked in this order: a known paper code, the
// chosen layout, the default printer. The result is in twips.
QSize reportPaper(int orientation, int paperSize)
{
    // The program's printer as the printer properties form set it, else the default printer's paper.
    const std::optional<QPageLayout> chosen = chosenPageLayout();
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    // With no printer and no chosen layout the page is 8 by 11 inches, and both arguments are
    // ignored.
    if (printer.isNull() && !chosen)
        return {11520, 15840};
    QPageSize size = chosen ? chosen->pageSize() : printer.defaultPageSize();
    static const QHash<int, QPageSize::PageSizeId> codes = {
        {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3}, {9, QPageSize::A4}, {11, QPageSize::A5}};
    // A code missing from the table keeps the size found so far.
    if (paperSize != -1 && codes.contains(paperSize))
        size = QPageSize(codes.value(paperSize));
    // Whole points are scaled up: A4 is 595 by 842 points, which makes 11900 by 16840 twips.
    QSize twips = size.sizePoints() * kTwipsPerPoint;
    // An explicit orientation beats the chosen layout; the layout's landscape counts only when the
    // caller passes -1.
    const bool landscape = orientation == 2 || (orientation == -1 && chosen && chosen->orientation() == QPageLayout::Landscape);
    // Paper that is already wider than tall is not turned again.
    if (landscape && twips.height() > twips.width())
        twips.transpose();
    return twips;
}

void registerNewPageProcedure(const QString& name, NewPageProcedure procedure)
{
    // newPage trims and lowers the name in the same way before it looks it up, so the two must
    // stay alike. A second registration under one name replaces the first.
    newPageProcedures().insert(name.trimmed().toLower(), std::move(procedure));
}

// Returns a null image when there is no text or the encoder fails; printBarcode still adds the
// item then.
QImage barcodePicture(const QString& text)
{
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->height = 20;
    symbol->scale = 2;
    // Characters outside Latin-1 do not survive this conversion, so the bars would not carry them.
    const QByteArray data = text.toLatin1();
    QImage picture;
    // Zint's results below ZINT_ERROR are success or mere warnings, and both leave a usable
    // bitmap.
    if (!data.isEmpty()
        && ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                      static_cast<int>(data.size()), 0) < ZINT_ERROR) {
        // The row length is given because Zint packs its rows at 3 bytes a pixel, while Qt would
        // expect them padded to 4 bytes. The copy is essential: the image only borrows the
        // symbol's memory, which is freed right after.
        picture = QImage(symbol->bitmap, symbol->bitmap_width, symbol->bitmap_height, symbol->bitmap_width * 3,
                         QImage::Format_RGB888)
                      .copy();
    }
    ZBarcode_Delete(symbol);
    return picture;
}

// ---- pages ----------------------------------------------------------------------------------

repwin::repwin() : ownBook_(std::make_shared<ReportBook>()), book_(ownBook_.get())
{
    chagePrinterOrientation = -1;
    chagePrinterPaperSize = -1;
    skipline = 0;
    pageNoindontbreakpage = 1;
    pglen = settingNumber("synolpp", "65");
    // A page length of zero would make every line break the page, so it falls back to 65.
    if (pglen == 0)
        pglen = 65;
    sytop = settingNumber("sytop", "1");
    syleft = settingNumber("syleft", "0");
    book_->model.paper = reportPaper(-1, -1);
    // page() indexes this list, so the entry has to exist before anything is drawn.
    book_->model.pages.append(PrintedPage{});
    changecollitem(QStringLiteral("pageno"), QString::number(pageno));
    setCaption();
}

// A later page. It keeps only a plain pointer, since the book owns this object and a shared
// pointer back would keep both alive for ever. pageIndex must equal the number of pages before the
// call, because the append below creates exactly that entry.
repwin::repwin(ReportBook* book, int pageIndex) : book_(book), pageIndex_(pageIndex)
{
    chagePrinterOrientation = -1;
    chagePrinterPaperSize = -1;
    skipline = 0;
    pageNoindontbreakpage = 1;
    book_->model.pages.append(PrintedPage{});
}

repwin::~repwin() = default;

// Looked up afresh on each call, as adding a page may move the list's storage; do not keep the
// reference across newPage.
PrintedPage& repwin::page() { return book_->model.pages[pageIndex_]; }

QList<repwin*> repwin::chain()
{
    QList<repwin*> pages;
    // Starts from the first page whichever page is asked, and stops at the one whose nextf is not
    // set.
    for (repwin* p = startform ? startform : this; p; p = p->nextf ? p->nextform : nullptr)
        pages << p;
    return pages;
}

void repwin::setCaption()
{
    // The window finds and replaces the text "Pageno (" when the user turns pages, so this wording
    // must match refreshCaption. A first report line of "Sales" on page 2 gives "Report for Sales
    // Pageno (2)".
    caption = repline[0].trimmed().isEmpty()
                  ? QStringLiteral("Report..........  Pageno (%1)").arg(pageno)
                  : QStringLiteral("Report for %1 Pageno (%2)").arg(repline[0].trimmed()).arg(pageno);
}

// ---- starting and ending ----------------------------------------------------------------------

void repwin::startreport(QObject*) { startreport(static_cast<repwin*>(nullptr)); }

void repwin::startreport(repwin* callformvar)
{
    repwin* target = callformvar ? callformvar : this;
    // The paper belongs to the whole book, so it can change only while the single first page is
    // still empty. Later pages have no ownBook_ and leave it alone too.
    if (!ownBook_ || book_->model.pages.size() > 1 || !book_->model.pages.first().items.isEmpty()) {
        // a later page, or a second start: the paper is already set
    } else if (chagePrinterOrientation != -1 || chagePrinterPaperSize != -1) {
        book_->model.paper = reportPaper(chagePrinterOrientation, chagePrinterPaperSize);
    }
    target->setCaption();
    // Set only when missing: newPage has already given a later page the first page as its
    // startform.
    if (!startform)
        startform = this;
    if (!currform)
        currform = this;
    Printhead(target);
}

void repwin::printheaderpart(const QVariant&) { printheaderpart(static_cast<repwin*>(nullptr)); }

// Prints the header again without touching the paper or the start of the chain.
void repwin::printheaderpart(repwin* tmpcallform)
{
    repwin* target = tmpcallform ? tmpcallform : this;
    target->setCaption();
    if (!currform)
        currform = this;
    Printhead(target);
}

void repwin::endrepo(bool printreportatend)
{
    // The pages hold the decoded picture by now, so the file is no longer needed.
    if (isLogowithReport)
        deleteFile(logo_picture_path);
    if (PrintPgFTOnLastPage && (haspagefooter || RFexist)) {
        // The last row before the footer: a page of 65 lines with 3 footer lines and a bottom
        // margin of 2 gives 60. A last page that ends on row 40 is padded with 20 blank lines, so
        // its footer stands where the others do.
        const int footerLine = pglen - pagefooterlines - bottommargin;
        repwin* last = currentPage();
        if (last->currline <= footerLine) {
            // Stops at a page break: with the continued note the counter never meets the line again.
            while (currentPage() == last && last->currline < footerLine)
                printline(QString(), false, 10, false, true, true);
            // If the padding caused a page break, printline has already put the footer on that
            // page.
            if (currentPage() == last)
                Printpagefooter(last);
        }
    }
    // The window receives only the book, so whatever it needs later, such as the keys for the
    // print hooks and the copy count, must be stored before a hook is called.
    book_->REPORTKEY = REPORTKEY;
    book_->REPORTTYPE = REPORTTYPE;
    book_->chagePrinterOrientation = chagePrinterOrientation;
    book_->chagePrinterPaperSize = chagePrinterPaperSize;
    book_->numcopies = numcopies;
    book_->closed = true;
    if (printreportatend) {
        if (printAll)
            printAll(*this);
        return;
    }
    // The draft text gets its ending before the preview or the window opens, because both read
    // these lines. The direct print path above returns without it.
    if (skippage)
        book_->collline << kFormFeed;
    else
        book_->collline << QString() << QString();
    if (showDosView) {
        if (draftPreview)
            draftPreview(*this);
        return;
    }
    // The first page is handed over, not the current one, so the window opens with the caption of
    // page 1.
    if (showWindow)
        showWindow(*(startform ? startform : this));
}

// ---- settings -----------------------------------------------------------------------------------

void repwin::setcustheader(const QStringList& lines)
{
    // Missing lines become empty and lines beyond the 24th are dropped; Printhead skips the blank
    // ones.
    for (int n = 0; n < 24; ++n)
        custhd[n] = lines.value(n);
    customhead = true;
}

void repwin::setpagelen(int cglen)
{
    SETPRINTERPAGELEN(cglen);
    setPrintableLines(cglen);
}

void repwin::setPrintableLines(int synlpp)
{
    setpglen = true;
    currentPage()->pglen = synlpp;
}

void repwin::setReportFontSize(int fsize)
{
    // A size outside 6 to 20 is ignored and the earlier one stays. The main heading line keeps its
    // own size whatever is set here.
    if (fsize >= 6 && fsize <= 20)
        definedfontsize = fsize;
}

void repwin::setdynamic(bool isdyn)
{
    // printLineForm reads this flag from the first page only, so setting it there makes it count
    // for the whole report.
    if (startform)
        startform->setdynamicprin = isdyn;
    setdynamicprin = isdyn;
    // There is a current page only after startreport, printheaderpart or printline has run; before
    // that the call ends in an error. getcurrline and getpageno share this rule.
    if (!currform)
        throw Error(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    currform->setdynamicprin = isdyn;
}

int repwin::getcurrline() const
{
    if (!currform)
        throw Error(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return currform->currline;
}

int repwin::getpageno() const
{
    if (!currform)
        throw Error(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return currform->pageno;
}

bool repwin::CallBeforePrintDocument() const
{
    // A report without any key needs no permission and may print.
    if (book_->REPORTKEY.trimmed().isEmpty() && REPORTKEY.trimmed().isEmpty())
        return true;
    // Key and type are taken as a pair, from this object if it has a key and otherwise from the
    // book, so the two never mix.
    const QString key = REPORTKEY.trimmed().isEmpty() ? book_->REPORTKEY : REPORTKEY;
    const QString type = REPORTKEY.trimmed().isEmpty() ? book_->REPORTTYPE : REPORTTYPE;
    return beforePrintDocument(key, type);
}

void repwin::CallAfterPrintDocument() const { afterPrintDocument(REPORTKEY, REPORTTYPE); }

// ---- header and footer ------------------------------------------------------------------------

void repwin::Printhead(repwin* callform)
{
    // The top margin is made of real blank lines, which also go into the draft text and count as
    // rows.
    for (int n = 0; n < sytop; ++n)
        printLineForm(callform, QString(), false, 10, false, false, false, false);
    if (PRINHEADER) {
        int wideWidth = 78;
        // The first heading line is printed larger, at 12 instead of 10, so fewer characters fit
        // across the same width.
        int firstWidth = 60;
        if (centreForHeaderCharacters != 0) {
            // Keeps the 60 to 78 ratio for other widths: 132 gives 7920 / 78, rounded to 102. The
            // product is held to the 16-bit range, so 546 passes with 32760 and 547 raises the
            // overflow error with 32820.
            const int product = centreForHeaderCharacters * 60;
            if (product > 32767 || product < -32768)
                throw Error(kOverflow, QStringLiteral("Overflow"));
            wideWidth = centreForHeaderCharacters;
            firstWidth = static_cast<int>(std::lround(product / 78.0));
        }
        // Overrides the width worked out above, including one that came from
        // centreForHeaderCharacters.
        if (definedfontsize > 0)
            firstWidth = 78;
        const QStringList& head = app().headLines;
        printLineForm(callform, padCentre(head.value(0), firstWidth), true, 12, false, false, false, true);
        // Missing heading lines are printed as blanks, so the heading takes four rows in every
        // case.
        for (int n = 1; n < 4; ++n)
            printLineForm(callform, padCentre(head.value(n), wideWidth), false, 10, false, false, false, false);
    }
    if (customhead)
        for (const QString& line : custhd)
            if (!line.trimmed().isEmpty())
                printLineForm(callform, line, false, 10, false, true, true, false);
    // Shared by both loops below, so a single blank line goes before the first report line that
    // has text, and none when all are blank.
    bool spaced = false;
    auto reportLine = [&](const QString& line) {
        if (line.trimmed().isEmpty())
            return;
        if (!spaced)
            printLineForm(callform, QString(), false, 10, false, false, false, false);
        spaced = true;
        printLineForm(callform, line, false, 10, false, true, false, false);
    };
    for (const QString& line : repline)
        reportLine(line);
    if (Collrepheader) {
        const qsizetype count = Collrepheader->count();
        for (qsizetype n = 0; n < count; ++n)
            reportLine(Collrepheader->item(n));
    }
}

// Uses printLineForm and not printline, so the footer of a full page cannot start another page
// break.
void repwin::Printpagefooter(repwin* callformprc)
{
    for (const QString& line : pgft)
        if (!line.trimmed().isEmpty())
            printLineForm(callformprc, line, false, 10, false, true, false, false);
}

// ---- drawing a line ----------------------------------------------------------------------------

QString repwin::replacesplchar(const QString& ntxt)
{
    const PrinterCodes& c = app().printerCodes;
    QString text = ntxt;
    // Codes are removed in the order listed, so one that contains another has to stand before it,
    // or a remnant would be left in the text. Only the text on the page is cleaned; the draft
    // lines keep their codes.
    for (const QString* code : {&c.prnEnlargeBoldOn, &c.prnEnlargeBoldOff, &c.prnEnlargeOn, &c.prnEnlargeOff,
                                &c.prnBoldOn, &c.prnBoldOff, &c.prnEmphOn, &c.prnEmphOff, &c.prnCondensedOn,
                                &c.prnWideOn, &c.prnCondensedOff, &c.prnWideOff, &c.prnEliteOn, &c.prnWideCancel,
                                &c.prnUnderlineOn, &c.prnUnderlineOff})
        if (!code->isEmpty())
            text.remove(*code);
    return text;
}

void repwin::loadnewlabel(repwin* callform, QString& lcap, int coun, int ht, int tp, int lft, bool fbold, int fsz,
                          bool funderline)
{
    labcoun = std::max(labcoun, coun);
    // Trims the caller's string as well, since it is passed by reference; the underline then does
    // not run on below leading and trailing blanks.
    if (funderline)
        lcap = lcap.trimmed();
    PageItem item;
    item.kind = PageItem::Kind::Text;
    item.font = courier(fsz, fbold || isEveryThinginBold, funderline);
    // The page shows "&" where the line holds "&&" (the caption rule the line engine writes for).
    item.text = replacesplchar(lcap).replace(QStringLiteral("&&"), QStringLiteral("&"));
    // A left of 0 stands for the normal start at 600 twips. The width is measured on the cleaned
    // text, because the next piece of a split line starts where this one ends.
    item.rect = QRect(lft > 0 ? lft : kLabelLeft, tp, textWidth(item.text, item.font), ht);
    callform->page().items.append(item);
}

void repwin::placePiece(repwin* callform, const QString& text, int left, bool bold, int size, bool underline)
{
    // A copy, because loadnewlabel may trim the string it is given.
    QString caption = text;
    loadnewlabel(callform, caption, labcoun, kLineTwips, rowTop(callform->currline), left, bold, size, underline);
}

void repwin::printLineForm(repwin* callform, const QString& txt, bool fbold, int fsz, bool undrline, bool calldyn,
                           bool callfline, bool mainHeaderLine)
{
    const PrinterCodes& codes = app().printerCodes;
    // A defined font size replaces the caller's size on every line but the main heading.
    const int size = !mainHeaderLine && definedfontsize > 0 ? definedfontsize : fsz;
    QString line = txt;
    // From here until output "&" is held as "&&"; both the page and the draft text turn it back.
    line.replace(u'&', QStringLiteral("&&"));
    // A line with this mark is emptied but still takes its row.
    if (txt.contains(QStringLiteral("@#")))
        line.clear();
    line = stripCrLf(line);
    // An error in one step is logged and not passed on. The assignments inside happen only on
    // success, so the line goes on with the text it had before the failed step.
    auto logged = [&](auto&& step) {
        try {
            step();
        } catch (const Error& e) {
            setCurrentError(e);
            writeLog(nullptr, 1, QStringLiteral("Inside Rep win error printline Form"), false);
        }
    };
    logged([&] {
        const repwin* first = startform ? startform : this;
        if (calldyn || first->setdynamicprin)
            line = calldynfunc(line);
    });
    logged([&] {
        if (callfline)
            line = applyLineCode(line);
    });
    // Added after both steps, so they see the line without its margin. A negative margin counts as
    // none.
    line = QString(std::max(0, syleft), u' ') + line;
    QString prefix;
    if (ISPRINTERPAGELEN) {
        // ESC C and a character whose code is the page length: 66 is sent as "B". It goes once,
        // before the next line, and into the draft text only, so the page never shows it.
        prefix = QChar(27) + QStringLiteral("C") + QChar(PRINTERPAGELEN);
        ISPRINTERPAGELEN = false;
    }
    // Stored before the drawing starts, so the draft text has the line even if drawing fails.
    book_->collline << prefix + QString(line).replace(QStringLiteral("&&"), QStringLiteral("&"));

    logged([&] {
        const QString billBold = QString::fromLatin1(app().billBoldOn);
        const bool coded = (!codes.prnWideOn.isEmpty() && line.contains(codes.prnWideOn))
                           || (!billBold.isEmpty() && line.contains(billBold));
        // Bold lines and lines without a wide or bill-bold code are drawn as one run; only the
        // rest need the scan.
        if (fbold || !coded) {
            labcoun += 1;
            QString caption = undrline ? line.trimmed() : line;
            loadnewlabel(callform, caption, labcoun, kLineTwips, rowTop(callform->currline), 0, fbold, size, undrline);
            return;
        }
        // The segment scan: pieces side by side, split at the bold and wide codes.
        labcoun += 1;
        QString piece;
        bool wide = false;
        bool condensed = false;
        bool pieceBold = false;
        int previousEnd = -1;   // Left + Width of the previous piece
        // An empty code must never match, or it would be found at every position.
        auto at = [&](qsizetype i, const QString& code) { return !code.isEmpty() && line.mid(i, code.size()) == code; };
        for (qsizetype i = 0; i < line.size(); ++i) {
            // Reset for each character, so a piece is bold only if the code that closes it is a
            // bold-off or a wide-cancel. In "Total", bold on, "250", bold off, "net", only "250"
            // becomes bold.
            pieceBold = false;
            bool found = false;
            bool twoCharacters = false;
            if (at(i, codes.prnBoldOn)) {
                found = twoCharacters = true;
            } else if (at(i, codes.prnWideOn)) {
                found = wide = true;
            } else if (at(i, codes.prnWideCancel)) {
                found = wide = pieceBold = true;
            } else if (at(i, codes.prnBoldOff)) {
                found = twoCharacters = pieceBold = true;
            } else if (at(i, codes.prnCondensedOn)) {
                // Does not end the piece: the code stays in the text until replacesplchar takes it
                // out, and only the size is affected.
                condensed = true;
            }
            if (found) {
                if (!piece.isEmpty()) {
                    // When both flags are set, condensed wins for the first piece and gives 7,
                    // while wide wins for the later ones and gives 18.
                    const int pieceSize = previousEnd < 0 ? (condensed ? 7 : wide ? 18 : size)
                                                          : (wide ? 18 : condensed ? 7 : size);
                    placePiece(callform, piece, previousEnd < 0 ? kLabelLeft : previousEnd, pieceBold, pieceSize,
                               undrline);
                    // QRect::right() is left + width - 1, so the 1 is added back: a piece at 600
                    // that is 900 wide makes the next one start at 1500.
                    previousEnd = callform->page().items.last().rect.right() + 1;
                    labcoun += 1;
                }
                if (twoCharacters)
                    ++i;
                piece.clear();
            } else {
                piece += line.at(i);
            }
        }
        labcoun += 1;
        // What follows the last code, or the whole line if no code ended a piece; it is placed
        // even when empty.
        placePiece(callform, piece, previousEnd < 0 ? kLabelLeft : previousEnd, pieceBold, wide ? 16 : size, undrline);
        labcoun += 1;
    });
    // Outside the logged steps, so a line that failed to draw still uses up its row and matches
    // the draft text.
    callform->currline += 1;
}

// ---- printing a line and breaking pages ---------------------------------------------------------

void repwin::printline(const QString& txt, bool fbold, int fsz, bool undrline, bool prinifempty, bool startnxtrep)
{
    if (!startform)
        startform = this;
    // Until newPage clears fst, this object is itself both the first and the current page.
    if (fst) {
        currform = this;
        startform = this;
    }
    const bool formFeed = txt == kFormFeed;
    bool breaking = formFeed;
    if (!prinifempty && txt.trimmed().isEmpty())
        return;
    repwin* current = currform;
    if (!formFeed)
        printLineForm(current, txt, fbold, fsz, undrline, false, false, false);
    // Keeps one row free for the continued note. With 65 lines, 3 footer lines and a bottom margin
    // of 2 the limit is 59, and the page breaks once the counter reaches 60.
    const int c = reqContinuedtoNextPAge ? 1 : 0;
    const int limit = haspagefooter ? pglen - pagefooterlines - bottommargin - c : pglen - bottommargin - c;
    if (current->currline > limit) {
        if (reqContinuedtoNextPAge)
            printLineForm(current, kContinued, true, 7, false, false, false, false);
        if (haspagefooter)
            Printpagefooter(current);
        breaking = true;
    }
    // In this mode one sheet holds several slots of L lines, up to M in all, and a break may
    // merely move on to the next slot. With L 33 and M 66, a form feed on row 20 of slot 1 writes
    // 14 blank lines and goes on at row 34; in slot 2 it starts a new page, as 99 exceeds 66.
    if (dontissuePagebreakinbetweenPAges && breaking) {
        const int L = pglen;
        const int M = maxNoLinesinPageforNotBreak;
        const int k = current->pageNoindontbreakpage;
        breaking = false;
        auto closeSlot = [&] {
            for (int n = current->currline; n <= L * k; ++n)
                printLineForm(current, QString(), false, 10, false, false, false, false);
            current->pageNoindontbreakpage = k + 1;
        };
        if (current->currline >= M) {
            breaking = true;
        } else if (formFeed) {
            if ((k + 1) * L > M)
                breaking = true;
            else
                closeSlot();
        } else if (current->currline >= L * k) {
            if ((k + 1) * L > M) {
                breaking = true;
            } else {
                closeSlot();
                // After an overflow the next slot gets its own header; after a form feed the
                // report goes on without one.
                Printhead(current);
            }
        }
    }
    if (!breaking)
        return;
    newPage(current, startnxtrep);
}

// Everything a later page must share with this one. A new setting has to be added here or it is
// lost after page 1. The row counter and the page links are left out on purpose of the layout, as
// each page has its own.
void repwin::copySettingsTo(repwin& next) const
{
    next.REPORTTYPE = REPORTTYPE;
    next.REPORTKEY = REPORTKEY;
    next.valcoll = valcoll;
    next.showDosView = showDosView;
    // Already false once this object has written a line since the length was set, so later pages
    // do not repeat the command.
    next.ISPRINTERPAGELEN = ISPRINTERPAGELEN;
    next.PRINTERPAGELEN = PRINTERPAGELEN;
    next.skippage = skippage;
    next.customhead = customhead;
    next.definedfontsize = definedfontsize;
    next.haspagefooter = haspagefooter;
    next.pagefooterlines = pagefooterlines;
    next.pgft = pgft;
    next.Collrepheader = Collrepheader;
    next.pglen = pglen;
    next.syleft = syleft;
    next.sytop = sytop;
    next.isEveryThinginBold = isEveryThinginBold;
    next.PRINHEADER = PRINHEADER;
    next.repline = repline;
    for (int n = 0; n < 24; ++n)
        next.custhd[n] = custhd[n];
    next.PrintPgFTOnLastPage = PrintPgFTOnLastPage;
    next.RFexist = RFexist;
    next.Rflines = Rflines;
    next.bottommargin = bottommargin;
    next.dontissuePagebreakinbetweenPAges = dontissuePagebreakinbetweenPAges;
    next.maxNoLinesinPageforNotBreak = maxNoLinesinPageforNotBreak;
    next.centreForHeaderCharacters = centreForHeaderCharacters;
    next.chagePrinterOrientation = chagePrinterOrientation;
    next.chagePrinterPaperSize = chagePrinterPaperSize;
    next.isLogowithReport = isLogowithReport;
    next.logo_LeftinInches = logo_LeftinInches;
    next.logo_TopinInches = logo_TopinInches;
    next.logo_widthinInches = logo_widthinInches;
    next.logo_Height_inInches = logo_Height_inInches;
    next.logo_picture_path = logo_picture_path;
    next.reqContinuedtoNextPAge = reqContinuedtoNextPAge;
}

void repwin::newPage(repwin* full, bool startnxtrep)
{
    // Goes into the draft text before the new page's header, which would otherwise land on the old
    // sheet.
    book_->collline << kFormFeed;
    full->fst = false;
    // The present page count is the index of the entry that the constructor is about to append.
    auto owned = std::unique_ptr<repwin>(new repwin(book_, static_cast<int>(book_->model.pages.size())));
    repwin* next = owned.get();
    // The book owns the page from here on; next stays valid, since only the owning pointer moves.
    book_->laterPages.push_back(std::move(owned));
    copySettingsTo(*next);
    full->nextf = true;
    next->startform = full->startform;
    next->setpglen = false;
    next->pageno = full->pageno + 1;
    next->numcopies = numcopies;
    // Set before the header and the new-page procedure run, so that text which reads this item
    // gets the new number.
    changecollitem(QStringLiteral("PAGENO"), QString::number(next->pageno));
    full->nextform = next;
    next->backf = true;
    next->backform = full;
    if (next->isLogowithReport)
        next->showLogoonForm();
    if (startnxtrep)
        next->startreport(next);
    if (!newpgcoll.trimmed().isEmpty()) {
        // An empty name means no procedure; a name that was never registered is an error.
        const auto procedure = newPageProcedures().value(newpgcoll.trimmed().toLower());
        if (!procedure)
            throw Error(kNoSuchMethod, QStringLiteral("Object doesn't support this property or method: ") + newpgcoll);
        procedure(*next);
    }
    // From here on printline writes to the new page.
    currform = next;
}

// ---- rules, logo and barcodes ------------------------------------------------------------------

void repwin::printGLine(int nochar, int a, int y1, int b, int y2) { printGLineForm(currentPage(), nochar, a, y1, b, y2); }

void repwin::printGLineForm(repwin* callform, int nochar, int a, int y1, int b, int y2)
{
    callform->glinecount += 1;
    PageItem rule;
    rule.kind = PageItem::Kind::Line;
    if (nochar == 0) {
        rule.line = QLine(a, y1, b, y2);
    } else {
        // Under the last text drawn on the page.
        const auto& items = callform->page().items;
        // Searches from the end and passes over rules and pictures, so several rules in a row all
        // refer to the same text.
        auto last = std::find_if(items.rbegin(), items.rend(),
                                 [](const PageItem& item) { return item.kind == PageItem::Kind::Text; });
        if (last == items.rend())
            throw Error(kNoSuchElement, QStringLiteral("Control array element does not exist"));
        // The rule lies 10 twips below the text box: for text in row 0, with top 100 and height
        // 240, that is 350. It is as wide as the text.
        const int y = last->rect.top() + last->rect.height() + 10;
        rule.line = QLine(last->rect.left(), y, last->rect.left() + last->rect.width(), y);
    }
    callform->page().items.append(rule);
}

void repwin::SetLogoDetails(double logoleft, double logotop, double logoht, double logowd, const QString& logopath,
                            bool isLogo)
{
    isLogowithReport = isLogo;
    // Despite their names these fields hold twips from here on, so showLogoonForm must not scale
    // them again. Note that the height comes before the width in the argument list.
    logo_LeftinInches = logoleft * kTwipsPerInch;
    logo_TopinInches = logotop * kTwipsPerInch;
    logo_widthinInches = logowd * kTwipsPerInch;
    logo_Height_inInches = logoht * kTwipsPerInch;
    logo_picture_path = logopath;
    showLogoonForm();
}

void repwin::showLogoonForm()
{
    PageItem logo;
    logo.kind = PageItem::Kind::Picture;
    logo.rect = QRect(static_cast<int>(std::lround(logo_LeftinInches)), static_cast<int>(std::lround(logo_TopinInches)),
                      static_cast<int>(std::lround(logo_widthinInches)),
                      static_cast<int>(std::lround(logo_Height_inInches)));
    if (QFile::exists(logo_picture_path)) {
        QImageReader reader(logo_picture_path);
        logo.picture = reader.read();
        // A file that exists but cannot be read is reported and leaves no item. A missing file
        // passes silently and adds an item without a picture.
        if (logo.picture.isNull()) {
            const QString description = reader.errorString();
            msgBox(QStringLiteral("Error while showing Logo ") + description, MsgButtons::Ok);
            showErrorDetail(description, QString(), nullptr);
            return;
        }
    }
    page().items.append(logo);
}

void repwin::deleteFile(const QString&)
{
    // Only a picture file this window made itself; a print routine's own file stays where it was.
    const QString own = book_->ownLogoFile;
    // The argument plays no part; the path must be set, equal the book's own logo file and still
    // exist.
    if (logo_picture_path.trimmed().isEmpty() || own.isEmpty() || logo_picture_path != own || !QFile::exists(own))
        return;
    QFile file(own);
    if (!file.remove()) {
        msgBox(QStringLiteral("Error while cleaning logo ") + file.errorString(), MsgButtons::Ok);
        showErrorDetail(file.errorString(), QString(), nullptr);
    }
}

void repwin::printBarcode(const QString& barcap, double rightininches, double)
{
    imagecoun += 1;
    repwin* target = currentPage();
    PageItem bar;
    bar.kind = PageItem::Kind::Picture;
    // Placed on the row of the next line without moving the counter, so that line shares the row
    // with the bars. The box is 2200 twips wide whatever the length of the text.
    bar.rect = QRect(static_cast<int>(std::lround(rightininches * kTwipsPerInch)), rowTop(target->currline), 2200,
                     kLineTwips);
    bar.picture = barcodePicture(barcap);
    target->page().items.append(bar);
}

std::unique_ptr<printTarget> newPrintWriter(bool preview)
{
    // A preview always needs the page model; for direct printing the program's print mode decides
    // between it and the plain text writer. The caller owns the result.
    if (preview || app().printMode == 2)
        return std::make_unique<repwin>();
    return std::make_unique<printclass>();
}

}  // namespace vitalora
