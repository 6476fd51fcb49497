/*
 * Builds the user-wise collection window and runs its report. The two text boxes are tidied as the
 * user leaves them; a print then takes the inputs into a ReportRequest through the ReportFormFrame
 * and runs the user collection procedure on it. Width defaults are set before the remembered
 * inputs are restored, so the restored ones have the last word.
 */
#include "reports/opd_report_forms_2.h"

#include "core/handler_guard.h"
#include "printing/print_frame.h"
#include "reports/opd_report_definitions_2.h"
#include "reports/report_form_frame.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

namespace opd_report_forms_2 {

// A width box of the "Adjust Widths" panel: its label above it.
QLineEdit* formWidthBox(QWidget* panel, const char* name, const char* label, int x, int y)
{
    (new QLabel(QString::fromLatin1(label), panel))->setGeometry(x, y, 80, 16);
    // The label takes the 16 above the box, so a row of these needs 16 more than the box's own
    // height. The box starts blank; defaults are up to the caller.
    auto* box = place(new QLineEdit(panel), name, x, y + 16, 60);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace opd_report_forms_2

// --- usercollrep ---

usercollrep::usercollrep(QWidget* parent) : QWidget(parent)
{
    using opd_report_forms_2::formWidthBox;
    setObjectName(QStringLiteral("usercollrep"));
    setWindowTitle(QStringLiteral("User Wise Collection Report"));
    resize(560, 330);
    caption("User Wise Collection Report", this, 16, 6, 300);
    // Kept in a local, unlike Frame2, because nothing outside the constructor shows, hides or
    // moves it.
    auto* params = place(new QGroupBox(QStringLiteral("Enter parameters"), this), "Frame1", 16, 34, 330, 150);
    caption("Date From", params, 10, 24, 90);
    tdatefrom = place(new QDateEdit(QDate::currentDate(), params), "tdatefrom", 110, 24, 120);
    caption("To", params, 10, 54, 90);
    tdateto = place(new QDateEdit(QDate::currentDate(), params), "tdateto", 110, 54, 120);
    for (QDateEdit* d : {tdatefrom, tdateto}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    caption("User Name", params, 10, 84, 90);
    tuser = place(new QLineEdit(params), "tuser", 110, 84, 160);
    caption("Require Details", params, 10, 114, 100);
    tdet = place(new QLineEdit(params), "tdet", 110, 114, 40);

    Frame2 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame2", 360, 34, 180, 150);
    tdat = formWidthBox(Frame2, "tdat", "Date", 8, 18);
    trno = formWidthBox(Frame2, "trno", "Regn. No.", 90, 18);
    tamt = formWidthBox(Frame2, "tamt", "Amount", 8, 62);
    ttyp = formWidthBox(Frame2, "ttyp", "Type", 90, 62);
    caption("F5 : Hide", Frame2, 8, 110, 100);
    Frame2->hide();
    caption("F5 To Adjust Report Columns Width", this, 16, 194, 260);
    PrintFrame1 = named(new ZevPrintFrame(this), "PrintFrame1");
    PrintFrame1->setGeometry(16, 230, 520, 40);

    connect(tuser, &QLineEdit::editingFinished, this, [this] { checkUser(); });
    connect(tdet, &QLineEdit::editingFinished, this, [this] { checkDetails(); });

    // Defaults for three of the four columns; ttyp is left blank. Placed after restoreInputs,
    // these lines would overwrite the user's remembered widths at every opening.
    trno->setText(QStringLiteral("10"));
    tdat->setText(QStringLiteral("12"));
    tamt->setText(QStringLiteral("12"));
    frame = new ReportFormFrame(this, PrintFrame1, Frame2);
    frame->report = [this](int kind) { showusercollrep(kind); };
    frame->restoreInputs(true);
}

// A blank box stays blank, which leaves the report open to more than one user. Otherwise the name
// is checked against userrole and the validated one written back.
void usercollrep::checkUser()
{
    if (tuser->text().trimmed().isEmpty())
        return;
    runHandler(this, QStringLiteral("usercollrep tuser"), [this] {
        tuser->setText(validateMasterCode(this, tuser->text().trimmed(), QStringLiteral("username"),
                                          QStringLiteral("userrole"), QStringLiteral("select username,role from userrole"),
                                          QStringLiteral("role"), QStringLiteral("role")));
    });
}

// Turns whatever was typed into Y or N: " y " becomes "Y", while a blank or any other text becomes
// "N", the short form with totals.
void usercollrep::checkDetails()
{
    tdet->setText(tdet->text().trimmed().toUpper() == u"Y" ? QStringLiteral("Y") : QStringLiteral("N"));
}

// An empty list gives kind 0; kinds after the first are not used.
void usercollrep::printreport(const QList<qint16>& kinds)
{
    showusercollrep(kinds.value(0));
}

// The procedure gets its inputs through the request alone, as the lambda captures nothing of the
// window.
void usercollrep::showusercollrep(int kind)
{
    ReportRequest r = frame->request(kind);
    r.proc = QStringLiteral("showusercollrep");
    frame->run(std::move(r), [](ReportProgress) { return userCollectionFormReport(); });
}

// Registers the report definitions along with the window, so a caller needs this one call for
// both.
void registerOpdReportForms2()
{
    registerOpdReportDefinitions2();
    registerForm(QStringLiteral("usercollrep"), {[](const QVariantMap&) -> QWidget* { return new usercollrep; }, {}});
}

}  // namespace vitalora
