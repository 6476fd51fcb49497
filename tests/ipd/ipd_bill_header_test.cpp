// The IPD entry window's header rules without the window: the registration number's width, a
// bill number another registration has, the discharged bill's edit right, the panel's service tax,
// and the checks of "&Ok" (mandatory fields, the patient code, the consultants that departments
// require), each in its order.

#include "ipd_test_data.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "ipd/bill/ipd_bill_header.h"

namespace vitalora::test {
namespace {

// Calls the header rules of the IPD bill as plain functions, with no window open. Each test first
// writes the master rows or settings that a rule reads, then passes in a registration number or an
// IpdBill and compares the refusal text, the permission or the fields changed in the bill. The
// last test repairs one bill step by step, so the sequence of its messages proves the order of the
// checks.
class IpdBillHeaderTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        app().currentUser = QStringLiteral("DESK1");
        setLoggedInRole(QStringLiteral("USER"));
        prepareIpdMasters();
    }

    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
};

TEST_F(IpdBillHeaderTest, NumbersAreBroughtToWidthAndABillNumberBelongsToOneRegistration)
{
    // The width is ten characters: "IP12" gets six blanks.
    EXPECT_EQ(paddedRegistration(QStringLiteral("IP12")), u"IP12      ");
    // OP1 is an outpatient row without a bill number, yet it counts as an existing registration
    // below, so that lookup is not limited to type I.
    run("insert into BILLS (patno, typ, billno) values ('IP1', 'I', 'B77'), ('OP1', 'O', null)");
    EXPECT_TRUE(registrationExists(QStringLiteral("OP1       ")));
    EXPECT_FALSE(registrationExists(QStringLiteral("IP2")));
    EXPECT_EQ(billNumberRefusal(QStringLiteral("B77"), QStringLiteral("IP2")).message, u"This Bill no already exists");
    // A bill number does not clash with the registration that already holds it, so saving IP1
    // again under B77 passes. A blank number is not looked up as a duplicate either.
    EXPECT_FALSE(billNumberRefusal(QStringLiteral("B77"), QStringLiteral("IP1")).refused());
    EXPECT_FALSE(billNumberRefusal(QStringLiteral("  "), QStringLiteral("IP2")).refused());
}

TEST_F(IpdBillHeaderTest, ADischargedBillIsEditableByAManagerOrWhenTheSettingAllowsIt)
{
    struct Case {
        const char* role;
        const char* setting; // nullptr: no setting row
        bool editable;
    };
    // The role is decisive for a manager even with the setting at N. For a USER, " y" shows that
    // blanks and case are ignored, and a missing setting allows the edit.
    const Case cases[] = {{"MANAGER", "N", true}, {"USER", "N", false}, {"USER", " y", true}, {"USER", nullptr, true}};
    for (const Case& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        // Drops the value left by the case before. Otherwise the last case would pass on the
        // cached " y" and not on the absence of a setting.
        if (hasKey(app().tuningCache, QStringLiteral("syipchndis")))
            app().tuningCache.remove(QStringLiteral("syipchndis"));
        if (c.setting)
            setting(QStringLiteral("syipchndis"), QString::fromLatin1(c.setting));
        EXPECT_EQ(mayEditDischarged(), c.editable) << c.role << ' ' << (c.setting ? c.setting : "none");
    }
}

TEST_F(IpdBillHeaderTest, APanelGivesItsTaxCategoryAndPercentOnlyWhereItsTaxAppliesToIpdBills)
{
    run("insert into Vela_taxcategory (code, name, taxp) values ('ST', 'Tax', 12.36)");
    // The three panels vary two columns: Applicable is 0, 2 and 1, and Reqservicetax is off for
    // PNOTAX alone.
    run("insert into PANEL (code, Name, Reqservicetax, Taxcategory, Applicable) values ('PALL', 'a', 1, 'ST', 0), "
        "('POPD', 'b', 1, 'ST', 2), ('PNOTAX', 'c', 0, 'ST', 1)");
    struct Case {
        const char* panel;
        const char* category;
        double percent;
        bool dialog;
    };
    // PALL gets category and percent. PNOTAX still gets its category and the dialog, but with 0
    // percent. POPD has the tax switched on, yet its Applicable value 2 gives nothing, the same
    // result as NONE, which has no panel row.
    const Case cases[] = {
        {"PALL", "ST", 12.36, true}, {"POPD", "", 0, false}, {"PNOTAX", "ST", 0, true}, {"NONE", "", 0, false}};
    for (const Case& c : cases) {
        IpdBill bill;
        bill.tpanel = QString::fromLatin1(c.panel);
        bill.billServiceTaxAmount = cellAmount("5"); // a panel change starts the figures again
        panelChanged(bill);
        EXPECT_EQ(bill.billTaxCategory, QLatin1String(c.category)) << c.panel;
        EXPECT_EQ(bill.billTaxablePercent, c.percent) << c.panel;
        EXPECT_TRUE(bill.billServiceTaxAmount.isZero()) << c.panel;
        double percent = 0;
        QString category;
        // The return value says whether the dialog applies; percent and category are filled
        // through references, and the category must agree with the one panelChanged put in the
        // bill.
        EXPECT_EQ(readPanelTaxSettings(bill, percent, category), c.dialog) << c.panel;
        EXPECT_EQ(category, QLatin1String(c.category)) << c.panel;
    }
}

TEST_F(IpdBillHeaderTest, OkChecksMandatoryFieldsThePatientCodeAndRequiredConsultantsInOrder)
{
    // The three columns set to 1 lead to the first three refusals below: name, panel and
    // department.
    run("insert into mandatoryIPDflds (pname, panel, panelid, deptund) values (1, 1, 0, 1)");
    run("insert into DMAST (code, name, Main, reqcons) values ('SUR', 'Surgery', 'Y', 'Y')");
    // The need for a consultant comes through the group: both codes join SUR, whose reqcons is Y.
    // R101 is a room number and a service code at once, which is how a room line can need a
    // consultant too.
    run("update SERVICE set grp = 'SUR' where code in ('NUR', 'R101')");
    IpdBill bill;
    bill.tpname = QStringLiteral("  ");
    // Captures the bill by reference and runs the whole check again on each call, so a later
    // message can appear only once the earlier causes are repaired.
    const auto refusal = [&] { return confirmRefusal(bill).message; };
    EXPECT_EQ(refusal(), u"Patient Name is Required field");
    bill.tpname = QStringLiteral("Ravi");
    EXPECT_EQ(refusal(), u"Panel is Required field");
    bill.tpanel = QStringLiteral("P1");
    EXPECT_EQ(refusal(), u"Deparment is Required field");
    bill.tdept = QStringLiteral("SUR");
    EXPECT_EQ(refusal(), u"Unable to save the record\r\nPatient Code filed can't be empty");
    bill.tpcode = QStringLiteral(" "); // not trimmed: one blank passes
    bill.services.setCell(0, service_col::Service, QStringLiteral("NUR"));
    bill.services.setCell(0, service_col::Name, QStringLiteral("Nursing "));
    bill.rooms.setCell(0, room_col::RoomNo, QStringLiteral("R101"));
    // Both the service line and the room line lack a consultant here; the service is reported
    // first, by its name, while the room is reported by its number.
    EXPECT_EQ(refusal(), u"The Service Nursing Requires a Consultant, First Enter Consultant Code");
    bill.services.setCell(0, service_col::ConsCode, QStringLiteral("C1"));
    EXPECT_EQ(refusal(), u"The ROOM NO R101 Requires a Consultant, First Enter Consultant Code");
    bill.rooms.setCell(0, room_col::Consultant, QStringLiteral("C1"));
    EXPECT_FALSE(confirmRefusal(bill).refused());
}

} // namespace
} // namespace vitalora::test
