/*
 * Fills four small dialogs with text obtained from info_pages and from the application state. The
 * about box and the connection box load in their constructors, passing the values that may fail
 * through step(), so one unreadable value does not cost the others. The help window and the text
 * converter load when shown: the first once per object, the second at each show, after its caller
 * has set the input.
 */
#include "core/info_forms.h"

#include "core/info_pages.h"
#include "data/app_state.h"
#include "data/error.h"
#include "data/error_log.h"
#include "ui/form_widgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSysInfo>
#include <QTextBrowser>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

namespace vitalora {

namespace {

// The label belongs to its parent, which deletes it, so callers keep a plain pointer.
QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    return named(new QLabel(text, parent), name);
}

// One step of loading: a failure leaves the step's label as it was (it is logged) and the next
// step runs.
void step(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const ProgramEnd&) {
        // Passed on ahead of the handlers below, so a request to end the program is not logged as
        // a failed step.
        throw;
    } catch (const Error& e) {
        // writeLog receives no error argument; the failure has to be made the current error first.
        setCurrentError(e);
        writeLog(nullptr, 1, QStringLiteral("information window"), false);
    } catch (const std::exception& e) {
        // A standard exception carries no error number of the program, so 0 is recorded with its
        // message.
        setCurrentError(0, QString::fromUtf8(e.what()), QStringLiteral("information window"));
        writeLog(nullptr, 1, QStringLiteral("information window"), false);
    }
}

}  // namespace

// ---- frmabout

frmabout::frmabout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("Software Information"));
    setFixedSize(520, 170);

    Label11 = label(QStringLiteral("Software Information"), "Label11", this);
    QFont title = Label11->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.6);
    Label11->setFont(title);
    Label11->setAlignment(Qt::AlignCenter);

    // Placeholder for the value column. It stays visible where a step fails: with no open
    // connection, connectedDatabaseName raises and Label6 still reads "DSN NAME".
    const QString design = QStringLiteral("DSN NAME");
    Label1 = label(QStringLiteral("DSN NAME"), "Label1", this);
    Label2 = label(design, "Label2", this);
    Label3 = label(QStringLiteral("EXE PATH"), "Label3", this);
    Label4 = label(design, "Label4", this);
    Label5 = label(QStringLiteral("DATABASE PATH"), "Label5", this);
    Label6 = label(design, "Label6", this);
    Label7 = label(QStringLiteral("DATABASE TYPE"), "Label7", this);
    Label8 = label(design, "Label8", this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    // Caption on the left, value on the right; the order here is the row order in the grid. Only
    // the captions are made bold.
    QLabel* pairs[][2] = {{Label1, Label2}, {Label3, Label4}, {Label5, Label6}, {Label7, Label8}};
    int row = 0;
    for (auto& pair : pairs) {
        QFont bold = pair[0]->font();
        bold.setBold(true);
        pair[0]->setFont(bold);
        pair[1]->setTextInteractionFlags(Qt::NoTextInteraction);
        pair[1]->setWordWrap(true);
        grid->addWidget(pair[0], row, 0, Qt::AlignTop);
        grid->addWidget(pair[1], row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label11);
    layout->addSpacing(10);
    layout->addLayout(grid);
    layout->addStretch();

    // Each value on its own: one that cannot be read keeps its design text.
    step([this] { Label2->setText(app().mainDsn); });
    step([this] { Label4->setText(programPathText()); });
    step([this] { Label6->setText(connectedDatabaseName()); });
    step([this] { Label8->setText(app().databaseType); });

    // The window sees every key first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Receives the dialog's own keys, and those of its children through eventFilter. Accepting the
// event stops it from travelling on to a parent.
void frmabout::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    close();
}

bool frmabout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        // True consumes the key press, so the focused child does not act on it as well; other
        // events take the normal path.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- frmdatabaseinfo

frmdatabaseinfo::frmdatabaseinfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdatabaseinfo"));
    setWindowTitle(QStringLiteral("Connection Infomation"));
    resize(520, 150);
    Label5 = label(QString(), "Label5", this);
    Label4 = label(QString(), "Label4", this);
    lblMachineName = label(QString(), "lblMachineName", this);
    Label1 = label(QString(), "Label1", this);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* l : {Label5, Label4, lblMachineName, Label1}) {
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    layout->addStretch();

    const QString program = QStringLiteral("Executable File: ") + programPathText();
    Label5->setText(program);
    Label5->setToolTip(program);
    // The database type goes in at once and the name is appended in the last step. If the name
    // cannot be read, the label ends after the closing bracket.
    Label4->setText(QStringLiteral("Target Database: (") + app().databaseType + QLatin1Char(')'));
    const QString host = QSysInfo::machineHostName();
    step([&] { lblMachineName->setText(QStringLiteral("Machine Name : ") + host); });
    step([this] { Label1->setText(operatingSystemText()); });
    step([this] {
        // The name is fetched before setText runs, so a raised error leaves both text and tooltip
        // as they were.
        Label4->setText(Label4->text() + connectedDatabaseName());
        Label4->setToolTip(Label4->text());
    });
}

// ---- frmHelponRoom

frmHelponRoom::frmHelponRoom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelponRoom"));
    setWindowTitle(QStringLiteral("Help on room Settings"));
    resize(720, 560);
    WebBrowser1 = named(new QTextBrowser(this), "WebBrowser1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
}

void frmHelponRoom::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        // Set before the page is loaded: a failed attempt is not repeated at the next show.
        loaded_ = true;
        // Built before the file is written, so the page is at hand for the fallback when writing
        // raises an Error.
        page_ = roomDaysHelpPage();
        try {
            WebBrowser1->setSource(QUrl::fromLocalFile(writeRoomDaysHelpPage()));
        } catch (const Error&) {
            WebBrowser1->setHtml(page_);   // the file could not be written: the page as built
        }
    }
    QDialog::showEvent(event);
}

// ---- frmGetTextfromRTF

frmGetTextfromRTF::frmGetTextfromRTF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetTextfromRTF"));
    setWindowTitle(QStringLiteral("Form2"));
    RichTextBox1 = named(new QTextEdit(this), "RichTextBox1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichTextBox1);
}

void frmGetTextfromRTF::load()
{
    RichTextBox1->setPlainText(plainTextOfRtf(ipRTFText));
    // Read back from the widget, not taken from the converter: toPlainText turns no-break spaces
    // into ordinary ones, so a \~ in the document reaches the caller as a plain space.
    ipRetTXT = RichTextBox1->toPlainText();
}

void frmGetTextfromRTF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at each show, so one object can convert several documents if ipRTFText is set anew each
    // time.
    load();
    // Hidden once the show is complete: the caller then reads ipRetTXT.
    QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

}  // namespace vitalora
