/*
 * Fills two report templates with a patient's data and shows or prints them: a cover page
 * (frmregistration) and an admission form (frmcrconsentform). Each form loads a report, gives the
 * first section of its RH area an onFormat handler that rewrites the text objects through
 * expandSectionTemplates, runs that handler once itself and then hands the report to the viewer.
 * The viewer is given a plain pointer, so both forms detach it before the report goes away.
 */
#include "ipd/admission/patient_document_forms.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "printing/expression_functions.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "printing/report_printer.h"
#include "printing/report_viewer.h"
#include "printing/template_expansion.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora {

// Expands the templates in place: the result overwrites the template, so a later pass finds plain
// text and leaves it alone unless it too starts with a brace. A loaded report is thus filled with
// one patient's data.
void expandSectionTemplates(Section& section, const Recordset* data, DYNFUNC& library)
{
    // The objects not yet reached when one fails keep their text; what failed is logged.
    runLogged(nullptr, QStringLiteral("expanding the document's fields"), [&] {
        // Report objects are numbered from 1, so the loop includes count itself.
        const int count = section.objectCount();
        for (int i = 1; i <= count; ++i) {
            ReportObject& object = section.ReportObjects(i);
            if (object.kind() != ObjectKind::Text)
                continue; // no text to read or set
            const QString text = object.text();
            // Only a text that begins with a brace counts as a template: "{Name}" is expanded,
            // "Name: {Name}" is left as it stands.
            if (text.startsWith(u'{'))
                object.SetText(expandTemplate(text, data, library));
        }
    });
}

namespace {

// Turns a code into the trimmed Name from the given master table; used here for consultants, room
// types and panels.
QString nameOf(const QString& code, const char* table)
{
    return lookupByCode(code, QString::fromLatin1(table), nullptr, nullptr, QStringLiteral("Name")).trimmed();
}

// Up to 15 significant digits without trailing zeros: 45 gives "45" and 2.5 gives "2.5".
QString shortNumber(double value) { return QString::number(value, 'g', 15); }

} // namespace

// Collects the values that the admission form's templates can use by name. A missing bill, patient
// or room row raises no error of its own here; the values that depend on it keep their defaults.
QList<QPair<QString, QString>> admissionFormVariables(const QString& patno)
{
    QString reffby, consinch, pcode, panel;
    {
        Recordset bill = openRecordset(
            SqlFragment(QStringLiteral("select PANEL, Consinch, cons, Pcode from bills where patno = ?"), {patno}));
        if (!bill.eof()) {
            // REFFBY carries the name of the consultant in the bill's cons, and consinch the one
            // in Consinch.
            reffby = nameOf(nullToText(bill.value(QStringLiteral("cons"))), "consmast");
            consinch = nameOf(nullToText(bill.value(QStringLiteral("Consinch"))), "consmast");
            // The patient's code links the bill to the patient row read next for the age.
            pcode = nullToText(bill.value(QStringLiteral("Pcode")));
            panel = nullToText(bill.value(QStringLiteral("PANEL")));
        }
    }
    QString age;
    {
        Recordset patient =
            openRecordset(SqlFragment(QStringLiteral("select Age, Mons, Days from patient where code = ?"), {pcode}));
        if (!patient.eof()) {
            const double years = toNumber(patient.value(QStringLiteral("Age")));
            const double months = toNumber(patient.value(QStringLiteral("Mons")));
            const double days = toNumber(patient.value(QStringLiteral("Days")));
            // Parts that are zero are left out: 2 years, 0 months and 5 days give "2Yr 5Dys".
            if (years > 0)
                age = shortNumber(years) + QStringLiteral("Yr");
            if (months > 0)
                age += u' ' + shortNumber(months) + QStringLiteral("Mon");
            if (days > 0)
                age += u' ' + shortNumber(days) + QStringLiteral("Dys");
        }
    }
    // The room's code is the ICODE of the Billtr row that has this patno and also meets the extra
    // condition.
    const QString room = lookupField(QStringLiteral("patno"), patno, QStringLiteral("Billtr"), QStringLiteral("ICODE"),
                                     {}, {}, nullptr, {}, {},
                                     SqlFragment(QStringLiteral(" icode=power and adate='N' and Sno='1' ")));
    // RoomNo starts as the room's code and is replaced by the name when ROOMMAST has that room;
    // otherwise the code is printed and the type stays empty.
    QString roomNo = room, roomType;
    {
        Recordset rm =
            openRecordset(SqlFragment(QStringLiteral("select NAME, RTYPE from ROOMMAST where CODE = ?"), {room}));
        if (!rm.eof()) {
            roomNo = nullToText(rm.value(QStringLiteral("NAME")));
            roomType = nameOf(nullToText(rm.value(QStringLiteral("RTYPE"))), "RTYPE");
        }
    }
    return {{QStringLiteral("REFFBY"), reffby},  {QStringLiteral("consinch"), consinch},
            {QStringLiteral("age"), age},        {QStringLiteral("RoomNo"), roomNo},
            {QStringLiteral("ROOMTYP"), roomType}, {QStringLiteral("PANEL"), nameOf(panel, "PANEL")}};
}

// ---- cover page ----

frmregistration::frmregistration(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmregistration"));
    setWindowTitle(QStringLiteral("Form2"));
    resize(820, 640);
    auto* outer = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    auto* top = new QHBoxLayout(frame);
    top->addWidget(new QLabel(QStringLiteral("PATIENT NO."), frame));
    top->addWidget(Text1 = named(new QLineEdit(frame), "Text1"));
    top->addWidget(cmdpreview = button(QStringLiteral("Pre&view"), "cmdpreview", frame));
    top->addWidget(cmdExit = button(QStringLiteral("E&xit"), "cmdExit", frame));
    outer->addWidget(frame);
    outer->addWidget(CRViewer1 = named(new ReportViewer(this), "CRViewer1"));

    // Loaded once per window from the program folder; every preview works on this one copy.
    report_ = loadReportFile(QDir(programFolder()).filePath(QStringLiteral("COVERP.RPT")));
    // Reads rows_ at the moment of formatting, so preview has to fill it first. With no open
    // recordset the templates are expanded without data.
    report_->Areas(QStringLiteral("RH")).Sections(1).onFormat = [this](Section& section) {
        DYNFUNC library;
        // Puts the cursor on the first record for each pass, wherever it was left. The bof test
        // avoids moving within an empty result.
        if (rows_.isOpen() && !rows_.bof())
            rows_.moveFirst();
        expandSectionTemplates(section, rows_.isOpen() ? &rows_ : nullptr, library);
    };

    connect(cmdpreview, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmregistration preview"), [this] { preview(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        // Keeps the focus change caused by closing from starting the patient number check.
        checking_ = true;
        closeFormWindow(this);
    });
    Text1->installEventFilter(this);
    installFormKeys(this);
}

frmregistration::~frmregistration() { releaseReport(); }

// Goes from user to used: first the viewer lets go of the report, then the report and its handler
// go, and last the rows that handler reads. It runs on closing and again in the destructor, so it
// has to work when everything is already released.
void frmregistration::releaseReport()
{
    CRViewer1->ReportSource(nullptr);
    report_.reset();
    rows_.close();
}

void frmregistration::preview()
{
    // An inner join, so a bill without its patient or without a CONSMAST row for CONSINCH yields
    // no record. The rows must be in place before the handler is called below.
    rows_ = openRecordset(SqlFragment(
        QStringLiteral("select * from PATIENT, BILLS, CONSMAST where BILLS.PATNO = ? and PATIENT.CODE = BILLS.PCODE "
                       "and CONSMAST.CODE = BILLS.CONSINCH"),
        {Text1->text()}));
    Section& header = report_->Areas(QStringLiteral("RH")).Sections(1);
    header.onFormat(header); // the texts the viewer lays out
    CRViewer1->ReportSource(report_.get());
    CRViewer1->ViewReport();
    // One preview per window: the templates in report_ have now been overwritten with this
    // patient's texts, so another number would have nothing left to expand.
    cmdpreview->setEnabled(false);
}

void frmregistration::closeEvent(QCloseEvent* event)
{
    releaseReport();
    QWidget::closeEvent(event);
}

// When the focus leaves the patient number, the text is replaced by whatever validateMasterCode
// returns for it from BILLS. checking_ is set meanwhile so that focus changes during the
// validation do not start it again.
bool frmregistration::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), cmdExit)) {
        checking_ = true;
        runHandler(this, QStringLiteral("frmregistration Text1"), [this] {
            Text1->setText(validateMasterCode(this, Text1->text(), QStringLiteral("PATNO"), QStringLiteral("BILLS"),
                                              QStringLiteral("select * from BILLS "), QStringLiteral("PATNO"),
                                              QStringLiteral("PATNO`NAME"), {},
                                              QStringLiteral("Choose PATIENT NO...")));
        });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- admission form ----

frmcrconsentform::frmcrconsentform(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmcrconsentform"));
    setWindowTitle(QStringLiteral("Admission Form"));
    resize(820, 640);
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Command1 = button(QStringLiteral("&Print"), "Command1", this));
    top->addWidget(Command2 = button(QStringLiteral("E&xit"), "Command2", this));
    top->addStretch();
    outer->addLayout(top);
    outer->addWidget(CRViewer1 = named(new ReportViewer(this), "CRViewer1"));
    CRViewer1->hidePrintAndExit();   // the form's own Print and Exit stand for the viewer's
    connect(Command1, &QPushButton::clicked, this,
            [this] { runHandler(this, QStringLiteral("frmcrconsentform Print"), [this] { print(); }); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

// The viewer is a child widget, which QWidget's destructor deletes after this class's members are
// gone. Without this line it would still point at a destroyed report by then.
frmcrconsentform::~frmcrconsentform()
{
    CRViewer1->ReportSource(nullptr);
}

// Needs location, patno and prev to be set beforehand, as the registered factory does; it loads
// the report, fills it and then shows or prints it.
void frmcrconsentform::load()
{
    // Detached first, because the assignment below destroys a report loaded earlier.
    CRViewer1->ReportSource(nullptr);
    report_ = loadReportFile(location);
    report_->Areas(QStringLiteral("RH")).Sections(1).onFormat = [this](Section& section) {
        DYNFUNC library;
        // A failure ends the pass, the texts as they were; what failed is logged.
        if (!runLogged(this, QStringLiteral("reading the admission form's fields"), [&] {
                // The named values have to be in the library before the templates that refer to
                // them are expanded.
                for (const auto& [name, value] : admissionFormVariables(patno))
                    library.addvarcoll(name, value);
            }))
            return;
        expandSectionTemplates(section, rs, library);
    };
    Section& header = report_->Areas(QStringLiteral("RH")).Sections(1);
    header.onFormat(header); // the texts the viewer lays out
    CRViewer1->ReportSource(report_.get());
    // With prev set the document is shown and waits for the Print button; without it the document
    // goes straight to print().
    if (prev)
        CRViewer1->ViewReport();
    else
        print();
}

void frmcrconsentform::print()
{
    // There is no report before load() and none after closeEvent, and print() then does nothing.
    if (report_)
        PrintOut(*report_, false);
}

void frmcrconsentform::closeEvent(QCloseEvent* event)
{
    // The viewer lets go before the report is destroyed, in the same order as in load().
    CRViewer1->ReportSource(nullptr);
    report_.reset();
    QWidget::closeEvent(event);
}

void registerPatientDocumentForms()
{
    registerForm(QStringLiteral("frmregistration"),
                 {[](const QVariantMap&) -> QWidget* { return new frmregistration; }, {}});
    registerForm(QStringLiteral("frmcrconsentform"), {[](const QVariantMap& args) -> QWidget* {
                                                          auto* form = new frmcrconsentform;
                                                          form->location = args.value(QStringLiteral("location")).toString();
                                                          // Defaults to true, so a caller that does not pass
                                                          // prev gets the document on screen rather than on
                                                          // paper.
                                                          form->prev = args.value(QStringLiteral("prev"), true).toBool();
                                                          form->patno = args.value(QStringLiteral("patno")).toString();
                                                          return form;
                                                      },
                                                      {},
                                                      loadOf(&frmcrconsentform::load)});
}

} // namespace vitalora
