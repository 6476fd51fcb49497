// A patient's road through the hospital on a new database, as the counters walk it: an OPD bill
// made with the name typed at the top only, the admission of that patient from her record, a
// transfer just past midnight, the discharge and the bill print. Her name and sex stay as typed in
// the PATIENT row all the way, and the rooms are charged night by night.

#include "../billing/scripted_form_opener.h"
#include "ipd_test_data.h"
#include "printed_text.h"

#include "data/conversions.h"
#include "data/main_procedures.h"
#include "ipd/admission/admission.h"
#include "ipd/bill/ipd_bill_load.h"
#include "ipd/bill/ipd_bill_rooms.h"
#include "ipd/bill/ipd_bill_save.h"
#include "ipd/bill/room_charges.h"
#include "ipd/print/ipd_bill_print.h"
#include "opd/opd_billing.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace vitalora::test {
namespace {

class ClerkWalkTest : public IpdTest {
protected:
    QString patient(const QString& code, const char* column) const
    {
        return lookupField(QStringLiteral("code"), code, QStringLiteral("PATIENT"), QString::fromLatin1(column)).trimmed();
    }
    QString outFile() const { return QDir(home()).filePath(QStringLiteral("walk-bill.txt")); }
};

TEST_F(ClerkWalkTest, RegisterBillAdmitTransferDischargeAndPrintKeepThePatientAsTyped)
{
    for (const auto& [series, value] : {std::pair{"RCP", "R000001"}, {"OBL", "OB0000"}, {"OPD", "OP00001"},
                                        {"GEN", "G000000"}, {"TRI", "TR00000000"}, {"BIL", "B000001"}})
        executeQuery(SqlFragment(QStringLiteral("insert into COUNTER (NAME, VALUE) values (?, ?)"),
                                 {QString::fromLatin1(series), QString::fromLatin1(value)}));
    executeQuery(SqlFragment(QStringLiteral("update ROOMMAST set rtype = 'PVT' where code = 'R102'")));
    executeQuery(SqlFragment(QStringLiteral("insert into RTYPE (code, name) values ('PVT', 'Private')")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 800 where code = 'R101'")));
    executeQuery(SqlFragment(QStringLiteral("update SERVICE set rate = 2000 where code = 'R102'")));

    // OPD, "General": the name typed at the top, the sex and age in the details.
    OpdBill opd;
    opd.settings = loadOpdBillSettings();
    opd.patientKind = QStringLiteral("G");
    opd.tpcodeEnabled = false;
    opd.tdate = QDateTime(QDate(2026, 12, 15), QTime(8, 0));
    opd.tpatname = QStringLiteral("Sita Devi");
    opd.TSEX = QStringLiteral("F");
    opd.tage = QStringLiteral("30");
    OpdRow line;
    line.cells[opd_col::Service] = QStringLiteral("NUR");
    line.cells[opd_col::Name] = QStringLiteral("Nursing");
    line.rate = Amount::fromPaise(15000);
    line.cells[opd_col::Qty] = QStringLiteral("1");
    opd.rows = {line, OpdRow()};
    updtamt(opd);
    OtherHospitalLink link;
    ASSERT_TRUE(savebill(opd, link).saved);
    const QString code = opd.tpcode.trimmed();
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(patient(code, "name"), u"Sita Devi");
    EXPECT_EQ(patient(code, "sex"), u"F");

    // Admission of the patient on file: every field from her record.
    IpdAdmission a = newAdmission(QString());
    a.tpcode = code;
    a.existingPatient = true;
    ASSERT_TRUE(loadPatientFields(a, code, false));
    EXPECT_EQ(a.tpatname.trimmed(), u"Sita Devi");
    EXPECT_EQ(a.Cbosex, u"F");
    EXPECT_TRUE(a.pre.trimmed().isEmpty()) << "no prefix was typed, none is made up";
    a.tadmtime = QDateTime(QDate(2026, 12, 15), QTime(8, 25));
    ASSERT_TRUE(saveipd(a).saved);
    EXPECT_EQ(patient(code, "sex"), u"F");
    EXPECT_EQ(patient(code, "name"), u"Sita Devi");

    // The ward desk: a transfer just past midnight, the discharge a night later, the clock at the
    // discharge.
    fixServerDate(QDateTime(QDate(2026, 12, 18), QTime(0, 30)));
    IpdBill bill;
    bill.Text1 = a.tpatno.trimmed();
    ASSERT_EQ(openIpdBill(bill, QStringLiteral("DESK1")).outcome, OpenOutcome::Opened);
    // The checkout type was never set: counted as 97, nights, said so once and stored.
    ui().expectMessage(QStringLiteral("Making Checkout Type to 97, i.e Per Night Day increases"));
    transferRoom(bill, QStringLiteral("R102"), QDateTime(QDate(2026, 12, 17), QTime(0, 27)), false);
    bill.tdisch = true;
    bill.tdisdttime = QDateTime(QDate(2026, 12, 18), QTime(0, 30));
    updatedischargeroom(bill, true, false);
    ASSERT_EQ(lastStayRow(bill), 1);
    EXPECT_EQ(bill.rooms.cell(0, room_col::Days).trimmed(), u"2") << "GW: the nights of the 15th and the 16th";
    EXPECT_EQ(bill.rooms.cell(1, room_col::Days).trimmed(), u"1") << "R102: the night of the 17th";
    const IpdBillSave saved = billsave(bill, QStringLiteral("DESK1"));
    ASSERT_TRUE(saved.saved) << saved.refusal.message.toStdString();

    // The bill prints the nights as charged: GW 2 x 800, R102 1 x 2,000 and the ward's oxygen point.
    const MainProcedures procedures = mainProcedures();
    const auto restore = qScopeGuard([&procedures] { mainProcedures() = procedures; });
    registerIpdBillPrinting();
    setting(QStringLiteral("sybilltyp"), QStringLiteral("1"));
    setting(QStringLiteral("sychkoutty"), QStringLiteral("97"));
    ScriptedFormOpener::install().expect(QStringLiteral("fileName"), {{QStringLiteral("filname"), outFile()}});
    QStringList none;
    bool daily = false;
    PrintIpdBill(bill.Text1, false, false, false, nullptr, QVariant(), daily, QDateTime(), true, none);
    QFile printed(outFile());
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(printed.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Net Payable :         3,760.00"))) << text.toStdString();

    EXPECT_EQ(patient(code, "name"), u"Sita Devi");
    EXPECT_EQ(patient(code, "sex"), u"F");
}

} // namespace
} // namespace vitalora::test
