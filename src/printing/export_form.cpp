/*
 * Asks for the kind and file of a report export, and shows a finished report file in a window;
 * neither form writes a report. The form runner reaches both through the functions registered at
 * the end: members arrive in a map, are copied into the new form, and Form_Load then puts them on
 * the screen, so they must be set before it runs. The export dialog hands its answer back in
 * filenam and m_repExp. Two private members link its handlers: answered_ tells a given answer from
 * a plain close, and confirmedName_ remembers a file name picked in the Save File dialog.
 */
#include "printing/export_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/formatting.h"
#include "data/ui_ports.h"
#include "printing/crystal_print_form.h"
#include "printing/html_report.h"
#include "printing/page_setup_form.h"
#include "printing/report_form_runs.h"
#include "printing/text_printer.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

namespace vitalora {

namespace {


struct KindFile {
    // Both members point at string literals, so a KindFile can be returned and copied without
    // owning anything.
    const char* fileName;
    const char* filter;
};

// The proposed file and the Save File filter of each kind, by code.
KindFile kindFile(int kind)
{
    switch (kind) {
    case exportKind::Word:
        return {"report.doc", "Word Files (*.doc);;AllFiles (*.*)"};
    case exportKind::Excel:
        return {"report.xlsx", "Excel Files (*.xlsx);;AllFiles (*.*)"};
    case exportKind::Pdf:
        return {"report.pdf", "PDF Files (*.pdf);;AllFiles (*.*)"};
    case exportKind::Mail:
        return {"report.pdf", "Text File (*.txt);;AllFiles (*.*)"};
    default:
        return {"report.html", "HTML Files (*.html);;AllFiles (*.*)"};
    }
}

// A member the map lacks, or one that does not convert, comes out as the default value of T: an
// empty string or false. A launcher that leaves out writesEveryKind therefore gets false.
template <typename T> T member(const QVariantMap& members, const char* name)
{
    return members.value(QString::fromLatin1(name)).value<T>();
}

} // namespace

// ---- frmhtmlfile ----------------------------------------------------------------------------

frmhtmlfile::frmhtmlfile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmhtmlfile"));
    setWindowTitle(QStringLiteral("Export Report"));
    setFixedSize(440, 290);
    Frame1 = place(new QGroupBox(QStringLiteral("Repor Export Options"), this), "Frame1", 12, 10, 180, 170);
    opthtml = place(new QRadioButton(QStringLiteral("HTML"), Frame1), "opthtml", 14, 24, 150);
    optexcel = place(new QRadioButton(QStringLiteral("Excel"), Frame1), "optexcel", 14, 52, 150);
    optWord = place(new QRadioButton(QStringLiteral("Word"), Frame1), "optWord", 14, 80, 150);
    optpdf = place(new QRadioButton(QStringLiteral("Acrobat PDF"), Frame1), "optpdf", 14, 108, 150);
    OPtmail = place(new QRadioButton(QStringLiteral("Mail"), Frame1), "OPtmail", 14, 136, 150);
    opthtml->setChecked(true);
    auto* saveAs = new QLabel(QStringLiteral("Save As:"), this);
    saveAs->setGeometry(12, 192, 60, 22);
    Text1 = edit(this, "Text1", 72, 192, 316);
    cmdselect = button(QStringLiteral("..."), "cmdselect", this);
    cmdselect->setGeometry(394, 191, 34, 24);
    Command1 = button(QStringLiteral("&Ok"), "Command1", this);
    Command1->setGeometry(210, 24, 100, 30);
    cmdExit = button(QStringLiteral("Exit"), "cmdExit", this);
    cmdExit->setGeometry(210, 64, 100, 30);
    Label2 = place(new QLabel(this), "Label2", 12, 226, 416, 44);
    Label2->setWordWrap(true);

    const std::pair<QRadioButton*, int> options[] = {{opthtml, exportKind::Html},
                                                     {optexcel, exportKind::Excel},
                                                     {optWord, exportKind::Word},
                                                     {optpdf, exportKind::Pdf},
                                                     {OPtmail, exportKind::Mail}};
    // The signal is clicked and not toggled, so checking an option from code, as above, leaves
    // Text1 alone. A click by the user replaces whatever stands there: Excel proposes report.xlsx
    // in the report folder. The kind is copied into each lambda because the options array is gone
    // once the constructor returns.
    for (const auto& [option, kind] : options)
        connect(option, &QRadioButton::clicked, this, [this, k = kind] {
            Text1->setText(QDir(reportFolder()).filePath(QString::fromLatin1(kindFile(k).fileName)));
        });
    connect(cmdselect, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(Command1, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        m_repExp = exportKind::Exit;
        // Records that m_repExp holds a deliberate answer. hide, unlike close, sends no close
        // event, and the members remain readable for the runner.
        answered_ = true;
        hide();
    });
    installFormKeys(this);
}

void frmhtmlfile::Form_Load()
{
    // The label shows the report folder, while Text1 takes the caller's filenam as it is, which
    // may lie elsewhere or be empty. The kind stays at HTML, as the constructor set it, until the
    // user picks another.
    Label2->setText(QStringLiteral("Current Path ") + QDir::toNativeSeparators(reportFolder()));
    Text1->setText(filenam);
}

// The options share one group box, which makes them exclusive, and HTML is checked from the start,
// so one is always chosen. When the first four are not checked it must be Mail.
int frmhtmlfile::selectedKind() const
{
    if (opthtml->isChecked())
        return exportKind::Html;
    if (optexcel->isChecked())
        return exportKind::Excel;
    if (optWord->isChecked())
        return exportKind::Word;
    if (optpdf->isChecked())
        return exportKind::Pdf;
    return exportKind::Mail;
}

void frmhtmlfile::chooseFile()
{
    const QString chosen = dialogs().saveFile(QStringLiteral("Save File"), Text1->text(),
                                              QString::fromLatin1(kindFile(selectedKind()).filter));
    // An empty name means the user cancelled; the text and the name confirmed earlier stay as they
    // were.
    if (chosen.isEmpty()) {
        msgBox(QStringLiteral("Cancelled"));
        return;
    }
    Text1->setText(chosen);
    confirmedName_ = chosen; // the Save File dialog asked before choosing an existing file
}

void frmhtmlfile::confirm()
{
    // A name of blanks only counts as empty. The dialog stays open with a proposed name, and the
    // user has to press the button again to accept it.
    if (Text1->text().trimmed().isEmpty()) {
        msgBox(QStringLiteral("Please specify file name"));
        Text1->setText(QStringLiteral("report.html"));
        return;
    }
    const int kind = selectedKind();
    // Mail is the one kind that skips the question about replacing a file, unless the launcher
    // says through writesEveryKind that it writes for Mail too.
    const bool writes = writesEveryKind || kind != exportKind::Mail;
    const QString name = Text1->text();
    // The question is left out when the name is exactly the one picked in the Save File dialog. If
    // the user picks a.xlsx and then types b.xlsx over it, an existing b.xlsx is asked about
    // again. A refusal returns with the dialog open and filenam and m_repExp unchanged.
    if (writes && name != confirmedName_ && QFileInfo(name).isFile() &&
        !askYesNo(QStringLiteral("The file %1 already exists. Do you want to replace it?")
                      .arg(QDir::toNativeSeparators(name)),
                  windowTitle(), 2))
        return;
    // The answer is stored before hide, because hiding ends a modal run and the caller may read
    // the members straight after.
    filenam = name;
    m_repExp = kind;
    answered_ = true;
    hide();
}

// Once answered_ is set the stored kind stands, so a close that follows &Ok does not turn the
// choice into Exit.
void frmhtmlfile::closeEvent(QCloseEvent* event)
{
    // The close box gives the export up, as Exit does.
    if (!answered_)
        m_repExp = exportKind::Exit;
    QDialog::closeEvent(event);
}

// ---- frmViewHTML ----------------------------------------------------------------------------

frmViewHTML::frmViewHTML(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmViewHTML"));
    setWindowTitle(QStringLiteral("View Report"));
    // The window deletes itself when closed, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Needed for the colour below: a widget inside another window does not paint its own palette
    // background unless this is set.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 255));
    setPalette(p);
    // Positions and sizes here are written in twips and divided down to pixels; the label's height
    // of 24 is already in pixels.
    resize(11300 / kTwipsPerPixel, 8200 / kTwipsPerPixel);
    Label1 = place(new QLabel(this), "Label1", 240 / kTwipsPerPixel, 240 / kTwipsPerPixel, 10000 / kTwipsPerPixel, 24);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Label1->setFont(bold);
    WebBrowser1 =
        place(new QTextBrowser(this), "WebBrowser1", 120 / kTwipsPerPixel, 840 / kTwipsPerPixel, 10935 / kTwipsPerPixel, 6135 / kTwipsPerPixel);
    WebBrowser1->setOpenExternalLinks(true);
    Command1 = button(QStringLiteral("&Back"), "Command1", this);
    Command1->setGeometry(3000 / kTwipsPerPixel, 7080 / kTwipsPerPixel, 1815 / kTwipsPerPixel, 615 / kTwipsPerPixel);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    closeOnEscape(this);
}

void frmViewHTML::Form_Load()
{
    Label1->setText(LABCAP);
    QFile file(filen);
    // A file that cannot be opened is reported in the browser area itself, so the window still
    // opens and names the path.
    if (!file.open(QIODevice::ReadOnly)) {
        WebBrowser1->setPlainText(QStringLiteral("The report file cannot be read: ") + QDir::toNativeSeparators(filen));
        return;
    }
    const QByteArray content = file.readAll();
    // A zip archive starts with the bytes PK, and an .xlsx workbook is one. The content decides
    // here, not the file name.
    if (content.startsWith("PK")) {
        // A workbook: the desktop's program shows it.
        QDesktopServices::openUrl(QUrl::fromLocalFile(filen));
        WebBrowser1->setPlainText(QStringLiteral("The report was opened in the program for ") +
                                  QFileInfo(filen).suffix() + QStringLiteral(" files."));
        return;
    }
    // setHtml is given only text and no location, so relative references such as images need the
    // report's own folder as the place to look.
    WebBrowser1->setSearchPaths({QFileInfo(filen).absolutePath()});
    // Colours written as bare hexadecimal digits, which browsers take and QTextBrowser does not.
    static const QRegularExpression bareColour(QStringLiteral("bgcolor=([0-9A-Fa-f]{6})\\b"));
    // Turns bgcolor=C0C0FF into bgcolor=#C0C0FF. A value that already has its # or stands in
    // quotes does not match and passes unchanged. The bytes are read as Latin-1, one character for
    // each byte.
    WebBrowser1->setHtml(QString::fromLatin1(content).replace(bareColour, QStringLiteral("bgcolor=#\\1")));
}

void frmViewHTML::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only a large window moves the button down and lets the browser fill it.
    if (height() * kTwipsPerPixel <= 8670 || width() * kTwipsPerPixel <= 12120)
        return;
    // The button keeps 400 twips below it and the browser ends 300 twips above the button. The
    // browser's left margin is repeated on the right, hence twice its x. The button's top has to
    // be worked out first, since the browser's height depends on it.
    const int buttonTop = height() - Command1->height() - 400 / kTwipsPerPixel;
    Command1->move(Command1->x(), buttonTop);
    WebBrowser1->resize(width() - 2 * WebBrowser1->x(), buttonTop - WebBrowser1->y() - 300 / kTwipsPerPixel);
}

// ---- registration ---------------------------------------------------------------------------

void registerReportOutputForms()
{
    registerForm(QStringLiteral("frmhtmlfile"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmhtmlfile;
                                                     form->filenam = member<QString>(members, "filenam");
                                                     form->writesEveryKind = member<bool>(members, "writesEveryKind");
                                                     // Runs after the members are copied, since it puts
                                                     // filenam into the text box.
                                                     form->Form_Load();
                                                     return form;
                                                 },
                                                 [](QWidget* w) {
                                                     // The cast relies on the runner passing back the
                                                     // widget made by the creating function registered
                                                     // beside it. The two keys in this map are all that
                                                     // returns to the caller, so a new result has to be
                                                     // added here.
                                                     auto* form = static_cast<frmhtmlfile*>(w);
                                                     return QVariantMap{{QStringLiteral("filenam"), form->filenam},
                                                                        {QStringLiteral("m_repExp"), form->m_repExp}};
                                                 }});
    registerForm(QStringLiteral("frmViewHTML"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmViewHTML;
                                                     form->filen = member<QString>(members, "filen");
                                                     form->LABCAP = member<QString>(members, "LABCAP");
                                                     form->Form_Load();
                                                     form->setWindowState(Qt::WindowMaximized);
                                                     return form;
                                                 },
                                                 {}});
    // No members go in or out. Form_Load is handed over as a separate function here instead of
    // being called while the form is created.
    registerForm(QStringLiteral("frmpageset"),
                 {[](const QVariantMap&) -> QWidget* { return new frmpageset; }, {}, loadOf(&frmpageset::Form_Load)});
    registerForm(QStringLiteral("frmprintprops"),
                 {[](const QVariantMap&) -> QWidget* { return new frmprintprops; }, {}});
    registerForm(QStringLiteral("CrystalPrint"), {[](const QVariantMap& members) -> QWidget* {
                                                      auto* form = new CrystalPrint;
                                                      // Form_Load is not called here: CrystalPrint builds
                                                      // its report when it is first shown, so the members
                                                      // only have to be in place before that.
                                                      setCrystalPrintMembers(*form, members);
                                                      return form;
                                                  },
                                                  {}});
}

} // namespace vitalora
