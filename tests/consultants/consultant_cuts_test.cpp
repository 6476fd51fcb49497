// The cut definitions without their forms: the department, service and room-type loads (the
// largest of duplicate rows, consultants no longer in the master dropped), the saves (zero and
// negative rows left out, the two modes apart, a save that fails half-way keeping the stored rows),
// the fixed-share refusal, and the referring consultants' own service and department cuts.

#include "cuts_fixture.h"

#include "consultants/consultant_cuts.h"
#include "consultants/referral_cuts.h"

namespace vitalora::test {
namespace {

// Runs the load, refusal and save functions for consultant cuts against tables filled by plain
// SQL, then reads the tables back to see what a save did. Most tests follow one path: load the
// rows, take a snapshot of their values, edit cells in the list, and hand both to the save. The
// snapshot has to be taken before the edits, because the save finds what changed by comparing the
// two. The shared set-up gives two departments and three consultants whose order by code differs
// from their order by name or by department, so an expected order tells which sort was used.
class ConsultantCutsTest : public CutsTest {
protected:
    void SetUp() override
    {
        CutsTest::SetUp();
        department(QStringLiteral("D1"), QStringLiteral("Radiology"));
        department(QStringLiteral("D2"), QStringLiteral("Pathology"));
        consultant(QStringLiteral("C1"), QStringLiteral("Dr Rao"), QStringLiteral("D2"));
        consultant(QStringLiteral("C2"), QStringLiteral("Dr Alva"), QStringLiteral("D1"));
        consultant(QStringLiteral("C3"), QStringLiteral("Dr Bose"), QStringLiteral("D1"));
    }
    static QStringList codes(const QList<CutRow>& rows)
    {
        QStringList all;
        // Codes are compared without their padding blanks, so the tests hold whether or not the
        // database returns them padded.
        for (const CutRow& r : rows)
            all.append(r.code.trimmed());
        return all;
    }
};

TEST_F(ConsultantCutsTest, DepartmentCutsLoadTheLargestValueAndSaveOneRowPerConsultantWithACut)
{
    const QString insert = QStringLiteral("INSERT INTO DPTCONSCUT (Ccode, dcode, perc, PackagePerc, IPDPerc) "
                                          "VALUES (?, ?, ?, ?, ?)");
    // Neither C2 row has the larger value in both columns: perc is 10 against 5, IPDPerc 0 against
    // 7.5. The loaded row therefore mixes the two, 10.00 with 7.50, and a load that took one
    // stored row whole would fail below.
    run(insert, {"C2", "D1", 10, 4, 0});
    run(insert, {"C2", "D1", 5, 0, 7.5});
    run(insert, {"C9", "D1", 50, 0, 0}); // no longer a consultant
    run(insert, {"C3", "D2", 20, 0, 0}); // another department
    QList<CutRow> rows = loadDepartmentCuts(QStringLiteral("D1"), false);
    GridRowValues loaded = cutRowValues(departmentCutColumns(), rows);
    EXPECT_EQ(codes(rows), (QStringList{"C2", "C3", "C1"})) << "by group, then code";
    ASSERT_EQ(rows[0].cells.size(), 10);
    EXPECT_EQ(rows[0].cells[0], u"10.00");
    EXPECT_EQ(rows[0].cells[3], u"4.00") << "the hidden Package column";
    EXPECT_EQ(rows[0].cells[4], u"7.50");
    // The inserts leave out CashOPDPerc, so it is null in both C2 rows. The cell is then empty
    // text, not 0.00.
    EXPECT_EQ(rows[0].cells[1], u"") << "a null column stays blank";
    // C3 has a cut in D2 but none in D1, so it is listed with ten empty cells. A load that forgot
    // the department would show 20.00 here.
    EXPECT_EQ(rows[1].cells, QStringList(10, QString()));

    rows[1].cells[0] = QStringLiteral("-3");  // negative only: no row
    rows[2].cells[9] = QStringLiteral("2.5"); // the additional consultant's share alone
    rows[2].cells[1] = QStringLiteral("abc"); // no number: 0
    QList<int> progress;
    saveDepartmentCuts(QStringLiteral("D1"), false, loaded, rows,
                       [&](int place, int count) { progress << place << count; });
    // The callback gets the place of the row and the number of rows. C1 stands third of three,
    // hence one call with 3 and 3. The -3 of C3 brings no call, nor does the unchanged C2.
    EXPECT_EQ(progress, (QList<int>{3, 3})) << "only the row changed is written";
    // The row written for C1 holds 0 where its cells were blank or no number, while the untouched
    // rows of C2 keep their nulls, read here as empty text. A save that rewrote the whole
    // department would have merged the two C2 rows and lost C9, which the list did not show.
    EXPECT_EQ(lines(QStringLiteral("select Ccode, perc, CashOPDPerc, PackagePerc, IPDPerc, additionalConsPerc from "
                                   "DPTCONSCUT where dcode = 'D1' order by Ccode, perc")),
              (QStringList{"C1|0|0|0|0|2.5", "C2|5||0|7.5|", "C2|10||4|0|", "C9|50||0|0|"}))
        << "rows nobody changed here stay as stored";
    EXPECT_EQ(count(QStringLiteral("DPTCONSCUT"), QStringLiteral("dcode = 'D2'")), 1) << "other departments kept";
    EXPECT_EQ(count(QStringLiteral("refbyDPTCONSCUT")), 0) << "the referred-by table is apart";

    // The referred-by mode reads and writes its own table only.
    QList<CutRow> referred = loadDepartmentCuts(QStringLiteral("D1"), true);
    GridRowValues referredLoaded = cutRowValues(departmentCutColumns(), referred);
    // Blank although C2 has 10 in DPTCONSCUT: the flag picks the table for the load as well as for
    // the save.
    EXPECT_EQ(referred[0].cells[0], u"");
    referred[0].cells[0] = QStringLiteral("6");
    saveDepartmentCuts(QStringLiteral("D1"), true, referredLoaded, referred);
    EXPECT_EQ(lines(QStringLiteral("select Ccode, perc from refbyDPTCONSCUT")), QStringList{"C2|6"});
    // The four rows are C1, both rows of C2 and C9, as the first save left them.
    EXPECT_EQ(count(QStringLiteral("DPTCONSCUT"), QStringLiteral("dcode = 'D1'")), 4);
}

TEST_F(ConsultantCutsTest, FillTouchesOnlyZeroCellsAndAFillWithoutAValueIsRefused)
{
    // Column 1 holds the three cases of a fill: a value to keep, a text that is no number, and a
    // row without a code.
    QList<CutRow> rows{{"C1", "a", {"", "7.50", ""}}, {"C2", "b", {"0", "x", "3"}}, {"", "", {"", "", ""}}};
    EXPECT_EQ(fillRefusal(QStringLiteral("0")), u" PLEASE ENTER SOMETHING FIRST");
    EXPECT_EQ(fillRefusal(QString()), u" PLEASE ENTER SOMETHING FIRST");
    EXPECT_EQ(fillRefusal(QStringLiteral("5")), u"");
    fillZeroCells(rows, 1, QStringLiteral("5"));
    EXPECT_EQ(rows[0].cells[1], u"7.50");
    EXPECT_EQ(rows[1].cells[1], u"5");
    EXPECT_EQ(rows[2].cells[1], u"") << "a row without a code";
    // Blanking clears a real value, here the 3, where a fill would have spared it.
    blankCells(rows, 2);
    EXPECT_EQ(rows[1].cells[2], u"");
}

TEST_F(ConsultantCutsTest, AFixedShareForBothConsultantAndHospitalIsRefusedAndNothingWritten)
{
    department(QStringLiteral("LAB"), QStringLiteral("Lab"));
    run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES ('S1', 'X-ray', 'D1', 300, '1')"));
    run(QStringLiteral("INSERT INTO CONSSERV (ccode, scode, perc, opdhosfix) VALUES ('C2', 'S1', 10, 40)"));
    QList<CutRow> rows = loadServiceCuts(QStringLiteral("S1"), false);
    GridRowValues loaded = cutRowValues(serviceCutColumns(), rows);
    EXPECT_EQ(codes(rows), (QStringList{"C2", "C3", "C1"})) << "by name";
    ASSERT_EQ(rows[0].cells.size(), 14);
    // Cell 10 is opdhosfix, the hospital's fixed share, and cell 9 beside it is the consultant's.
    // One of them alone is no conflict, so the rows as loaded pass the check.
    EXPECT_EQ(rows[0].cells[10], u"40.00");
    EXPECT_EQ(serviceCutRefusal(rows), u"");

    // The fixed shares sit in pairs with the consultant's cell directly before the hospital's: 9
    // with 10, and 11 with 12. The refusal has to work for both pairs.
    for (int consultantCell : {9, 11}) {
        // A fresh copy keeps the values of the first pair out of the second pass, where they would
        // cause the refusal by themselves.
        QList<CutRow> both = rows;
        both[1].cells[consultantCell] = QStringLiteral("25");
        both[1].cells[consultantCell + 1] = QStringLiteral("15");
        // C1 gets a cut that is acceptable by itself. It must not be stored either, since one
        // refused row refuses the whole list.
        both[2].cells[0] = QStringLiteral("5");
        EXPECT_EQ(serviceCutRefusal(both),
                  u"You cannot define both the Hospiital Share as well as consultant Share against Dr Bose");
        // The save makes the check itself and raises 1122, so a caller that skips
        // serviceCutRefusal still cannot store both shares.
        EXPECT_EQ(errorNumberOf([&] { saveServiceCuts(QStringLiteral("S1"), false, loaded, both); }), 1122);
        EXPECT_EQ(lines(QStringLiteral("select ccode, perc, opdhosfix from CONSSERV")), QStringList{"C2|10|40"});
    }
    // One of the two above zero, the other negative: allowed.
    QList<CutRow> referred = loadServiceCuts(QStringLiteral("S1"), true);
    GridRowValues referredLoaded = cutRowValues(serviceCutColumns(), referred);
    referred[1].cells[9] = QStringLiteral("25");
    referred[1].cells[10] = QStringLiteral("-1");
    // 25 is above zero, so C3 gets a row, and the -1 goes into it as typed. A conflict needs two
    // values above zero.
    saveServiceCuts(QStringLiteral("S1"), true, referredLoaded, referred);
    EXPECT_EQ(lines(QStringLiteral("select ccode, perc, opdconsfix, opdhosfix from refbyCONSSERV order by ccode")),
              (QStringList{"C3|0|25|-1"}));
    EXPECT_EQ(count(QStringLiteral("CONSSERV")), 1);
}

TEST_F(ConsultantCutsTest, ASaveRefusedHalfWayKeepsTheStoredCuts)
{
    run(QStringLiteral("INSERT INTO DPTCONSCUT (Ccode, dcode, perc) VALUES ('C2', 'D1', 10), ('C3', 'D1', 20)"));
    // C1 comes last in the loaded order, behind C2 and C3, so a save that follows the list meets
    // the refusal after those two have been dealt with.
    refuseRowsWhere(QStringLiteral("DPTCONSCUT"), QStringLiteral("Ccode"), QStringLiteral("C1"));
    QList<CutRow> rows = loadDepartmentCuts(QStringLiteral("D1"), false);
    GridRowValues loaded = cutRowValues(departmentCutColumns(), rows);
    // Each row is changed, because an unchanged row is not written and C1 would then not run into
    // the refusal.
    for (CutRow& row : rows)
        row.cells[0] = QStringLiteral("33");
    EXPECT_NE(errorNumberOf([&] { saveDepartmentCuts(QStringLiteral("D1"), false, loaded, rows); }), 0);
    // The values are 10 and 20, not 33: the changes to C2 and C3 are undone together with the
    // refused row.
    EXPECT_EQ(lines(QStringLiteral("select Ccode, perc from DPTCONSCUT order by Ccode")),
              (QStringList{"C2|10", "C3|20"}));
}

TEST_F(ConsultantCutsTest, RoomTypeCutsKeepOneRowPerPositiveCell)
{
    for (const char* code : {"GEN", "DLX", "ICU"})
        roomType(QString::fromLatin1(code));
    // Each row is a special case: 'c2' and 'gen ' differ from the master in case and blanks, C9 is
    // no consultant, OLD is no room type, and the last row belongs to another department.
    run(QStringLiteral("INSERT INTO dptcutroomwise (dcode, ccode, rtype, perc) VALUES ('D1', 'c2', 'gen ', 12.5), "
                       "('D1', 'C9', 'GEN', 40), ('D1', 'C3', 'OLD', 4), ('D2', 'C1', 'ICU', 9)"));
    const QStringList types = roomTypeCodes();
    // This list gives the cells their meaning: cell 0 is DLX, cell 1 GEN, cell 2 ICU. Load,
    // snapshot and save need the same list, or a cut would end up under another room type.
    EXPECT_EQ(types, (QStringList{"DLX", "GEN", "ICU"}));
    QList<CutRow> rows = loadRoomTypeCuts(QStringLiteral("D1"), false, types);
    GridRowValues loaded = roomTypeCutValues(types, rows);
    EXPECT_EQ(codes(rows), (QStringList{"C1", "C2", "C3"}));
    EXPECT_EQ(rows[1].cells, (QStringList{"", "12.5", ""})) << "codes match trimmed, without case";
    EXPECT_EQ(rows[2].cells, QStringList(3, QString())) << "a room type no longer there is not shown";

    // Three cells make one stored row, DLX with 5, because 0 and -2 are not above zero.
    rows[0].cells = {"5", "0", "-2"};
    rows[1].cells[1].clear();
    rows[2].cells[2] = QStringLiteral("7.25");
    saveRoomTypeCuts(QStringLiteral("D1"), false, types, loaded, rows);
    EXPECT_EQ(
        lines(QStringLiteral("select ccode, rtype, perc from dptcutroomwise where dcode = 'D1' order by ccode, rtype")),
        (QStringList{"C1|DLX|5", "C3|ICU|7.25", "C3|OLD|4", "C9|GEN|40"}))
        << "the emptied cell goes whatever its stored case and blanks; cells not shown stay";
    EXPECT_EQ(count(QStringLiteral("dptcutroomwise"), QStringLiteral("dcode = 'D2'")), 1);
    EXPECT_EQ(count(QStringLiteral("refBycutroomwise")), 0);
}

TEST_F(ConsultantCutsTest, ServiceReferralCutsOfOneDepartmentLeaveTheOthersAndSkipNotApplicable)
{
    service(QStringLiteral("S1"), QStringLiteral("X-ray"), QStringLiteral("D1"), 250);
    service(QStringLiteral("S2"), QStringLiteral("Angio"), QStringLiteral("D1"), 900);
    service(QStringLiteral("S3"), QStringLiteral("Blood count"), QStringLiteral("D2"), 80);
    // The three rows are a cut in the department edited below, one of the same consultant in
    // another department, and one of another consultant. The save may change the first alone.
    run(QStringLiteral("INSERT INTO REFBYCUT (ccode, icode, perc, amount) VALUES ('C1', 'S1', 10, 0), "
                       "('C1', 'S3', 5, 2), ('C2', 'S1', 1, 1)"));
    QList<ServiceReferralCut> rows =
        loadServiceReferralCuts(QStringLiteral("C1"), QStringLiteral("D1"), ReferralCutOrder::Name);
    GridRowValues loaded = serviceReferralCutValues(rows);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].code.trimmed(), u"S2") << "by name";
    EXPECT_EQ(rows[0].perc, u"");
    EXPECT_EQ(rows[1].rate, u"250");
    EXPECT_EQ(rows[1].perc, u"10");
    EXPECT_EQ(shareOfRate(rows[1].rate, 10), u"25");

    rows[0].rate = kNotApplicable;
    rows[0].perc = QStringLiteral("5"); // typed after the mark: still not applicable
    rows[1].perc.clear();
    saveServiceReferralCuts(QStringLiteral("C1"), loaded, rows);
    // S1 keeps its row with 0 after its percentage was cleared, while S2, marked not applicable,
    // gets no row. S3 was not in the loaded list, so its cut stays as stored.
    EXPECT_EQ(lines(QStringLiteral("select ccode, icode, perc, amount from REFBYCUT order by ccode, icode")),
              (QStringList{"C1|S1|0|0", "C1|S3|5|2", "C2|S1|1|1"}));

    // All departments: every service, by department first.
    rows = loadServiceReferralCuts(QStringLiteral("C1"), QString(), ReferralCutOrder::Code);
    ASSERT_EQ(rows.size(), 3);
    // S1 and S2 of D1 come first, then S3 of D2.
    EXPECT_EQ(rows[2].code.trimmed(), u"S3");
    EXPECT_EQ(cappedPercentage(QStringLiteral("150")), u"100");
    EXPECT_EQ(cappedPercentage(QStringLiteral("99.5")), u"99.5");
}

TEST_F(ConsultantCutsTest, DepartmentReferralCutsAndTheConsultantListCounts)
{
    run(QStringLiteral("INSERT INTO REFBYCUTGROUP (ccode, grp, perc) VALUES ('C1', 'D2', 4), ('C3', 'D1', 1)"));
    QList<DepartmentReferralCut> rows = loadDepartmentReferralCuts(QStringLiteral("C1"), ReferralCutOrder::Name);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].code.trimmed(), u"D2") << "Pathology before Radiology";
    EXPECT_EQ(rows[0].perc, u"4");
    // The 1 percent for D1 belongs to C3 and must not show up in the list of C1.
    EXPECT_EQ(rows[1].perc, u"");
    GridRowValues loaded = departmentReferralCutValues(rows);
    // Here the mark goes into the percentage, not into the rate as for services, and the save
    // removes the row that was stored.
    rows[0].perc = kNotApplicable;
    saveDepartmentReferralCuts(QStringLiteral("C1"), loaded, rows);
    EXPECT_EQ(lines(QStringLiteral("select ccode, grp, perc from REFBYCUTGROUP order by ccode")),
              (QStringList{"C3|D1|1"}));

    const QList<ReferralCutConsultant> list =
        loadReferralCutConsultants(QStringLiteral("GROUP"), ReferralCutOrder::Name);
    // GROUP counts the cuts in REFBYCUTGROUP. After the save above, C3 has the one row left, so Dr
    // Alva shows 0 and Dr Bose 1.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].code.trimmed(), u"C2");
    EXPECT_EQ(list[0].cuts, 0);
    EXPECT_EQ(list[1].cuts, 1);
    EXPECT_EQ(list[2].group.trimmed(), u"D2");
    // An unknown kind gives an empty list, not the consultants with counts of zero.
    EXPECT_TRUE(loadReferralCutConsultants(QStringLiteral("OTHER"), ReferralCutOrder::Code).isEmpty());
}

} // namespace
} // namespace vitalora::test
