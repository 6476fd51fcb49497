/*
 * Turns report lines into bytes for a raw text printer and breaks them into pages as they come.
 * startreport picks the destination and has openTarget open it; after that printline counts lines,
 * and on a full page goes through Printpagefooter, pageChange and Printhead, which send their own
 * lines back through printline. Text gathers in pending_ until flush encodes it, and endrepo
 * finishes the last page, closes the output and lets deliver queue, announce or preview the
 * result. Lines written before an output is open raise an error, and a single writer at a time may
 * hold the output channel.
 */
#include "printing/text_printer.h"

#include "core/startup_rules.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/error_log.h"
#include "data/printer_codes.h"
#include "data/private_files.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "printing/template_expansion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

namespace vitalora {

namespace {

// Raised by openTarget while a writer still holds the channel; startreport catches it, closes that
// holder and tries again.
constexpr int kFileAlreadyOpen = 55;

// The writer holding the program's one output channel, or nullptr.
printclass* g_channelHolder = nullptr;

// Settings are stored as text; the number is cut to a whole one, so "2.9" counts as 2.
int setting(const char* code, const char* defaultValue)
{
    return static_cast<int>(toNumber(getTuning(QString::fromLatin1(code), QString::fromLatin1(defaultValue))));
}

}  // namespace

// ---- the verbs both writers share ---------------------------------------------------------

printTarget::printTarget() : valcoll(std::make_shared<Collection<QString>>()) {}

QString bold(const QString& text)
{
    return app().printerCodes.prnBoldOn + text + app().printerCodes.prnBoldOff;
}

// The library gets the writer's own valcoll, so a value set with changecollitem, such as pageno,
// is what the next expansion finds.
QString printTarget::calldynfunc(const QString& ipstr)
{
    DYNFUNC library;
    library.varcoll = valcoll;
    return expandTemplate(ipstr, nullptr, library, nullptr);
}

// An existing entry is removed first so that the name keeps a single value. Note the argument
// order of add: value first, then key.
void printTarget::changecollitem(const QString& iname, const QString& ival)
{
    if (valcoll->contains(iname))
        valcoll->remove(iname);
    valcoll->add(ival, iname);
}

// Missing lines become empty, so a short list also clears what an earlier header left; lines past
// the 32nd are ignored. The collection is shared, not copied: Printhead reads it for each heading,
// so entries the caller adds later show up on the following pages.
void printTarget::setrepheader(const QStringList& lines, std::shared_ptr<Collection<QString>> colladdheader,
                               const QString& line33)
{
    for (int n = 0; n < 32; ++n)
        repline[n] = lines.value(n);
    repline[32] = line33;
    Collrepheader = std::move(colladdheader);
}

// Numbers 1 to 32 address their own line; anything else, such as 0, 33 or 40, lands on the 33rd
// line, the one setrepheader takes separately.
void printTarget::setheaderLine(int lineno, const QString& linedesc)
{
    repline[lineno >= 1 && lineno <= 32 ? lineno - 1 : 32] = linedesc;
}

// Narrower than setheaderLine: a number outside 1 to 19 changes nothing.
void printTarget::ReplaceHeaderLine(int lineno, const QString& strcaption)
{
    if (lineno >= 1 && lineno <= 19)
        repline[lineno - 1] = strcaption;
}

// The room kept for the footer is counted from the non-blank lines, because Printpagefooter skips
// blank ones; the first argument is not used. A report footer turns haspagefooter off, so full
// pages neither reserve room for it nor print it, and endrepo prints it because RFexist is set.
// Three filled lines with RepFtLines 5 give pagefooterlines 5.
void printTarget::setpagefooter(int /*pgftlines*/, const QStringList& lines, bool IsReportFooter, int RepFtLines)
{
    haspagefooter = true;
    Rflines = RepFtLines;
    RFexist = IsReportFooter;
    int present = 0;
    for (int n = 0; n < 12; ++n) {
        pgft[n] = lines.value(n);
        if (!pgft[n].trimmed().isEmpty())
            ++present;
    }
    pagefooterlines = present;
    if (present == 0)
        haspagefooter = false;
    if (IsReportFooter) {
        pagefooterlines = std::max(RepFtLines, present);
        haspagefooter = false;
    }
}

// ---- sinks ---------------------------------------------------------------------------------

PrinterReadyAnswer printerReadyAnswer(const QVariantMap& members)
{
    // A member absent from the window's answer keeps the default the struct gives it, so a partial
    // map is acceptable.
    PrinterReadyAnswer a;
    auto text = [&](const char* name, const QString& fallback) {
        const QString key = QString::fromLatin1(name);
        return members.contains(key) ? members.value(key).toString() : fallback;
    };
    auto flag = [&](const char* name, bool fallback) {
        const QString key = QString::fromLatin1(name);
        return members.contains(key) ? members.value(key).toBool() : fallback;
    };
    a.filname = text("filname", a.filname);
    a.alternatefile = flag("alternatefile", a.alternatefile);
    a.chkprinall = flag("chkprinall", a.chkprinall);
    a.tpagefrom = text("tpagefrom", a.tpagefrom);
    a.tpageto = text("tpageto", a.tpageto);
    a.Combo1 = text("Combo1", a.Combo1);
    a.chkconfirmpage = flag("chkconfirmpage", a.chkconfirmpage);
    a.chkenablepagelen = flag("chkenablepagelen", a.chkenablepagelen);
    a.savedtofile = flag("savedtofile", a.savedtofile);
    return a;
}

// An empty result means "not an lpt port", and openTarget then takes the target as a file name.
// With the default map " LPT2 " gives /dev/lp1. Entries without a name or with a blank path are
// passed over, and the first usable match wins.
QString portDevicePath(const QString& target)
{
    static const QRegularExpression port(QStringLiteral("^lpt[0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    const QString name = target.trimmed();
    if (!port.match(name).hasMatch())
        return {};
    const QString map = getTuning(QStringLiteral("syprnports"), QStringLiteral("lpt1=/dev/lp0;lpt2=/dev/lp1;lpt3=/dev/lp2"));
    for (const QString& entry : map.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0 && entry.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0 &&
            !entry.mid(eq + 1).trimmed().isEmpty())
            return entry.mid(eq + 1).trimmed();
    }
    // Raised rather than returned as empty, since openTarget would otherwise create an ordinary
    // file called, for instance, lpt4.
    throw Error(err::InvalidProcedureCall,
                QStringLiteral("The port %1 has no device path (setting syprnports)").arg(name.toLower()));
}

QString reportFolder()
{
    const QString folder = programFile(QStringLiteral("reports"));
    QDir().mkpath(folder);
    return folder;
}

// The name is joined to the reports folder, which is created first so that the dialog has a place
// to start; an absolute name would be used as it stands.
QString chooseReportFile(const QString& title, const QString& name, const QString& filter)
{
    return dialogs().saveFile(title, QDir(reportFolder()).filePath(name), filter).trimmed();
}

void tellReportSaved(const QString& path)
{
    msgBox(QStringLiteral("The report was saved in ") + QDir::toNativeSeparators(path), MsgButtons::Ok,
           MsgIcon::Information);
}

// Accepts more than portDevicePath maps: com ports, prn and paths below /dev/ count as ports here
// too. The /dev/ test is case-sensitive, the port names are not.
bool isPrinterPortName(const QString& name)
{
    static const QRegularExpression port(QStringLiteral("^((lpt|com)\\d+|prn)$"), QRegularExpression::CaseInsensitiveOption);
    const QString n = name.trimmed();
    return port.match(n).hasMatch() || n.startsWith(QStringLiteral("/dev/"));
}

// Any failure, be it no lpstat, a timeout or a non-zero exit code, gives an empty list instead of
// an error. The call blocks its thread for up to 5 seconds for the start and 10 for the end.
QStringList printQueues()
{
    QProcess lpstat;
    lpstat.setProgram(QStringLiteral("lpstat"));
    lpstat.setArguments({QStringLiteral("-e")});
    lpstat.start();
    if (!lpstat.waitForStarted(5000))
        return {};
    lpstat.closeWriteChannel();
    if (!lpstat.waitForFinished(10000) || lpstat.exitStatus() != QProcess::NormalExit || lpstat.exitCode() != 0)
        return {};
    QStringList queues;
    for (const QString& line : QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n')) {
        // The first word of a line is the queue name; whatever follows it is dropped.
        const QString name = line.trimmed().section(u' ', 0, 0);
        if (!name.isEmpty() && !queues.contains(name))
            queues.append(name);
    }
    queues.sort(Qt::CaseInsensitive);
    return queues;
}

// The raw option has the spooler pass the bytes on unfiltered, so the printer codes in the file
// reach the printer. A copy count below 1 is sent as 1. The call waits up to 60 seconds for lp to
// finish.
void sendToPrintQueue(const QString& queue, const QString& file, int copies)
{
    QProcess lp;
    lp.setProgram(QStringLiteral("lp"));
    lp.setArguments({QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-n"),
                     QString::number(std::max(copies, 1)), QStringLiteral("-t"), app().editionCode + QStringLiteral("..Report"),
                     file});
    // lp writes its complaints to standard error; merged into the one channel, they become the
    // text of the error raised below.
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start();
    if (!lp.waitForStarted(10000))
        throw Error(err::InvalidProcedureCall, QStringLiteral("lp could not be started: ") + lp.errorString());
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw Error(err::InvalidProcedureCall, QString::fromLocal8Bit(lp.readAll()).trimmed());
}

QString noPrintQueueText()
{
    return QStringLiteral("No printer is chosen for text printing, so nothing was printed; what was saved stays "
                          "saved.\n\nChoose a printer with \"Set Printer\" in the \"Make sure Printer is Ready\" "
                          "window, or type its print queue as the setting syprnqueue (\"Print Queue for Raw Text\") in "
                          "Utilities > Tunning > Tuning (Grid); then print the document again.");
}

// ---- the draft preview's texts ---------------------------------------------------------------

QByteArray printerCodePage()
{
    // Used for writing and for reading back, so the draft preview decodes a report with the same
    // setting that encoded it.
    return getTuning(QStringLiteral("syprncodepg"), QStringLiteral("windows-1252")).trimmed().toLatin1();
}

QString readPrinterText(const QString& path)
{
    QFile file(path);
    // Opened without text translation, so the CR LF pairs that draftHtml looks for survive.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(53, QStringLiteral("File not found: %1").arg(path));
    QStringDecoder decoder(printerCodePage().constData());
    if (!decoder.isValid())
        throw Error(err::InvalidProcedureCall, QStringLiteral("Unknown code page ") + QString::fromLatin1(printerCodePage()));
    return decoder(file.readAll());
}

// The page break becomes a visible marker, while the printer codes vanish because they would show
// as stray characters in the preview.
QString replacePrinChar(const QString& text)
{
    const PrinterCodes& pc = app().printerCodes;
    QString out = text;
    out.replace(QChar(12), QStringLiteral("<---- PAGE BREAK ---->"));
    for (const QString* code : {&pc.prnBoldOn, &pc.prnBoldOff, &pc.prnUnderlineOn, &pc.prnUnderlineOff, &pc.prnWideOn,
                                &pc.prnCondensedOn, &pc.prnCondensedOff})
        if (!code->isEmpty())
            out.remove(*code);
    return out;
}

QString draftHtml(const QString& raw)
{
    const PrinterCodes& pc = app().printerCodes;
    QString out = raw;
    // Spaces are replaced before the HTML wrapper goes on; done afterwards, the blank inside its
    // FONT tag would be replaced as well.
    out.replace(u' ', QStringLiteral("&nbsp;"));
    out.remove(QChar(12));
    auto swap = [&](const QString& code, const QString& by) {
        // Replacing an empty string would insert the tag around every character, so a code that is
        // not set is skipped.
        if (!code.isEmpty())
            out.replace(code, by);
    };
    swap(pc.prnBoldOn, QStringLiteral("<STRONG>"));
    swap(pc.prnBoldOff, QStringLiteral("</STRONG>"));
    swap(pc.prnUnderlineOn, QStringLiteral("<U>"));
    swap(pc.prnUnderlineOff, QStringLiteral("</U>"));
    for (const QString* code : {&pc.prnWideOn, &pc.prnCondensedOn, &pc.prnCondensedOff})
        swap(*code, QString());
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n<br>"));
    return QStringLiteral("<HTML><BODY><FONT face='Courier New'>") + out + QStringLiteral("</Font></BODY></HTML>");
}

// ---- the text writer -----------------------------------------------------------------------

printclass::printclass()
{
    // These settings are read once per writer, so a change takes effect with the next one;
    // setpagelen can still replace the page length for this run.
    pglen = setting("synolpp", "72");
    sytop = setting("sytop", "0");
    syleft = setting("syleft", "0");
    codePage_ = printerCodePage();
    // Puts the page number into valcoll too, so the first heading can already expand it.
    setpageno(1);
}

printclass::~printclass()
{
    // An exception leaving a destructor would end the program. closeOutput gives up the channel
    // even when it fails, so the next writer can open its output; after a normal endrepo there is
    // nothing left to do here.
    try {
        closeOutput();
    } catch (const Error& e) {
        // A run that ends without endrepo loses what it could not write; what failed is logged.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("closing the text printer's output"), false);
    }
}

// pageno exists twice, as a member for counting and in valcoll for templates; code that changes
// one must change the other, as pageChange and printline do.
void printclass::setpageno(int pgn)
{
    pageno = pgn;
    changecollitem(QStringLiteral("pageno"), QString::number(pgn));
}

void printclass::setpagelen(int cglen)
{
    SETPRINTERPAGELEN(cglen);
    pglen = cglen;
}

void printclass::setcustheader(const QStringList& lines)
{
    for (int n = 0; n < 25; ++n)
        custhd[n] = lines.value(n);
    customhead = true;
}

// Both ends are included: with 2 to 3, pages 2 and 3 are written. This filters output only; lines
// of skipped pages are still counted, so page numbers and breaks stay the same as in a full run.
bool printclass::inRange() const
{
    return printall || (stpgno <= pageno && pageno <= enpageno);
}

// Text is turned into bytes some 16,000 characters at a time, and before the run stops for the
// user or closes its output.
void printclass::writeRaw(const QString& text, QStringView more)
{
    // Checked before buffering, because flush returns quietly when no output is open and the text
    // would be lost without an error.
    if (!out_)
        throw Error(err::PathFileAccess, QStringLiteral("The report output is not open"));
    pending_ += text;
    pending_ += more;
    if (pending_.size() >= 16384)
        flush();
}

void printclass::flush()
{
    if (!out_ || pending_.isEmpty())
        return;
    const QByteArray bytes = printerBytes(pending_, codePage_);
    // Emptied before the write, so text whose write failed is not sent a second time when
    // closeOutput flushes.
    pending_.resize(0);   // its storage kept for the next lines
    if (out_->write(bytes) != bytes.size())
        throw Error(err::PathFileAccess, out_->errorString());
}

// ESC C n sets the page length in lines: 72 gives the bytes 1B 43 48 in hex. The literal is split
// because C is a hex digit and would otherwise be read as part of the \x1b escape. Only the low
// eight bits of the count are kept.
QByteArray pageLengthCommand(int lines)
{
    return QByteArrayLiteral("\x1b" "C") + char(quint8(lines));
}

// The count after ESC C is a plain byte and must bypass the code page: 128, for one, is no
// character that windows-1252 encodes as byte 128. The rest of the line is encoded as usual.
QByteArray printerLineBytes(const QString& line, const QByteArray& codePage)
{
    if (line.size() >= 3 && line[0] == QChar(27) && line[1] == u'C' && line[2].unicode() < 256)
        return pageLengthCommand(line[2].unicode()) + printerBytes(line.mid(3) + QStringLiteral("\r\n"), codePage);
    return printerBytes(line + QStringLiteral("\r\n"), codePage);
}

// Command bytes after the text before them, which is turned into bytes first.
void printclass::writeBytes(const QByteArray& bytes)
{
    if (!out_)
        throw Error(err::PathFileAccess, QStringLiteral("The report output is not open"));
    flush();
    if (out_->write(bytes) != bytes.size())
        throw Error(err::PathFileAccess, out_->errorString());
}

void printclass::writeRecord(const QString& line)
{
    writeRaw(line, u"\r\n");
}

void printclass::pageChange()
{
    // Tested before the page number goes up, so the form feed and the pause belong to the page
    // just ended. A page outside the range gets neither, but is still counted.
    if (inRange()) {
        writeRecord(kFormFeed);
        if (confirmpage) {
            // Without this the end of the page would still sit in pending_ while the user is asked
            // for the next sheet.
            flush();
            msgBox(QStringLiteral("Please insert next Page"));
        }
    }
    ++pageno;
    currline = 1;
    changecollitem(QStringLiteral("pageno"), QString::number(pageno));
}

// pl false drops blank lines, calldyn expands templates, callfline applies line codes, and
// insidefooter marks the footer's own lines. A line outside the page range goes through the same
// steps and is counted, but not written.
void printclass::printline(const QString& pri, bool pl, bool calldyn, bool insidefooter, bool callfline)
{
    const bool written = inRange();
    if (pri == kFormFeed) {
        // A form feed passed in by the caller ends a document. Unlike a full page, it brings no
        // footer, no pause and no new heading.
        afterPrintDocument(REPORTKEY, REPORTTYPE);
        if (written)
            writeRecord(kFormFeed);
        ++pageno;
        currline = 1;
        changecollitem(QStringLiteral("pageno"), QString::number(pageno));
        return;
    }
    QString text = syleft > 0 ? spaces(syleft) + pri : pri;
    if (!pl && text.trimmed().isEmpty())
        return;
    // The group headings of a page that a full page began, over the line that follows them, unless
    // the writer ended the group in between (cleared them) or prints the heading itself now.
    if (groupHeadingsDue_ && !INHEADERPRINT) {
        // Cleared before the headings are printed, since they come back through printline and
        // would otherwise ask for themselves again without end. A blank line dropped above leaves
        // the headings due.
        groupHeadingsDue_ = false;
        for (const QString& line : {EXTRALINE1, EXTRALINE2})
            if (!line.trimmed().isEmpty() && line != pri)
                printline(line, true);
    }
    if (calldyn || setdynamicprin)
        text = calldynfunc(text);
    if (callfline)
        text = applyLineCode(text);
    // The page length goes out once, ahead of the first line really written; while the range skips
    // pages, the request stays pending.
    if (ISPRINTERPAGELEN && written) {
        pendingCommand_ += pageLengthCommand(PRINTERPAGELEN);
        ISPRINTERPAGELEN = false;
    }
    if (written) {
        if (!pendingCommand_.isEmpty())
            writeBytes(pendingCommand_);
        // A line still holding "@#" after expansion is written as an empty line, so it keeps its
        // place in the line count.
        writeRecord(text.contains(u'@') && text.contains(QStringLiteral("@#")) ? QString() : text);
    }
    pendingCommand_.clear();
    ++currline;
    const int body = pglen - bottommargin - (haspagefooter ? pagefooterlines : 0);
    if (currline <= body || !breakpage)
        return;
    if (haspagefooter) {
        // Footer lines lie beyond body by design; without this return the first of them would
        // start the footer again, endlessly.
        if (insidefooter)
            return;
        Printpagefooter();
    }
    pageChange();
    // A heading longer than the page goes on over the next page; it never starts a heading again.
    if (!INHEADERPRINT) {
        Printhead(false);
        groupHeadingsDue_ = true;
    }
}

void printclass::Printhead(bool withGroupHeadings)
{
    // Heading lines pass through printline as well; the flag keeps them from triggering the due
    // group headings or a second heading.
    INHEADERPRINT = true;
    for (int n = 0; n < sytop; ++n)
        printline(QString(), true);
    if (customhead)
        for (const QString& line : custhd)
            if (!line.trimmed().isEmpty())
                printline(line, true, true, false, true);
    if (PRINHEADER) {
        const QStringList& head = app().headLines;
        printline(QChar(14) + padCentre(head.value(0), 39) + QChar(14), true);
        printline(padCentre(head.value(1), 75) + u' ' + QString::number(pageno), true);
        for (int n = 2; n < 4; ++n)
            if (!head.value(n).trimmed().isEmpty())
                printline(padCentre(head.value(n), 78), true);
    }
    // One blank line separates the report header from what is above it, placed before the first
    // filled line only; with no filled line there is no gap either.
    bool spaced = false;
    auto reportLine = [&](const QString& line) {
        if (line.trimmed().isEmpty())
            return;
        if (!spaced)
            printline(QString(), true);
        spaced = true;
        printline(line, true, true);
    };
    for (const QString& line : repline)
        reportLine(line);
    if (Collrepheader)
        for (const auto& entry : *Collrepheader)
            reportLine(entry.value);
    if (withGroupHeadings)
        for (const QString& line : {EXTRALINE1, EXTRALINE2})
            if (!line.trimmed().isEmpty())
                printline(line, true);
    INHEADERPRINT = false;
}

void printclass::printheaderpart(const QVariant&)
{
    // Starts the line count afresh without a form feed or a new page number; those are up to the
    // caller.
    currline = 1;
    Printhead();
}

// Blank lines are skipped to match the count made in setpagefooter. Templates are expanded for
// each page, so a footer can carry the current page number.
void printclass::Printpagefooter()
{
    for (const QString& line : pgft)
        if (!line.trimmed().isEmpty())
            printline(line, true, true, true, false);
}

void printclass::startreport(QObject*)
{
    startreport(true, false);
}

void printclass::openTarget(const QString& target, bool printhd)
{
    if (g_channelHolder)
        throw Error(kFileAlreadyOpen, QStringLiteral("File already open"));
    const QString device = portDevicePath(target);
    auto file = std::make_unique<QFile>(device.isEmpty() ? target : device);
    // A device is opened without truncation, which makes sense only for an ordinary file.
    const QIODevice::OpenMode mode = device.isEmpty() ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly;
    if (target.trimmed().isEmpty() || !(device.isEmpty() ? openOwnerOnly(*file, mode) : file->open(mode)))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(target, file->errorString()));
    // The output and the channel are set before the heading is printed, because heading lines need
    // an open output. Until then the file is local, so a failed open leaves the writer as it was.
    out_ = std::move(file);
    outputPath_ = device.isEmpty() ? target : QString();
    g_channelHolder = this;
    currline = 1;
    if (printhd)
        Printhead();
}

// Returns only once an output is open. An empty name asks again, and a failed open reports the
// error and asks again; both switch the heading on, and a failed preview falls back to the window.
void printclass::startreport(bool printhd, bool showprev)
{
    for (;;) {
        QString target;
        if (showprev) {
            target = programFile(QStringLiteral("report.txt"));
            SHOWPREVONLY = true;
        } else {
            // A preview that could not be opened is not shown at the end of a run that went elsewhere.
            SHOWPREVONLY = false;
            const PrinterReadyAnswer answer =
                printerReadyAnswer(forms().open(QStringLiteral("fileName"), {{QStringLiteral("filname"), QStringLiteral("lpt1")}}, true));
            target = answer.filname;
            savedFile_ = answer.savedtofile ? answer.filname : QString();
            if (answer.alternatefile) {
                // Printing through the queue goes by way of report.txt, which deliver hands to lp
                // after the output is closed.
                target = programFile(QStringLiteral("report.txt"));
                alternatefile = true;
            }
            printall = answer.chkprinall;
            if (!printall) {
                stpgno = static_cast<int>(toNumber(answer.tpagefrom));
                enpageno = static_cast<int>(toNumber(answer.tpageto));
            }
            const int copies = static_cast<int>(toNumber(answer.Combo1));
            // A blank or smaller entry leaves the count set earlier.
            if (copies >= 1)
                noOfCopies = copies;
            confirmpage = answer.chkconfirmpage;
            if (target.isEmpty()) {
                printhd = true;
                continue;
            }
            // A page length command still waiting is kept; 72 lines apply only when there is none.
            if (answer.chkenablepagelen && !ISPRINTERPAGELEN)
                SETPRINTERPAGELEN(72);
            const QString stored = getTuning(QStringLiteral("sypg12inch"), QStringLiteral("N"));
            const QString wanted = answer.chkenablepagelen ? QStringLiteral("Y") : QStringLiteral("N");
            // Compared without regard to blanks and case, so a stored "y " equals a ticked box and
            // nothing is rewritten.
            if (stored.trimmed().toUpper() != wanted) {
                setTuning(QStringLiteral("sypg12inch"), wanted);
                loadTuningCache();
            }
        }
        try {
            openTarget(target, printhd);
            return;
        } catch (const Error& e) {
            // The holder may be an earlier writer that never closed, or this one if its heading
            // failed after opening. Closing it frees the channel for the next attempt.
            if (g_channelHolder)
                g_channelHolder->closeOutput();
            setCurrentError(e);
            writeLog(nullptr, 1, QStringLiteral("printclass.startreport"));
            msgBox(QStringLiteral("NO FILE NAME ") + e.description());
            printhd = true;
            showprev = false;
        }
    }
}

// Releases the output, also when the last bytes cannot be written (that error is raised after).
void printclass::closeOutput()
{
    // The guard runs after the flush below, whether that succeeds or throws. A repeated call finds
    // no output and changes nothing, and a channel held by another writer is left alone.
    auto release = qScopeGuard([this] {
        pending_.clear();
        if (out_) {
            out_->close();
            out_.reset();
        }
        if (g_channelHolder == this)
            g_channelHolder = nullptr;
    });
    flush();
}

void printclass::endrepo(bool)
{
    // With pglen 72, a bottom margin of 3 and 4 footer lines this is 65. Filling stops when
    // currline is 65, so no filler passes body and sets off a page break, which would print a page
    // footer of its own.
    const int footerAt = pglen - bottommargin - pagefooterlines;
    if (PrintPgFTOnLastPage && (haspagefooter || RFexist) && currline <= footerAt) {
        while (currline < footerAt)
            printline(QString(), true);
        Printpagefooter();
    }
    // Written without the CR LF that writeRecord adds, so nothing follows the form feed.
    if (skippage)
        writeRaw(kFormFeed);
    else
        for (int n = 0; n < skipline; ++n)
            printline(QString(), true);
    // Must come before deliver: lp and the preview read report.txt from disk and need its last
    // bytes. If closing fails, the error leaves here and nothing is delivered.
    closeOutput();
    afterPrintDocument(REPORTKEY, REPORTTYPE);
    deliver();
}

// Errors end in a message instead of reaching the caller, since the report itself is already
// complete. Output sent straight to a port needs no step here.
void printclass::deliver()
{
    try {
        if (alternatefile) {
            // Read at delivery rather than at the start, so a queue stored while the printer
            // window was open is the one used.
            const QString queue = getTuning(QStringLiteral("syprnqueue")).trimmed();
            if (queue.isEmpty()) {
                msgBox(noPrintQueueText());
                return;
            }
            sendToPrintQueue(queue, programFile(QStringLiteral("report.txt")), noOfCopies);
        } else if (!savedFile_.isEmpty()) {
            tellReportSaved(savedFile_);
        } else if (SHOWPREVONLY) {
            forms().open(QStringLiteral("frmDosEDit"), {{QStringLiteral("flname"), programFile(QStringLiteral("report.txt"))}},
                         true);
        }
    } catch (const Error& e) {
        msgBox(QStringLiteral("There is some error in Communicating with Printer. Please set the default printer to "
                              "Print. Error Description ") +
               e.description());
    }
}

}  // namespace vitalora
