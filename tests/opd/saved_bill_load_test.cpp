// A saved OPD bill opened again: every line comes with its consultant's name (the code when the
// master has none) and its lab code, read with the lines, so that the statements do not grow with
// the lines.

#include "support/hospital_rows.h"
#include "support/test_database.h"

#include "data/connection.h"
#include "data/queries.h"
#include "opd/opd_billing.h"

namespace vitalora::test {
namespace {

class SavedBillLoadTest : public DbTest {
protected:
    // The registration's lines: alternately under a consultant of the master and one who is not in it,
    // every second service mapped to a lab code.
    static void billOf(const QString& patno, int lines)
    {
        registrationRow(patno, QStringLiteral("G"), stamp(2026, 3, 1)).write();
        for (int i = 1; i <= lines; ++i)
            billLineRow(patno, QString::number(i), QStringLiteral("SV%1").arg(i), 100 * i, stamp(2026, 3, 1, 10, i))
                .set("cons", i % 2 ? "DRA" : "DRZ")
                .set("PSNO", i)
                .set("rectno", QVariant(QStringLiteral("R") + patno))
                .write();
    }

    static int statementsOfLoading(const QString& patno, OpdBill& bill)
    {
        int count = 0;
        dbConnection().setStatementWatcher([&](const SqlFragment&) { ++count; });
        bill.patno = patno;
        EXPECT_TRUE(loadSavedBill(bill));
        dbConnection().setStatementWatcher({});
        return count;
    }
};

TEST_F(SavedBillLoadTest, LinesComeWithTheirNamesAndLabCodesInAFixedNumberOfStatements)
{
    TableRow(QStringLiteral("CONSMAST")).set("code", "DRA").set("name", "Dr Asha").write();
    for (int i = 2; i <= 6; i += 2)
        TableRow(QStringLiteral("MAPLAB")).set("ACODE", QVariant(QStringLiteral("SV%1").arg(i))).set("LCODE", "HB").write();
    billOf(QStringLiteral("G1"), 2);
    billOf(QStringLiteral("G2"), 6);

    OpdBill first, two, six;
    statementsOfLoading(QStringLiteral("G1"), first);   // the column lists a first select reads once
    const int few = statementsOfLoading(QStringLiteral("G1"), two);
    EXPECT_EQ(statementsOfLoading(QStringLiteral("G2"), six), few);
    ASSERT_EQ(six.rows.size(), 7);   // the lines and the empty row after them
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(six.rows[i].cells[opd_col::ConsultantName], i % 2 ? u"DRZ" : u"Dr Asha");
        EXPECT_EQ(six.rows[i].cells[opd_col::LabCode].trimmed(), i % 2 ? u"HB" : u"");
    }
}

// The names of the bill's codes come with its rows: a code the master lacks shows as itself, and a
// bill without its receipt shows the name of the mode the form starts with (cash).
TEST_F(SavedBillLoadTest, TheBillsCodesComeWithTheirNames)
{
    TableRow(QStringLiteral("CONSMAST")).set("code", "DRA").set("name", "Dr Asha").write();
    TableRow(QStringLiteral("PANEL")).set("code", "CGHS").set("name", "Govt Scheme").write();
    TableRow(QStringLiteral("PAYTYPE")).set("code", "C").set("name", "Cash").write();
    TableRow(QStringLiteral("PAYTYPE")).set("code", "Q").set("name", "Cheque").write();
    TableRow(QStringLiteral("CONCAUTH")).set("code", "MD").set("name", "Director").write();
    struct Case {
        const char* patno;
        const char* cons;
        const char* panel;
        const char* effpanel;
        const char* paymode;   // nullptr: no receipt on file
        const char* consBy;
        const char* refName;
        const char* panelName;
        const char* effPanelName;
        const char* payModeName;
        const char* consByName;
    };
    const Case cases[] = {
        {"G1", "DRA", "CGHS", "CGHS ", "Q", "MD", "Dr Asha", "Govt Scheme", "Govt Scheme", "Cheque", "Director"},
        {"G2", "DRX", "ZZZ", "", "K", "NOBODY", "DRX", "ZZZ", "", "K", "NOBODY"},
        {"G3", "", "", "", nullptr, "", "", "", "", "Cash", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patno);
        const QString patno = QString::fromLatin1(c.patno);
        const QString rectno = QStringLiteral("R") + patno;
        registrationRow(patno, QStringLiteral("G"), stamp(2026, 3, 1))
            .set("cons", c.cons)
            .set("panel", c.panel)
            .set("effpanel", c.effpanel)
            .write();
        billLineRow(patno, QStringLiteral("1"), QStringLiteral("SV1"), 100, stamp(2026, 3, 1, 10, 0))
            .set("rectno", QVariant(rectno))
            .set("ConsBy", c.consBy)
            .write();
        if (c.paymode)
            paymentRow(rectno, patno, QStringLiteral("PA"), 100, stamp(2026, 3, 1, 10, 0)).set("PAYMODE", c.paymode).write();
        OpdBill bill;
        statementsOfLoading(patno, bill);
        EXPECT_EQ(bill.LREF, QString::fromLatin1(c.refName));
        EXPECT_EQ(bill.panelName, QString::fromLatin1(c.panelName));
        EXPECT_EQ(bill.effPanelName.trimmed(), QString::fromLatin1(c.effPanelName));
        EXPECT_EQ(bill.payModeName, QString::fromLatin1(c.payModeName));
        EXPECT_EQ(bill.concessionAuthorityName, QString::fromLatin1(c.consByName));
    }
}

// The patient comes with the bill row whatever the case of its code, or stays blank when not on
// file; a cheque receipt brings its number, date and bank; lines whose bill row is missing still open,
// with their receipt and the concession authority's name.
TEST_F(SavedBillLoadTest, ThePatientAndTheReceiptComeWithTheBillRowOrApartWithoutIt)
{
    TableRow(QStringLiteral("PATIENT")).set("code", "P7").set("Name", "Meena Iyer").set("age", 34).set("sex", "F").write();
    TableRow(QStringLiteral("PAYTYPE")).set("code", "Q").set("name", "Cheque").write();
    TableRow(QStringLiteral("CONCAUTH")).set("code", "MD").set("name", "Director").write();
    struct Case {
        const char* patno;
        const char* pcode;   // nullptr: no bill row
        const char* name;
        const char* age;   // the form's own values where the patient is not on file
        const char* sex;
    };
    const Case cases[] = {
        {"G1", "p7", "Meena Iyer", "34", "F"}, {"G2", "NOSUCH", "", "0", "M"}, {"G3", nullptr, "", "0", "M"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patno);
        const QString patno = QString::fromLatin1(c.patno);
        const QString rectno = QStringLiteral("R") + patno;
        if (c.pcode)
            registrationRow(patno, QStringLiteral("G"), stamp(2026, 3, 1)).set("Pcode", c.pcode).write();
        billLineRow(patno, QStringLiteral("1"), QStringLiteral("SV1"), 100, stamp(2026, 3, 1, 10, 0))
            .set("rectno", QVariant(rectno))
            .set("ConsBy", "MD")
            .write();
        paymentRow(rectno, patno, QStringLiteral("PA"), 100, stamp(2026, 3, 1, 10, 0))
            .set("PAYMODE", "Q")
            .set("CHQNO", "445566")
            .set("chqdt", stamp(2026, 2, 28))
            .set("bankname", "State Bank")
            .write();
        OpdBill bill;
        statementsOfLoading(patno, bill);
        EXPECT_EQ(bill.tname, QString::fromLatin1(c.name));
        EXPECT_EQ(bill.tage, QString::fromLatin1(c.age));
        EXPECT_EQ(bill.TSEX, QString::fromLatin1(c.sex));
        EXPECT_EQ(bill.Text5.value().text(), QStringLiteral("100.00"));
        EXPECT_EQ(bill.payModeName, QStringLiteral("Cheque"));
        EXPECT_EQ(bill.Text2, QStringLiteral("445566"));
        EXPECT_EQ(bill.TEXT3, stamp(2026, 2, 28));
        EXPECT_EQ(bill.Text4, QStringLiteral("State Bank"));
        EXPECT_EQ(bill.concessionAuthorityName, QStringLiteral("Director"));
        EXPECT_EQ(bill.topdno, patno);
    }
}

}  // namespace
}  // namespace vitalora::test
