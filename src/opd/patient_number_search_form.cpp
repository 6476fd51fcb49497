/*
 * Builds the patient search window and turns its fields into a printed list. The constructor lays
 * out the widgets, calls loadTagMemo and only then connects the search kind buttons. A search runs
 * in one direction: the fields become a PatientSearchRequest, runPatientSearch fills the work
 * table, patientSearchColumns chooses the printed columns, and patientSearchRows reads the table
 * for the report viewer. The work table is the link between finding and listing, so it has to be
 * filled before it is read. F5 opens and closes the panel whose boxes give the column widths.
 */
#include "opd/patient_number_search_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "printing/report_runs.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

namespace patient_number_search_form {

QRadioButton* option(const QString& caption, const char* name, QWidget* parent, int x, int y, int w)
{
    return place(new QRadioButton(caption, parent), name, x, y, w);
}

// Places a label and its box two to a line. row is a running number: even numbers go to the left
// half, odd ones to the right. Number 3 gives x = 178 and y = 36, with the box itself at x = 278.
QLineEdit* widthBox(QWidget* parent, const char* caption, const char* name, int row, double value)
{
    const int x = (row % 2) * 170 + 8;
    const int y = (row / 2) * 28 + 8;
    // The joined name is a temporary that lives until the end of this statement, so the pointer
    // from constData() is good for this call and must not be kept.
    place(new QLabel(QString::fromLatin1(caption), parent), (QByteArray(name) + "_label").constData(), x, y, 95);
    QLineEdit* box = edit(parent, name, x + 100, y, 50);
    box->setText(QString::number(value));
    return box;
}

}  // namespace patient_number_search_form

frmpatsearch::frmpatsearch(QWidget* parent) : QWidget(parent)
{
    using namespace patient_number_search_form;
    setObjectName(QStringLiteral("frmpatsearch"));
    setWindowTitle(QStringLiteral("Patient Search"));
    setFixedSize(520, 420);
    auto* heading = place(new QLabel(QStringLiteral("Patient Search"), this), "lblheading", 12, 8, 300, 26);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // All seven radio buttons have the window as their parent, and Qt would treat them as one
    // exclusive set. The two button groups let a search kind and a visit type be checked at the
    // same time.
    auto* kinds = new QButtonGroup(this);
    optName = option(QStringLiteral("Name"), "optName", this, 12, 44, 90);
    optNumber = option(QStringLiteral("OPD/IPD No."), "optNumber", this, 104, 44, 110);
    optBill = option(QStringLiteral("Bill  No."), "optBill", this, 216, 44, 90);
    optPatientId = option(QStringLiteral("Patient ID"), "optPatientId", this, 308, 44, 100);
    for (QRadioButton* b : {optName, optNumber, optBill, optPatientId})
        kinds->addButton(b);
    optName->setChecked(true);
    lblText = place(new QLabel(QStringLiteral("Initials (Or Name)"), this), "lblText", 12, 80, 120);
    Text4 = edit(this, "Text4", 136, 80, 250);
    Text4->setMaxLength(kSearchTextWidth);
    lblVisit = place(new QLabel(QStringLiteral("Type of Visit :"), this), "lblVisit", 12, 112, 120);
    auto* visits = new QButtonGroup(this);
    optIpd = option(QStringLiteral("IPD"), "optIpd", this, 136, 112, 60);
    optOpd = option(QStringLiteral("OPD"), "optOpd", this, 200, 112, 60);
    optAny = option(QStringLiteral("ANY"), "optAny", this, 264, 112, 60);
    for (QRadioButton* b : {optIpd, optOpd, optAny})
        visits->addButton(b);
    place(new QLabel(QStringLiteral("From  Date"), this), "kvdate1_label", 12, 146, 80);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 96, 146, 120);
    place(new QLabel(QStringLiteral("To "), this), "kvdate2_label", 232, 146, 30);
    kvdate2 = place(new QDateEdit(QDate::currentDate(), this), "kvdate2", 266, 146, 120);
    for (QDateEdit* d : {kvdate1, kvdate2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    cmdSearch = place(button(QStringLiteral("&Search"), "cmdSearch", this), "cmdSearch", 96, 186, 110, 30);
    cmdExit = place(button(QStringLiteral("E&xit"), "cmdExit", this), "cmdExit", 216, 186, 110, 30);
    place(new QLabel(QStringLiteral("Whats this :::: "), this), "Label11", 12, 226, 100);
    auto* about = place(new QLabel(QStringLiteral("This report gives the complete details of all the patients found "
                                                  "during the search with selected date,name,age,sex and any word of "
                                                  "the name "),
                                   this),
                        "Label10", 12, 246, 490, 40);
    about->setWordWrap(true);

    frameWidths = place(new QFrame(this), "frameWidths", 12, 290, 360, 122);
    frameWidths->setFrameShape(QFrame::Box);
    place(new QLabel(QStringLiteral("Adjust Widths"), frameWidths), "lblWidths", 240, 94, 110);
    // The starting widths come from the struct's own defaults, so they are changed in the header
    // and not here.
    const PatientSearchWidths defaults;
    tregno = widthBox(frameWidths, "Regn No.", "tregno", 0, defaults.regno);
    tbill = widthBox(frameWidths, "Billno", "tbill", 1, defaults.bill);
    tname = widthBox(frameWidths, "Patient Name", "tname", 2, defaults.name);
    tage = widthBox(frameWidths, "Age", "tage", 3, defaults.age);
    TSEX = widthBox(frameWidths, "Sex", "TSEX", 4, defaults.sex);
    troom = widthBox(frameWidths, "Room", "troom", 5, defaults.room);
    tadm = widthBox(frameWidths, "Admission Date", "tadm", 6, defaults.adm);
    tstatus = widthBox(frameWidths, "Status", "tstatus", 7, defaults.status);
    frameWidths->hide();

    // Runs once all widgets exist. Whatever it puts into the form, the two lines below make the
    // window open with an empty search text and ANY as the visit type.
    loadTagMemo(this);
    Text4->clear();
    optAny->setChecked(true);
    // Connected after the first choice of a kind, so the setup above neither clears the text nor
    // runs kindChosen(), and lblText opens with its longer caption.
    for (QRadioButton* b : {optName, optNumber, optBill, optPatientId})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A change of kind emits toggled twice, once for the button switched off and once for
            // the one switched on. Only the second counts, so the text is cleared once.
            if (on) {
                Text4->clear();
                kindChosen();
            }
        });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    tbill->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this);
}

frmpatsearch::~frmpatsearch() = default;

PatientSearchKind frmpatsearch::kind() const
{
    // The kind buttons exclude each other, so Name is what remains when none of the other three is
    // checked.
    if (optNumber->isChecked())
        return PatientSearchKind::Number;
    if (optBill->isChecked())
        return PatientSearchKind::Bill;
    if (optPatientId->isChecked())
        return PatientSearchKind::PatientId;
    return PatientSearchKind::Name;
}

PatientSearchWidths frmpatsearch::widths() const
{
    // The boxes are read whether the panel is shown or hidden. A box that reads as 0 drops its
    // column from the print.
    PatientSearchWidths w;
    w.regno = toNumber(tregno->text());
    w.bill = toNumber(tbill->text());
    w.name = toNumber(tname->text());
    w.age = toNumber(tage->text());
    w.sex = toNumber(TSEX->text());
    w.room = toNumber(troom->text());
    w.adm = toNumber(tadm->text());
    w.status = toNumber(tstatus->text());
    return w;
}

void frmpatsearch::kindChosen()
{
    switch (kind()) {
    case PatientSearchKind::Name:
        lblText->setText(QStringLiteral("Name"));
        break;
    case PatientSearchKind::Number:
        lblText->setText(QStringLiteral("Regn.No."));
        break;
    case PatientSearchKind::Bill:
        lblText->setText(QStringLiteral("Bill No."));
        break;
    case PatientSearchKind::PatientId:
        lblText->setText(QStringLiteral("Patient ID No."));
        break;
    }
    // The visit type applies to the name search alone, so its label and buttons disappear for the
    // other kinds. Their checked state is kept and is there again when Name is chosen.
    const bool byName = kind() == PatientSearchKind::Name;
    for (QWidget* w : std::initializer_list<QWidget*>{lblVisit, optIpd, optOpd, optAny})
        w->setVisible(byName);
}

void frmpatsearch::search()
{
    runHandler(this, QStringLiteral("frmpatsearch search"), [this] {
        PatientSearchRequest request;
        request.kind = kind();
        request.text = Text4->text();
        // Filled in for each kind, although only the name search looks at it.
        request.visitType = optIpd->isChecked() ? QStringLiteral("IPD")
                            : optOpd->isChecked() ? QStringLiteral("OPD")
                                                  : QStringLiteral("ANY");
        request.from = kvdate1->date();
        request.to = kvdate2->date();
        PatientSearchOutcome outcome;
        {
            // The inner block ends the life of the wait handle before the viewer opens. The
            // progress callback holds it by reference, which is enough because the callback is
            // used only while the search runs.
            const auto wait = dialogs().showWait(QStringLiteral("Working...."), {});
            outcome = runPatientSearch(request, [&wait](const QString& text) { wait->setText(text); });
        }
        // Needs the finished outcome, because metIpd is known only after the registrations have
        // been gone through.
        reportColumnList columns = patientSearchColumns(request.kind, outcome.metIpd, widths());
        Recordset rows = patientSearchRows();
        ReportRunOptions options;
        options.headings[0] = QStringLiteral("PATIENT SEARCH");
        showReportViewer(columns, rows, options, false);
    });
}

bool frmpatsearch::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the bill width box closes the panel. The typed widths stay in the hidden boxes and
    // still count in the next search.
    if (watched == tbill && event->type() == QEvent::FocusOut)
        frameWidths->hide();
    return QWidget::eventFilter(watched, event);
}

void frmpatsearch::keyPressEvent(QKeyEvent* event)
{
    // F5 reaches the window when the focused widget has not used it. On opening, the focus goes to
    // the first width box, so that typing can start at once.
    if (event->key() == Qt::Key_F5) {
        frameWidths->setVisible(!frameWidths->isVisible());
        if (frameWidths->isVisible())
            tregno->setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmpatsearch::closeEvent(QCloseEvent* event)
{
    // Counterpart of loadTagMemo in the constructor; it runs while the widgets still hold their
    // values.
    saveTagMemo(this);
    QWidget::closeEvent(event);
}

void registerPatientNumberSearchForm()
{
    // The factory ignores the opening arguments, and the empty second member means that no result
    // is read back from this form.
    registerForm(QStringLiteral("frmpatsearch"), {[](const QVariantMap&) -> QWidget* { return new frmpatsearch; }, {}});
}

}  // namespace vitalora
