/*
 * Builds two report parameter windows in code and turns what is typed into them into report
 * requests. Each window owns a ReportFormFrame, which collects the inputs, restores earlier ones
 * and runs the definition it is handed. The admission form passes its inputs on unchanged, while
 * the stay form adds the dates under other names and a copy of its diet rates. The stay form also
 * needs its load step after construction, because its rate boxes are made from the room types on
 * file.
 */
#include "reports/admission_report_forms.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/ui_ports.h"
#include "printing/print_frame.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reportkit/report_form_widgets.h"
#include "reports/deposit_reports.h"
#include "reports/patient_stay_summary.h"
#include "ui/form_memory.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace vitalora {

// --- frmadmrep ---

frmadmrep::frmadmrep(const QString& consid, QWidget* parent) : QWidget(parent), CONSID(consid)
{
    setObjectName(QStringLiteral("frmadmrep"));
    setWindowTitle(QStringLiteral("Admitted Patient Report"));
    resize(px(7800), 420);
    caption("Admitted Patient Report", this, 16, 8, 300);
    caption("From Date", this, 16, 40, 110);
    // The text given to each box is its control name, and the request carries the input under that
    // name. Renaming a box therefore breaks the definitions that ask for it.
    fdate = reportDateBox(this, "fdate", 130, 40);
    caption("To Date", this, 280, 40, 60);
    tdate = reportDateBox(this, "tdate", 340, 40);
    caption("As On Date", this, 16, 72, 110);
    provdate = reportDateBox(this, "provdate", 130, 72);
    lblconfrom = caption("Consultant From", this, 16, 104, 110);
    confrom = edit(this, "confrom", 130, 104, 130);
    lblconto = caption("Consultant To", this, 280, 104, 100);
    conto = edit(this, "conto", 380, 104, 130);
    caption("Whats this :::: ", this, 16, 140, 100);
    auto* help = new QLabel(QStringLiteral("This report gives the details of admitted patient datewise or consutant "
                                           "wise (it shows net payable,paid,bill amopunt for the patient)"),
                            this);
    help->setWordWrap(true);
    help->setGeometry(116, 140, 400, 48);
    caption("F5: Adjust Widths", this, 16, 196, 140);
    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 16, 224, 480, 100);
    // The table passes the addresses of the four member pointers, which hold no value before this
    // call.
    reportWidthBoxes(Frame1,
                     {{&tpatname, "tpatname", "Patient Name", "20"},
                      {&tconsname, "tconsname", "Consultant  Name", "10"},
                      {&tamt, "tamt", "Amount", "13"},
                      {&troom, "troom", "Room No.", ""}},
                     4, 110, 40);
    Frame1->hide();
    prevcomm = button(QStringLiteral("Pre&view"), "prevcomm", this);
    prncomm = button(QStringLiteral("&Print"), "prncomm", this);
    exitcomm = button(QStringLiteral("E&xit"), "exitcomm", this);
    placeReportButtons({prevcomm, prncomm, exitcomm}, 370);

    // editingFinished comes on Return and when the box loses the focus. Setting the text from code
    // does not raise it, so a consultant fixed by the opener is not looked up here.
    for (QLineEdit* box : {confrom, conto})
        connect(box, &QLineEdit::editingFinished, this, [this, box] {
            checkReportCode(this, box, "code", "consmast", "select code,name from consmast ", "code", "code`name",
                            "Choose Consultant...");
        });
    connect(prevcomm, &QPushButton::clicked, this, [this] { admreport(true); });
    connect(prncomm, &QPushButton::clicked, this, [this] { admreport(false); });
    connect(exitcomm, &QPushButton::clicked, this, [this] {
        // Stored before the window closes, while its controls can still be read.
        saveTagMemo(this);
        closeFormWindow(this);
    });

    frame = new ReportFormFrame(this, nullptr, Frame1);
    frame->restoreInputs(false);
    // Only "E&xit" stores the inputs: Escape and the close box leave them as they were.
    frame->remember = false;
    // Runs after restoreInputs, so the opener's consultant replaces whatever was restored. Both
    // boxes get the same code, which makes the range that one consultant.
    if (!CONSID.trimmed().isEmpty()) {
        confrom->setText(CONSID);
        conto->setText(CONSID);
        for (QWidget* w : {static_cast<QWidget*>(confrom), static_cast<QWidget*>(conto),
                           static_cast<QWidget*>(lblconfrom), static_cast<QWidget*>(lblconto)})
            w->hide();
    }
}

// Both buttons print the same definition from the same inputs; they differ in the output kind
// alone.
void frmadmrep::admreport(bool prev)
{
    // The definition shows its own progress window.
    frame->run(frame->request(prev ? reportKind::Viewer : reportKind::TextPrint), [](ReportProgress progress) {
        return admittedPatientReport(AdmittedPatientLayout::AdmissionForm, std::move(progress));
    });
}

// --- frmdietreport ---

frmdietreport::frmdietreport(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmdietreport"));
    setWindowTitle(QStringLiteral("Patient Stay Summary"));
    resize(px(7600), 400);
    lblheading = place(new QLabel(QStringLiteral("Patient Stay & Diet Summary"), this), "lblheading", 16, 8, 300);
    caption("From Date", this, 16, 44, 80);
    Date1 = reportDateBox(this, "Date1", 100, 44);
    caption("To ", this, 250, 44, 30);
    Date2 = reportDateBox(this, "Date2", 280, 44);
    auto* help = new QLabel(QStringLiteral("Whats This:::: This Report gives the Patient Diet Report. The reoprt shows "
                                           "the diet charges against each patient as the no of days in particular "
                                           "type of room multiplied by the diest charges for that room type."),
                            this);
    help->setWordWrap(true);
    help->setGeometry(16, 84, 480, 64);
    Label5 = place(new QLabel(QStringLiteral("Press F5 to adjust room type wise diet charges "), this), "Label5", 16,
                   156, 400);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 340, 480, 40);

    Frame1 = place(new QGroupBox(QStringLiteral("Diet Charges "), this), "Frame1", px(2040), px(2080), px(5400), 200);
    rateArea = named(new QScrollArea(Frame1), "rateArea");
    rateArea->setGeometry(4, 18, px(5400) - 8, 178);
    rateArea->setWidget(new QWidget);
    // The height starts at 0 and addRateBoxes stretches it line by line. The scroll area does not
    // resize its widget, so this size decides how far it scrolls.
    rateArea->widget()->resize(px(5300), 0);
    Frame1->hide();

    frame = new ReportFormFrame(this, PrintFrame1, Frame1);
    // Runs started by the frame go through printpending too, so they get the missing rate boxes
    // and the current rates like any other run.
    frame->report = [this](int kind) { printpending(kind); };
    // The same 2040 and 2080 that place Frame1 above, here without the px conversion.
    frame->widthPanelAt = QPoint(2040, 2080);
}

void frmdietreport::load()
{
    // The boxes must exist before the inputs are restored; a box made afterwards would keep its 50
    // instead of the rate typed last time.
    addRateBoxes();
    frame->restoreInputs(false); // the rates typed last time, into their boxes
}

// Can be called again at any time: codes that have a box are skipped, so rates already typed stay,
// and new boxes continue after the last one.
void frmdietreport::addRateBoxes()
{
    QWidget* boxes = rateArea->widget();
    for (const QString& code : stayRoomTypes()) {
        if (rateCodes.contains(code))
            continue;
        // Two room types a line: label and box at 120 and 1320 twips, then at 3240 and 4200.
        const int n = int(rateCodes.size());
        // Whole-number division puts two codes on a line: n of 0 and 1 give 120 twips, 2 and 3
        // give 570. The odd n takes the right half.
        const int top = px(120 + (n / 2) * 450);
        const bool second = n % 2 == 1;
        auto* label = new QLabel(code, boxes);
        label->setObjectName(QStringLiteral("lbl1_%1").arg(n + 1));
        label->setGeometry(px(second ? 3240 : 120), top, px(1100), 22);
        auto* box = new QLineEdit(QStringLiteral("50"), boxes);
        box->setObjectName(QStringLiteral("TXT1_") + code.trimmed());
        // The validator limits what is typed, not what setText puts in, so a restored text goes in
        // unchecked.
        box->setValidator(new QDoubleValidator(0, 1e9, 2, box));
        box->setGeometry(px(second ? 4200 : 1320), top, px(900), 22);
        // A child added to a window that is already on screen stays hidden until it is shown,
        // which matters for boxes added at run time.
        label->show();
        box->show();
        // The three lists grow together and share one index: the rate of rateCodes[i] is read from
        // TXT1[i].
        rateCodes.append(code);
        lbl1.append(label);
        TXT1.append(box);
        boxes->resize(boxes->width(), top + 30);
    }
}

// The codes are compared trimmed and without regard to case, and the first match wins.
double frmdietreport::GETTAGVALUEOF(const QString& roomType) const
{
    for (qsizetype i = 0; i < rateCodes.size(); ++i)
        if (rateCodes[i].trimmed().compare(roomType.trimmed(), Qt::CaseInsensitive) == 0)
            return toNumber(TXT1[i]->text());
    return kDefaultDietRate;
}

// Only the first kind is used; an empty list gives kind 0.
void frmdietreport::printreport(const QList<qint16>& kinds)
{
    printpending(kinds.value(0));
}

void frmdietreport::printpending(int kind)
{
    // A room type added since the form opened gets its box before the report reads the rates.
    runHandler(this, QStringLiteral("frmdietreport printpending"), [this] { addRateBoxes(); });
    ReportRequest r = frame->request(kind);
    // The form's controls are called Date1 and Date2, so the dates are added under fdate and
    // tdate, the names reportPeriod reads.
    r.inputs.insert(QStringLiteral("fdate"), Date1->dateTime());
    r.inputs.insert(QStringLiteral("tdate"), Date2->dateTime());
    // A copy of the rates travels with the report, so the definition never touches the boxes. Keys
    // and lookups are both trimmed and in capitals: a box for "icu " answers for "ICU". A code
    // without a box gets kDefaultDietRate.
    QHash<QString, double> rates;
    for (qsizetype i = 0; i < rateCodes.size(); ++i)
        rates.insert(rateCodes[i].trimmed().toUpper(), toNumber(TXT1[i]->text()));
    frame->run(std::move(r), [rates](ReportProgress) {
        return patientStaySummaryReport([rates](const QString& roomType) {
            return rates.value(roomType.trimmed().toUpper(), kDefaultDietRate);
        });
    });
}

void registerAdmissionReportForms()
{
    // An opener that passes no CONSID gives an empty text here, and the form then shows its
    // consultant boxes.
    registerForm(QStringLiteral("frmadmrep"), {[](const QVariantMap& members) -> QWidget* {
                                                   return new frmadmrep(members.value(QStringLiteral("CONSID")).toString());
                                               },
                                               {}});
    registerForm(QStringLiteral("frmdietreport"),
                 {[](const QVariantMap&) -> QWidget* { return new frmdietreport; }, {}, loadOf(&frmdietreport::load)});
}

}  // namespace vitalora
