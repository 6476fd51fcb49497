// The IPD window's boxes: what entering and leaving each one does (the checks, the look-ups and
// the totals that follow).

#include "ipd/bill/ipd_entry_form.h"

#include "billing/billing_pickers.h"
#include "billing/payment_documents.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/error_log.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/number_series.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_forms.h"
#include "ipd/bill/ipd_bill_grid_model.h"
#include "ipd/bill/ipd_bill_header.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ui/code_validation.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

namespace vitalora {

// Runs when a watched box gets the focus, called by eventFilter. It prepares the box: a patient to
// choose, a discharge date or a bill number.
void ipdfrm::enter(QObject* field)
{
    // A new registration without a patient goes straight to the patient master, which is handed
    // tpcode itself. The focus then moves on to the next box.
    if (field == tpcode && newRegistration && tpcode->text().trimmed().isEmpty() &&
        mainProcedures().has(QStringLiteral("openPatientMaster"))) {
        mainProcedures().call(QStringLiteral("openPatientMaster"), {true, QVariant::fromValue<QObject*>(tpcode)});
        focusNextChild();
    }
    if (field == tdisdttime)
        tdisdttime_GotFocus();
    if (field == tbillno && tbillno->text().trimmed().isEmpty()) {
        // A number is drawn from the counter as soon as the empty box is entered. The counter's
        // earlier value is kept in billCounterBefore so that closeEvent can give the number back
        // after a cancel.
        reservedBillNo = nextCounter(QStringLiteral("BIL"), billCounterBefore);
        tbillno->setText(reservedBillNo);
        selectDrawnNumber(tbillno);
    }
}

// Runs when a watched box loses the focus. eventFilter holds checking_ while it works, so the
// messages and pick lists opened here do not start another check.
void ipdfrm::leave(QObject* field)
{
    // The plain code boxes share this lookup: the table's key serves both to find the code and to
    // order the list, and the code that validateCode returns goes back into the box.
    const auto check = [](const char* table, const char* key, const QString& code, const char* list,
                          const char* caption = "Search form") {
        CodeLookup lookup;
        lookup.code = code;
        lookup.keyField = QString::fromLatin1(key);
        lookup.table = QString::fromLatin1(table);
        lookup.listQuery = SqlFragment(QString::fromLatin1(list));
        lookup.orderField = QString::fromLatin1(key);
        lookup.listCaption = QString::fromLatin1(caption);
        return validateCode(lookup);
    };
    if (field == Text1) {
        Text1_Validate();
    } else if (field == txtInsCompCode || field == Txtroomcat) {
        lookupLeft(field);
    } else if (field == tpackage) {
        tpackage_Validate();
    } else if (field == troomno) {
        troomno_Validate();
    } else if (field == tsurcharge) {
        tsurcharge_Validate();
    } else if (field == Twrelation) {
        Twrelation_LostFocus();
    } else if (field == tadmdttime) {
        // The package period starts at the admission unless the user changes it afterwards.
        tpackdatefrom->setDateTime(tadmdttime->dateTime());
    } else if (field == tpackdatefrom) {
        // The end is worked out from the start and the free days the bill holds for its package,
        // so a changed start moves it.
        tpackdateto->setDateTime(packageEndDate(tpackdatefrom->dateTime(), bill_.packageFreeDays));
    } else if (field == tdisdttime) {
        // The field belongs to a discharge being entered; a hidden field's leave changes nothing.
        if (tdisch->isChecked() && !dischargeBusy_)
            tdisdttime_LostFocus();
    } else if (field == tpcode) {
        CodeLookup lookup;
        lookup.code = tpcode->text();
        lookup.keyField = QStringLiteral("CODE");
        lookup.table = QStringLiteral("PATIENT");
        lookup.listQuery = SqlFragment(QStringLiteral("select * from PATIENT"));
        lookup.orderField = QStringLiteral("CODE");
        lookup.listCaption = QStringLiteral("Serch for Patient");
        // Unlike the other lookups, this one names a function for adding an entry, with the box
        // and the window it belongs to.
        lookup.addFunction = QStringLiteral("addnewPatient");
        lookup.returnControl = tpcode;
        lookup.callingForm = this;
        const QString code = validateCode(lookup);
        tpcode->setText(code);
        // With no code chosen the name box is left as it is.
        if (!code.isEmpty()) {
            Recordset rs = openRecordset(
                SqlFragment(QStringLiteral("select pre, name from PATIENT where code = ?"), {code.trimmed()}));
            if (!rs.eof())
                tpname->setText(nullToText(rs.value(0)).trimmed() + QLatin1Char(' ') +
                                nullToText(rs.value(1)).trimmed());
        }
        // An empty prefix leaves a space before the name in tpname, which the trimming here
        // removes from the title.
        setWindowTitle(QStringLiteral("IPD Entry for ") + tpname->text().trimmed());
    } else if (field == Text2) {
        // An empty source is allowed and skips the lookup; the same holds for the case type, the
        // patient status and the disease.
        if (!Text2->text().trimmed().isEmpty()) {
            Text2->setText(check("sourcemast", "code", Text2->text(), "select * from sourcemast"));
            sname->setText(lookupByCode(Text2->text(), QStringLiteral("sourcemast")).trimmed());
        }
    } else if (field == tdept) {
        // An empty department is normally accepted. With sycompcase at Y the lookup runs for an
        // empty box too.
        if (!tdept->text().trimmed().isEmpty() || upperY("sycompcase", "N"))
            tdept->setText(check("dmast", "code", tdept->text(), "Select code,name from dmast where main='Y'"));
    } else if (field == tcasetype) {
        if (!tcasetype->text().trimmed().isEmpty())
            tcasetype->setText(
                check("SURGERYTYP", "Code", tcasetype->text(), "select * from SURGERYTYP ", " Select Case Type "));
    } else if (field == tpatstatus) {
        if (!tpatstatus->text().trimmed().isEmpty())
            tpatstatus->setText(check("patstatus", "Code", tpatstatus->text(), "select * from patstatus"));
    } else if (field == Tdisease) {
        if (!Tdisease->text().trimmed().isEmpty())
            Tdisease->setText(check("DISEASE", "CODE", Tdisease->text(), "select * from DISEASE"));
    } else if (field == tpanel) {
        if (!tpanel->text().trimmed().isEmpty()) {
            CodeLookup lookup;
            lookup.code = tpanel->text();
            lookup.keyField = QStringLiteral("CODE");
            lookup.table = QStringLiteral("PANEL");
            // The condition applies to a typed code and the same text limits the list, so a panel
            // marked as not in use can be neither typed nor picked.
            lookup.condition = SqlFragment(QStringLiteral("(notinuse is null or notinuse =0)"));
            lookup.listQuery =
                SqlFragment(QStringLiteral("select * from PANEL where (notinuse is null or notinuse =0)"));
            lookup.orderField = QStringLiteral("CODE");
            tpanel->setText(validateCode(lookup));
        }
        // Runs for an emptied box as well, because removing the panel changes the bill just as
        // choosing one does. gather() first carries the new code into bill_.
        panelChanged(gather());
        showTotals();
    } else if (field == Tccode) {
        QString name;
        // pickConsultant returns the code and fills name, which starts empty here, so the name box
        // is written afresh each time.
        Tccode->setText(pickConsultant(Tccode->text(), name, true));
        tcname->setText(name);
    } else if (field == tconscharge) {
        QString name;
        tconscharge->setText(pickConsultant(tconscharge->text(), name, false));
        lblconsname->setText(name);
    } else if (field == tconsp) {
        // An empty percentage becomes a visible 0 before it is read as a number.
        if (tconsp->text().trimmed().isEmpty())
            tconsp->setText(QStringLiteral("0"));
        if (toNumber(tconsp->text()) > 100)
            msgBox(QStringLiteral("Concession cannot be greater than 100%"), MsgButtons::Ok, MsgIcon::Information);
        // The message above does not end the step; the rule's answer decides whether the totals
        // are shown again.
        if (concessionPercentLeft(gather()))
            showTotals();
    } else if (field == tconsa) {
        // The typed amount goes into bill_ through gather(), the rule works on it there, and
        // showTotals brings the result back.
        concessionAmountLeft(gather());
        showTotals();
    } else if (field == tbillno) {
        // The registration's own number goes along with the bill number, so the check can tell
        // this bill from another. A refusal is shown, and the typed text stays in the box.
        const Refusal refusal = billNumberRefusal(tbillno->text(), Text1->text());
        if (refusal.refused())
            showRefusal(refusal);
    }
}

} // namespace vitalora
