#pragma once
// The line-printer text writer (printclass): lines laid out in pages of fixed length with a left
// margin, a heading block at the top of every page, footer lines at the foot, a form feed between
// pages, a page range and expressions inside lines. Text goes out as bytes in the printer's code
// page (setting syprncodepg, default windows-1252), lines ended by CR LF, to one of three sinks:
//   - a file (the preview file "report.txt" in the program folder, or a file named in the
//     printer-ready dialog);
//   - a printer port: "lpt1", "lpt2", ... are device paths given by setting syprnports
//     ("lpt1=/dev/lp0;lpt2=/dev/lp1"), never a file of that name;
//   - a raw print queue: the text is kept in "report.txt" and handed to
//     `lp -d QUEUE -o raw -n COPIES -t "<edition>..Report" FILE` (queue from setting syprnqueue),
//     run with an argument list, never through a shell.
// The program has one output channel: one run holds it from startreport to endrepo and releases
// it when it ends, also when it fails.

#include "printing/print_target.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

namespace vitalora {

// What the printer-ready dialog ("fileName") answered: its public variables and the controls the
// writer reads after it closed.
struct PrinterReadyAnswer {
    QString filname = QStringLiteral("lpt1");
    bool alternatefile = false;          // print through the print queue
    bool chkprinall = true;              // "Print All Pages"
    QString tpagefrom, tpageto;
    QString Combo1 = QStringLiteral("1");   // copies
    bool chkconfirmpage = false;
    bool chkenablepagelen = false;       // "Enable PageLength to 12 inches"
    bool savedtofile = false;            // filname is a file the user chose to save the report in
};
PrinterReadyAnswer printerReadyAnswer(const QVariantMap& members);

// The device path of a printer port name ("lpt1", any case), from setting syprnports; an empty
// text for a name that is no port. A port without a device path raises error 5.
QString portDevicePath(const QString& target);

// The program folder's "reports", where every saved or exported report goes first (made when
// missing).
QString reportFolder();
// Asks where to save a report file: the save dialog opens on the name in reportFolder() and asks
// itself before it replaces a file. Empty when cancelled.
QString chooseReportFile(const QString& title, const QString& name, const QString& filter);
// Says where a saved or exported report went.
void tellReportSaved(const QString& path);

// A printer port named as the printer-ready dialog takes it ("lpt1", "com2", "prn", any case) or a
// device path (/dev/...): not a file to save in.
bool isPrinterPortName(const QString& name);

// The print queues `lpstat -e` lists (the raw queues a text report may go to), sorted; empty when
// lpstat is missing or fails.
QStringList printQueues();

// Sends the file raw to the print queue, copies times, through `lp` found on PATH (the job's
// title: the edition code and "..Report"). Raises error 5 with lp's message when it fails.
void sendToPrintQueue(const QString& queue, const QString& file, int copies);

// Said when a text report goes to the print queue and none is set (setting syprnqueue empty): that
// no printer is chosen and nothing printed, where one is chosen, and that the document (saved
// already) is printed again once it is.
QString noPrintQueueText();

// The draft preview's texts: the report text for the screen (form feeds shown as
// "<---- PAGE BREAK ---->", bold, underline, wide and condensed codes removed) and as a simple
// HTML page in Courier New. readPrinterText reads a file written in the printer's code page.
QString replacePrinChar(const QString& text);
QString draftHtml(const QString& raw);
QString readPrinterText(const QString& path);
QByteArray printerCodePage();

// The printer command that sets the page length to `lines` lines: ESC "C" and the count as one byte.
QByteArray pageLengthCommand(int lines);
// One line of a report text held as text (the report window's draft) as the printer takes it, with
// CR LF: a line that starts with the page-length command carries its count as one character, which
// goes out as that byte; the rest through the code page (printerBytes).
QByteArray printerLineBytes(const QString& line, const QByteArray& codePage);

class printclass : public printTarget {
public:
    printclass();
    ~printclass() override;

    // Members of the text writer alone.
    bool printall = true;                // else only pages stpgno .. enpageno are written
    bool SHOWPREVONLY = false;
    bool INHEADERPRINT = false;
    int stpgno = 0;
    int enpageno = 0;
    bool confirmpage = false;            // "Please insert next Page" at each page break
    bool alternatefile = false;          // written to report.txt, sent to the print queue at the end
    int noOfCopies = 1;
    bool WRAPREPORT = true;              // kept for callers
    QString EXTRALINE1, EXTRALINE2;      // printed last in every page heading

    // Opens the output: with showprev the preview file, else where the printer-ready dialog says.
    // A target that cannot be opened is reported ("NO FILE NAME ...") and the dialog shown again.
    void startreport(bool printhd = true, bool showprev = false);
    void startreport(QObject* callform) override;
    // Opens the named target (a port name, a file path) as startreport's last step does.
    void openTarget(const QString& target, bool printhd = true);

    void printline(const QString& pri, bool pl, bool calldyn = false, bool insidefooter = false,
                   bool callfline = false);
    void printline(const QString& text) override { printline(text, true); }
    // The page heading; withGroupHeadings false leaves EXTRALINE1 and EXTRALINE2 to the next line
    // printed (a page that a full page began prints them only over a line that follows them).
    void Printhead(bool withGroupHeadings = true);
    void printheaderpart(const QVariant& xx = {}) override;
    void Printpagefooter();
    void endrepo(bool printreportatend = false) override;
    void setcustheader(const QStringList& lines) override;
    void setpagelen(int cglen) override;
    void setpageno(int pgn);

    // Printer command bytes sent as they are (never through the code page) just before the next
    // line that printline writes; dropped with that line when its page is not printed.
    void queueCommand(const QByteArray& command) { pendingCommand_ += command; }

    // The bytes written so far to the open output are flushed; the path of the file being written
    // (empty for a port).
    QString outputPath() const { return outputPath_; }

private:
    bool groupHeadingsDue_ = false;   // a page began by a full page still owes its group headings
    bool inRange() const;
    void writeRecord(const QString& line);
    void writeRaw(const QString& text, QStringView more = {});
    void writeBytes(const QByteArray& bytes);
    void flush();
    void pageChange();
    void closeOutput();
    void deliver();

    std::unique_ptr<QIODevice> out_;
    QString outputPath_;
    QString savedFile_;   // the file the user chose to save in: told where at the end
    QByteArray codePage_;
    QString pending_;   // text not yet turned into bytes
    QByteArray pendingCommand_;
    int headingDepth_ = 0;
};

}  // namespace vitalora
