/*
 * Works out and checks the header values of an IpdBill, asking the database anew at each call. The
 * two panel functions read the same PANEL columns but differ in effect: panelChanged writes into
 * the bill and recalculates its totals, while readPanelTaxSettings leaves the bill alone and fills
 * the caller's arguments. The refusal functions return an empty Refusal when nothing stands in the
 * way, otherwise the first obstacle found.
 */
#include "ipd/bill/ipd_bill_header.h"

#include "billing/service_rules.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/text_utils.h"

namespace vitalora {

namespace {

// The first row of the grid whose code needs a consultant its consultant cell lacks; -1 when none.
int rowWithoutConsultant(const BillGrid& grid, int codeColumn, int consultantColumn)
{
    // The codes of the whole grid are gathered first, so that one ConsultantRules object answers
    // for every row.
    QStringList codes;
    for (int r = 0; r < grid.rowCount(); ++r)
        codes.append(grid.cell(r, codeColumn));
    const ConsultantRules rules(codes);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QString code = grid.cell(r, codeColumn);
        if (blank(code))
            continue;
        // The flag is compared trimmed and in capitals, so "y " counts as Y. The row returned is
        // zero-based, which is why callers test for >= 0 and row 0 is a valid hit.
        if (rules.flag(code, 0).trimmed().toUpper() == u"Y" && blank(grid.cell(r, consultantColumn)))
            return r;
    }
    return -1;
}

} // namespace

QString paddedRegistration(const QString& typed)
{
    return padLeft(typed, 10);
}

bool registrationExists(const QString& patno)
{
    // Counts rows by the trimmed number only; no bill type or discharge state narrows the search.
    return countRows(QStringLiteral("*"), QStringLiteral("BILLS"),
                     SqlFragment(QStringLiteral("patno = ?"), {patno.trimmed()})) > 0;
}

bool mayEditDischarged()
{
    return moneyActFree(MoneyAct::EditDischargedBill);
}

void panelChanged(IpdBill& bill)
{
    // Reset before the lookup, so that a blank or unknown panel leaves no tax of the previous
    // panel behind. This also drops a confirmed tax amount, which readPanelTaxSettings would
    // otherwise take as settled.
    bill.billTaxableAmount = {};
    bill.billServiceTaxAmount = {};
    bill.billTaxCategory.clear();
    bill.billTaxablePercent = 0;
    if (!blank(bill.tpanel)) {
        Recordset panel = openRecordset(
            SqlFragment(QStringLiteral("select Reqservicetax, taxCategory, Applicable from PANEL where code = ?"),
                        {bill.tpanel.trimmed()}));
        if (!panel.eof()) {
            bill.billTaxCategory = nullToText(panel.value(1));
            // A panel that does not require service tax keeps its category on the bill, but at 0
            // percent.
            if (toNumber(panel.value(0)) > 0 && !blank(bill.billTaxCategory)) {
                bill.billTaxablePercent =
                    toNumber(lookupField(QStringLiteral("code"), bill.billTaxCategory.trimmed(),
                                         QStringLiteral("Vela_taxcategory"), QStringLiteral("taxp")));
                // Applicable 2 takes the tax off again. With Reqservicetax 1 and a taxp of 18, the
                // percentage is set to 18 and then returned to 0 with the category emptied; with
                // Applicable 1 the 18 stays.
                if (toNumber(panel.value(2)) == 2) {
                    bill.billTaxCategory.clear();
                    bill.billTaxablePercent = 0;
                }
            }
        }
    }
    // Runs for every panel, found or not, because the reset above may already have changed what is
    // payable.
    updtnetpayable(bill);
    updtbalancecaption(bill);
}

bool readPanelTaxSettings(const IpdBill& bill, double& percent, QString& category)
{
    // A confirmed amount ends the matter: percent and category keep whatever the caller put in
    // them.
    if (!bill.billServiceTaxAmount.isZero())
        return true;
    Recordset panel = openRecordset(
        SqlFragment(QStringLiteral("select Reqservicetax, Taxcategory, Applicable from PANEL where code = ?"),
                    {bill.tpanel.trimmed()}));
    if (!panel.eof()) {
        category = nullToText(panel.value(1));
        if (toNumber(panel.value(0)) > 0 && !blank(category)) {
            Recordset tax = openRecordset(
                SqlFragment(QStringLiteral("select taxp from Vela_taxcategory where code = ?"), {category.trimmed()}));
            if (!tax.eof())
                percent = toNumber(tax.value(0));
        }
        if (toNumber(panel.value(2)) != 2)
            return true;
    }
    // Reached when the panel has no row or its Applicable is 2; values read above are wiped so the
    // caller gets none of them.
    category.clear();
    percent = 0;
    return false;
}

Refusal billNumberRefusal(const QString& billno, const QString& patno)
{
    if (blank(billno))
        return {};
    // The registration's own rows are left out, so saving a bill again under its own number is not
    // refused. A blank number was let through above and is never compared.
    const double others = countRows(
        QStringLiteral("*"), QStringLiteral("bills"),
        SqlFragment(QStringLiteral("billno = ? and patno <> ?"), {quoteToTick(billno).trimmed(), patno.trimmed()}));
    if (others > 0)
        return {QStringLiteral("This Bill no already exists"), MsgIcon::Exclamation, QStringLiteral("tbillno")};
    return {};
}

Refusal confirmRefusal(const IpdBill& bill)
{
    Recordset marks = openRecordset(SqlFragment(QStringLiteral("select * from mandatoryIPDflds")));
    // Without a row in mandatoryIPDflds the four marked fields are not checked, but the patient
    // code and consultant checks below still run. A field is mandatory when its column holds a
    // number above 0.
    if (!marks.eof()) {
        const auto marked = [&](const char* column) { return toNumber(marks.value(QString::fromLatin1(column))) > 0; };
        if (marked("PNAME") && blank(bill.tpname))
            return {QStringLiteral("Patient Name is Required field")};
        if (marked("panel") && blank(bill.tpanel))
            return {QStringLiteral("Panel is Required field")};
        if (marked("panelid") && blank(bill.tpanelid))
            return {QStringLiteral("PanelID is Required field")};
        if (marked("deptund") && blank(bill.tdept))
            return {QStringLiteral("Deparment is Required field")};
    }
    if (bill.tpcode.isEmpty())
        return {QStringLiteral("Unable to save the record\r\nPatient Code filed can't be empty"), MsgIcon::Critical,
                QStringLiteral("tpcode")};
    const int service = rowWithoutConsultant(bill.services, service_col::Service, service_col::ConsCode);
    if (service >= 0)
        return {QStringLiteral("The Service ") + bill.services.cell(service, service_col::Name).trimmed() +
                    QStringLiteral(" Requires a Consultant, First Enter Consultant Code"),
                MsgIcon::Information, QStringLiteral("MSHFlexGrid1")};
    // For a stay the room number itself is the code looked up in the consultant rules. Rooms are
    // looked at only once every service row has passed.
    const int room = rowWithoutConsultant(bill.rooms, room_col::RoomNo, room_col::Consultant);
    if (room >= 0)
        return {QStringLiteral("The ROOM NO ") + bill.rooms.cell(room, room_col::RoomNo).trimmed() +
                    QStringLiteral(" Requires a Consultant, First Enter Consultant Code"),
                MsgIcon::Information, QStringLiteral("MSHFlexGridRoom")};
    return {};
}

} // namespace vitalora
