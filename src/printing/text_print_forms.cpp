/*
 * Two dialogs around a text-mode print job, opened by name through registerTextPrintForms, which
 * fills their members from a map. fileName asks for the destination, pages and copies; its buttons
 * set filname and the flags, hide the window, and answer() then packs the result into a map.
 * frmDosEDit shows a report in pieces and can print or save it. It keeps two texts: raw_ with the
 * printer codes, which goes to the printer and into files, and display_, which is only shown. Both
 * dialogs take the print queue from the setting syprnqueue.
 */
#include "printing/text_print_forms.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/error.h"
#include "data/printer_codes.h"
#include "data/private_files.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "printing/text_printer.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QUrl>

#include <algorithm>

namespace vitalora {

// ---- fileName: the printer-ready dialog ---------------------------------------------------

fileName::fileName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fileName"));
    setWindowTitle(QStringLiteral("Make sure Printer is Ready"));
    setFixedSize(460, 366);
    auto* start = new QLabel(QStringLiteral("START PRINTING  ?"), this);
    start->setGeometry(16, 10, 300, 24);
    auto* options = new QGroupBox(QStringLiteral("Printing Options"), this);
    options->setGeometry(12, 40, 436, 150);
    chkprinall = named(new QCheckBox(QStringLiteral("Print All Pages"), options), "chkprinall");
    chkprinall->setGeometry(10, 22, 150, 22);
    // Set before the event filter is installed; the page range in Frame1 stays hidden until the
    // user unchecks this box and leaves it.
    chkprinall->setChecked(true);
    Frame1 = named(new QGroupBox(QStringLiteral("Pages"), options), "Frame1");
    Frame1->setGeometry(170, 16, 250, 52);
    Frame1->hide();
    auto* from = new QLabel(QStringLiteral("from"), Frame1);
    from->setGeometry(8, 22, 40, 22);
    tpagefrom = named(new QLineEdit(Frame1), "tpagefrom");
    tpagefrom->setGeometry(48, 22, 70, 22);
    tpagefrom->setValidator(new QIntValidator(0, 99999, tpagefrom));
    auto* to = new QLabel(QStringLiteral("to"), Frame1);
    to->setGeometry(128, 22, 30, 22);
    tpageto = named(new QLineEdit(Frame1), "tpageto");
    tpageto->setGeometry(160, 22, 70, 22);
    tpageto->setValidator(new QIntValidator(0, 99999, tpageto));
    auto* copies = new QLabel(QStringLiteral("No. of Copies"), options);
    copies->setGeometry(10, 52, 100, 22);
    Combo1 = named(new QComboBox(options), "Combo1");
    // The list offers 1 to 9, but other text can be typed, and answer() passes it on as it stands.
    Combo1->setEditable(true);
    for (int n = 1; n <= 9; ++n)
        Combo1->addItem(QString::number(n));
    Combo1->setGeometry(110, 52, 50, 22);
    chkconfirmpage = named(new QCheckBox(QStringLiteral("Confirm after Each Page"), options), "chkconfirmpage");
    chkconfirmpage->setGeometry(10, 80, 200, 22);
    chkenablepagelen = named(new QCheckBox(QStringLiteral("Enable PageLength to 12 inches"), options), "chkenablepagelen");
    chkenablepagelen->setGeometry(10, 104, 240, 22);
    Chkconfirm = named(new QCheckBox(QStringLiteral("Don't confirm before print"), options), "Chkconfirm");
    Chkconfirm->setGeometry(220, 80, 210, 22);
    auto* draft = new QLabel(QStringLiteral("Draft Printing"), this);
    draft->setGeometry(16, 196, 120, 20);
    auto* what = new QLabel(QStringLiteral("What This : This option will make printing speed faster on Dot Matrix printer . "
                                           "This option is compatible with Dot matrix printer only."),
                            this);
    what->setWordWrap(true);
    what->setGeometry(16, 216, 430, 36);
    Label8 = named(new QLabel(this), "Label8");
    Label8->setGeometry(16, 254, 430, 20);
    cmdSetPrinter = button(QStringLiteral("&Set Printer"), "cmdSetPrinter", this);
    cmdSetPrinter->setGeometry(12, 284, 100, 30);
    cmdOK = button(QStringLiteral("&OK"), "cmdOK", this);
    cmdOK->setGeometry(124, 284, 100, 30);
    cmdCancel = button(QStringLiteral("&Cancel"), "cmdCancel", this);
    cmdCancel->setGeometry(236, 284, 100, 30);
    cmdSave = button(QStringLiteral("&Save to file"), "cmdSave", this);
    cmdSave->setGeometry(348, 284, 100, 30);
    // The file's row ("&Cancel" shows it) lies below the buttons, apart from "&Set Printer".
    lblFile = named(new QLabel(QStringLiteral("Enter Filename :"), this), "lblFile");
    Text1 = named(new QLineEdit(this), "Text1");
    cmdFileOk = button(QStringLiteral("&Ok"), "cmdFileOk", this);
    // From here on changeEvent may lay out the file row. A font or style event arriving earlier
    // would make placeFileRow use widgets that are not yet created.
    fileRowMade_ = true;
    placeFileRow();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFile, Text1, cmdFileOk})
        w->hide();

    sypg12inch = isYes(getTuning(QStringLiteral("sypg12inch"), QStringLiteral("N")));
    chkenablepagelen->setChecked(sypg12inch);
    fillPrinterLabel();

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // filname keeps the value given when the form was made, so this flag is what tells the
        // caller that "OK" was chosen.
        alternatefile = true;
        hide();
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("fileName cmdSave"), [this] {
            const QString chosen = chooseReportFile(QStringLiteral("Save the report as"), QStringLiteral("report.txt"),
                                                    QStringLiteral("Text files (*.txt);;All files (*)"));
            if (chosen.isEmpty())
                return;   // the window stays, for another choice
            filname = chosen;
            savedToFile_ = true;
            hide();
        });
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // This button does not close the window: it replaces the three choices with the file name
        // row.
        showFileBox();
        Text1->setText(QStringLiteral("report.txt"));
    });
    connect(cmdFileOk, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("fileName cmdFileOk"), [this] {
            // An empty box left by the user is refilled by eventFilter, so "lpt1" is used only
            // when the button fires while the focus is still in the empty box.
            QString name = Text1->text().isEmpty() ? QStringLiteral("lpt1") : Text1->text();
            // A port name is taken as it is, with no folder put before it and no question about
            // replacing a file.
            if (!isPrinterPortName(name)) {
                // A bare file name goes into the program folder's reports, never the working folder.
                if (QDir::isRelativePath(name)) {
                    // "report.txt" becomes reports/report.txt under the program folder. mkpath
                    // creates the folder when needed and does no harm when it is there.
                    const QString folder = programFile(QStringLiteral("reports"));
                    QDir().mkpath(folder);
                    name = QDir(folder).filePath(name);
                    savedToFile_ = true;
                }
                if (QFileInfo(name).isFile() &&
                    msgBox(QDir::toNativeSeparators(name) + QStringLiteral(" already exists. Do you want to replace it?"),
                           MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes) {
                    // The flag may have been set a few lines above. It is taken back because the
                    // user may now enter something else, such as a port name.
                    savedToFile_ = false;
                    Text1->setFocus();
                    return;
                }
            }
            filname = name;
            hide();
        });
    });
    cboQueue = named(new QComboBox(this), "cboQueue");
    cboQueue->setEditable(true);
    cboQueue->setGeometry(260, 252, 186, 24);
    cboQueue->hide();
    connect(cmdSetPrinter, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("fileName cmdSetPrinter"), [this] {
            cboQueue->clear();
            cboQueue->addItems(printQueues());
            // Filling the list selects its first entry, so the stored queue is put back as the
            // current text.
            cboQueue->setCurrentText(getTuning(QStringLiteral("syprnqueue")).trimmed());
            cboQueue->show();
            cboQueue->setFocus();
        });
    });
    // Choosing from the list and leaving the edit field can both fire for one choice. storeQueue
    // compares with the stored value, so the second call writes nothing.
    connect(cboQueue, &QComboBox::activated, this, [this] { storeQueue(); });
    connect(cboQueue->lineEdit(), &QLineEdit::editingFinished, this, [this] { storeQueue(); });
    Text1->installEventFilter(this);
    chkprinall->installEventFilter(this);
    installFormKeys(this);
}

void fileName::storeQueue()
{
    // The edit field can report the end of editing when the box is not on view; that must not
    // touch the setting.
    if (!cboQueue->isVisible())
        return;
    runHandler(this, QStringLiteral("fileName cboQueue"), [this] {
        const QString queue = cboQueue->currentText().trimmed();
        // Written only when the name is not blank, differs from the stored one, and the setting's
        // code already exists.
        if (!queue.isEmpty() && queue != getTuning(QStringLiteral("syprnqueue")).trimmed() &&
            hasTuningCode(QStringLiteral("syprnqueue")))
            setTuning(QStringLiteral("syprnqueue"), queue);
        // The label is read back from the setting, so it shows what is stored and not what was
        // typed.
        fillPrinterLabel();
    });
}

void fileName::fillPrinterLabel()
{
    Label8->setText(QStringLiteral("Current Printer :") + getTuning(QStringLiteral("syprnqueue")));
}

// Lays the row out by the font's needs and fits the window to it. "Set Printer" ends at pixel 313
// (284 + 30 - 1), so the row starts at 321; with the minimum height of 30 the window becomes 321 +
// 30 + 12 = 363 high.
void fileName::placeFileRow()
{
    const int top = cmdSetPrinter->geometry().bottom() + 8;
    const int height = std::max({30, Text1->sizeHint().height(), lblFile->sizeHint().height()});
    const int labelWidth = lblFile->sizeHint().width();
    lblFile->setGeometry(12, top, labelWidth, height);
    cmdFileOk->setGeometry(348, top, 100, height);
    // right() is the last pixel of the label, so 7 more leaves a gap of 6. A label 100 wide ends
    // at 111, the box starts at 118 and gets 348 - 8 - 118 = 222 pixels; it never gets fewer than
    // 40.
    const int boxLeft = lblFile->geometry().right() + 7;
    Text1->setGeometry(boxLeft, top, std::max(40, cmdFileOk->x() - 8 - boxLeft), height);
    setFixedSize(460, top + height + 12);
}

void fileName::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Both changes can alter the size hints that placeFileRow measures.
    if (fileRowMade_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        placeFileRow();
}

// Only the file row and "Set Printer" remain as buttons, and nothing brings the three hidden ones
// back, so the choice then ends with cmdFileOk or the close box.
void fileName::showFileBox()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmdOK, cmdCancel, cmdSave})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFile, Text1, cmdFileOk})
        w->show();
    Text1->setFocus();
}

bool fileName::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on leaving a field, not on each change, so Text1 may be empty while the user is typing
    // and the page range appears once the focus moves on.
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text1 && Text1->text().trimmed().isEmpty())
            Text1->setText(QStringLiteral("report.txt"));
        if (watched == chkprinall && !chkprinall->isChecked())
            Frame1->show();
    }
    // The event itself is not consumed; the watched widget still gets it.
    return QDialog::eventFilter(watched, event);
}

void fileName::closeEvent(QCloseEvent* event)
{
    // The dialog's own buttons hide the window and do not come through here, which lets answer()
    // tell a closed window from a finished choice.
    closedByBox_ = true;
    QDialog::closeEvent(event);
}

QVariantMap fileName::answer() const
{
    // Closed with the window's close box: the answer of a fresh dialog.
    if (closedByBox_)
        return {{QStringLiteral("filname"), QStringLiteral("lpt1")}};
    // Pages and copies are texts, possibly empty, and the page texts are given even when all pages
    // are to be printed; the caller looks at chkprinall and does the conversion.
    return {{QStringLiteral("filname"), filname},
            {QStringLiteral("alternatefile"), alternatefile},
            {QStringLiteral("savedtofile"), savedToFile_},
            {QStringLiteral("chkprinall"), chkprinall->isChecked()},
            {QStringLiteral("tpagefrom"), tpagefrom->text()},
            {QStringLiteral("tpageto"), tpageto->text()},
            {QStringLiteral("Combo1"), Combo1->currentText()},
            {QStringLiteral("chkconfirmpage"), chkconfirmpage->isChecked()},
            {QStringLiteral("chkenablepagelen"), chkenablepagelen->isChecked()}};
}

// ---- frmDosEDit: the draft preview ---------------------------------------------------------

frmDosEDit::frmDosEDit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDosEDit"));
    setWindowTitle(QStringLiteral("Draft Preview..."));
    resize(820, 600);
    auto* caption = new QLabel(QStringLiteral("Report Preview"), this);
    caption->setGeometry(12, 6, 200, 20);
    Text1 = named(new QPlainTextEdit(this), "Text1");
    Text1->setFont(QFont(QStringLiteral("Courier New"), 10));
    // With a fixed-pitch font and no wrapping, the columns of the report stay in line as on paper.
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setGeometry(12, 28, 796, 500);
    cmdBack = button(QStringLiteral("Back"), "cmdBack", this);
    cmdNext = button(QStringLiteral("Next"), "cmdNext", this);
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint", this);
    Command2 = button(QStringLiteral("&Save To File"), "Command2", this);
    cmdHTML = button(QStringLiteral("&HTML"), "cmdHTML", this);
    Command1 = button(QStringLiteral("&Exit"), "Command1", this);
    int x = 12;
    for (QPushButton* b : {cmdBack, cmdNext, cmdPrint, Command2, cmdHTML, Command1}) {
        b->setGeometry(x, 546, 110, 32);
        x += 120;
    }
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        // Pieces overlap by 1000 characters, so the reader sees some of the previous text again.
        // If a piece held 30000 characters, position 1 would be followed by 29001.
        const qsizetype next = position_ + pieceSize_ - 1000;
        if (next < display_.size()) {
            position_ = next;
            showPiece();
        } else {
            position_ = display_.size();
        }
    });
    connect(cmdBack, &QPushButton::clicked, this, [this] {
        // Goes back a full piece without the overlap. Positions count from 1, so that is the
        // lowest.
        position_ = std::max<qsizetype>(position_ - pieceSize_, 1);
        showPiece();
    });
    // Prints the whole report from raw_, not just the piece on view; changes typed into the text
    // box do not reach the printer or the saved files.
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmDosEDit cmdPrint"), [this] {
            const QString queue = getTuning(QStringLiteral("syprnqueue")).trimmed();
            if (queue.isEmpty()) {
                msgBox(noPrintQueueText());
                return;
            }
            const QString path = programFile(QStringLiteral("draftprint.txt"));
            QFile f(path);
            // The same file is used for each print, and Truncate removes what a longer earlier
            // report left in it.
            if (!openOwnerOnly(f, QIODevice::WriteOnly | QIODevice::Truncate))
                throw Error(75, f.errorString());
            f.write(printerBytes(raw_, printerCodePage()));
            // Closed before the queue is given the path, so that all the bytes are written out
            // when the file is read.
            f.close();
            sendToPrintQueue(queue, path, 1);
        });
    });
    // Writes under a fixed name in the program folder and returns the path for the browser. The
    // old file is removed first; if that fails, the open that follows decides. It captures only
    // this, so the copy held by the button's handler stays valid after the constructor returns.
    auto save = [this](const QString& name, const QString& text) {
        const QString path = programFile(name);
        QFile::remove(path);
        QFile f(path);
        if (!openOwnerOnly(f, QIODevice::WriteOnly))
            throw Error(75, f.errorString());
        f.write(printerBytes(text, printerCodePage()));
        f.close();
        msgBox(QStringLiteral("File saved Path Is : ") + path);
        return path;
    };
    // Saved where the user chooses (the save dialog asks before it replaces a file), and told where.
    connect(Command2, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmDosEDit Command2"), [&] {
            const QString path = chooseReportFile(QStringLiteral("Save the report as"), QStringLiteral("copyReport.txt"),
                                                  QStringLiteral("Text files (*.txt);;All files (*)"));
            // An empty path means no file was chosen, and nothing is written.
            if (path.isEmpty())
                return;
            QFile f(path);
            if (!openOwnerOnly(f, QIODevice::WriteOnly | QIODevice::Truncate))
                throw Error(75, f.errorString());
            // The saved file keeps the printer codes and the printer's code page, so it holds the
            // same bytes as a printed report.
            f.write(printerBytes(raw_, printerCodePage()));
            f.close();
            msgBox(QStringLiteral("File saved Path Is : ") + QDir::toNativeSeparators(path));
        });
    });
    connect(cmdHTML, &QPushButton::clicked, this, [this, save] {
        runHandler(this, QStringLiteral("frmDosEDit cmdHTML"), [&] {
            // The page is made from raw_, because the printer codes are already replaced in
            // display_.
            const QString path = save(QStringLiteral("Report.html"), draftHtml(raw_));
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        });
    });
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    installFormKeys(this);
}

// A large window gives the text box its room: the buttons 500 twips above the bottom edge, the
// text box down to 200 twips above them and as wide as the window less its margins.
void frmDosEDit::resizeEvent(QResizeEvent* event)
{
    // The constructor calls resize() before the buttons exist. That is harmless, as Qt holds back
    // the resize event of a window not yet shown.
    QDialog::resizeEvent(event);
    constexpr int twipsPerPixel = 15;
    // The limits are 578 pixels in height and 808 in width; at or below either one the last layout
    // stays.
    if (height() * twipsPerPixel <= 8670 || width() * twipsPerPixel <= 12120)
        return;
    // At the starting size of 820 by 600 the buttons go to 600 - 32 - 33 = 535, and the text box
    // becomes 820 - 24 = 796 wide and 535 - 13 - 28 = 494 high.
    const int buttonsTop = height() - cmdBack->height() - 500 / twipsPerPixel;
    for (QPushButton* b : {cmdBack, cmdNext, cmdPrint, Command2, cmdHTML, Command1})
        b->move(b->x(), buttonsTop);
    Text1->setGeometry(Text1->x(), Text1->y(), width() - 2 * Text1->x(),
                       buttonsTop - 200 / twipsPerPixel - Text1->y());
}

void frmDosEDit::showEvent(QShowEvent* event)
{
    // Loading waits for the first show because flname, COLL and hasLines are set after
    // construction. It must run once only, since load() appends to raw_ and display_ and a second
    // run would double the lines.
    if (!loaded_) {
        loaded_ = true;
        load();
    }
    QDialog::showEvent(event);
}

void frmDosEDit::load()
{
    // hasLines decides, not the content of COLL, so an empty list shows an empty preview and does
    // not fall back to the file.
    if (hasLines) {
        for (const QString& line : COLL) {
            // The line break goes before each line: "A" and "B" give a text that starts with an
            // empty line and has no break at its end.
            raw_ += QStringLiteral("\r\n") + line;
            display_ += QStringLiteral("\r\n") + replacePrinChar(line);
        }
    } else {
        raw_ = readPrinterText(flname);
        display_ = replacePrinChar(raw_);
    }
    position_ = 1;
    // A shorter text fits into one piece, so there is nothing to page through and both buttons are
    // off.
    const bool paged = display_.size() >= pieceSize_;
    cmdBack->setEnabled(paged);
    cmdNext->setEnabled(paged);
    showPiece();
}

void frmDosEDit::showPiece()
{
    // position_ counts from 1 and mid() from 0, hence the subtraction. At the end of the text
    // mid() returns just what is left.
    if (position_ > 0)
        Text1->setPlainText(display_.mid(position_ - 1, pieceSize_));
}

// Each entry pairs a name with a function that builds the form from the caller's map and, where
// there is a result, one that reads it back. The draft preview returns nothing, so its second
// function is empty.
void registerTextPrintForms()
{
    registerForm(QStringLiteral("fileName"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new fileName;
                      // Without a name from the caller the form starts with "lpt1", the same value
                      // answer() gives after the close box.
                      form->filname = members.value(QStringLiteral("filname"), QStringLiteral("lpt1")).toString();
                      return form;
                  },
                  [](QWidget* form) { return static_cast<fileName*>(form)->answer(); }});
    registerForm(QStringLiteral("frmDosEDit"), {[](const QVariantMap& members) -> QWidget* {
                                                    auto* form = new frmDosEDit;
                                                    form->flname = members.value(QStringLiteral("flname")).toString();
                                                    // The presence of the key counts, even with an empty
                                                    // list; without it the preview reads the file in
                                                    // flname.
                                                    if (members.contains(QStringLiteral("COLL"))) {
                                                        form->COLL = members.value(QStringLiteral("COLL")).toStringList();
                                                        form->hasLines = true;
                                                    }
                                                    return form;
                                                },
                                                {}});
}

}  // namespace vitalora
