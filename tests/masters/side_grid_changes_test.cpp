// A master's side grid saved while another desk (a second connection) changes the item's rows: a
// room type the clerk did not touch keeps the other desk's rate, one changed on both is shown with
// both values and saved on the second try, a rate typed again as another text of the same number is
// no change, a room type typed twice is written as two rows, and every rate changed at once
// rewrites the item's rates but keeps one stored for a room type the grid does not show.

#include "master_forms_fixture.h"

#include "data/conversions.h"
#include "data/queries.h"
#include "masters/billable_masters.h"

#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

class SideGridChangesTest : public MasterFormsTest {
protected:
    void SetUp() override
    {
        MasterFormsTest::SetUp();
        for (const char* table : {"DMAST", "RTYPE", "SERVICE", "SRTWISE", "GSMAST"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        sql(QStringLiteral("INSERT INTO DMAST (code, name, Main, type) VALUES ('D01', 'Cardiology', 'Y', '1')"));
        sql(QStringLiteral(
            "INSERT INTO RTYPE (code, name, orderno) VALUES ('GEN', 'General', 1), ('PVT', 'Private', 2), "
            "('ICU', 'Intensive', 3)"));
        sql(QStringLiteral("INSERT INTO GSMAST (code, name, grp, rate) VALUES ('G01', 'ECG', 'D01', 100)"));
        sql(QStringLiteral("INSERT INTO SERVICE (code, name, grp, rate, type) VALUES ('G01', 'ECG', 'D01', 100, '1')"));
        sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('G01', 'GEN', 110), ('G01', 'PVT', 120)"));
    }
    void otherDesk(const QString& text) const { openSecondConnection()->execute(SqlFragment(text)); }
    static QStringList rates()
    {
        QStringList all;
        for (Recordset rs = openRecordset(
                 SqlFragment(QStringLiteral("SELECT rcode, rate FROM SRTWISE WHERE icode = 'G01' ORDER BY rcode")));
             !rs.eof(); rs.moveNext())
            all.append(nullToText(rs.value(0)).trimmed() + u'|' + QString::number(toNumber(rs.value(1))));
        return all;
    }
};

TEST_F(SideGridChangesTest, AnItemsRatesKeepAnotherDesksRateAndShowARateChangedOnBoth)
{
    openGeneralServiceMaster();
    dbformgrid* form = opened(QStringLiteral("GSMAST"));
    ASSERT_TRUE(form);
    ASSERT_EQ(cell(form, 0, 0), u"GEN");
    otherDesk(QStringLiteral("UPDATE SRTWISE SET rate = 125 WHERE icode = 'G01' AND rcode = 'PVT'"));
    otherDesk(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('G01', 'ICU', 130)"));
    form->Edit->click();
    typeInCell(form, 0, 1, QStringLiteral("115"));
    form->OK->click();
    EXPECT_EQ(rates(), (QStringList{"GEN|115", "ICU|130", "PVT|125"}));

    form->Edit->click();
    int pvt = 0;
    while (pvt < form->MSHFlexGrid1->rowCount() && cell(form, pvt, 0).trimmed() != u"PVT")
        ++pvt;
    ASSERT_EQ(cell(form, pvt, 1), u"125") << "the saved item shows the rates stored";
    otherDesk(QStringLiteral("UPDATE SRTWISE SET rate = 135 WHERE icode = 'G01' AND rcode = 'PVT'"));
    typeInCell(form, pvt, 1, QStringLiteral("140"));
    ui().expectMessage(QStringLiteral("PVT: saved there 135; on this screen 140"));
    form->OK->click();
    ui().verifyDone();
    EXPECT_EQ(rates(), (QStringList{"GEN|115", "ICU|130", "PVT|135"})) << "nothing saved";
    form->OK->click();
    EXPECT_EQ(rates(), (QStringList{"GEN|115", "ICU|130", "PVT|140"}));
}


TEST_F(SideGridChangesTest, ARateRetypedAsTheSameNumberIsNoChangeAndADifferentOneClashes)
{
    openGeneralServiceMaster();
    dbformgrid* form = opened(QStringLiteral("GSMAST"));
    ASSERT_TRUE(form);
    struct Case {
        const char* typed;
        const char* clash; // empty: saved without one
    };
    // The other desk sets GEN to 150 after the record is shown: a rate the clerk did not change
    // keeps it; one changed is a clash. The second text is 110 within its sixteenth digit, which
    // the stored text (fifteen digits) cannot tell from 110.
    const Case cases[] = {
        {"110.00", ""},
        {"110.0000000000001", ""},
        {"110.001", "GEN: saved there 150; on this screen 110.001"},
    };
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM SRTWISE"));
        sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('G01', 'GEN', 110), ('G01', 'PVT', 120)"));
        form->showRecord(QStringLiteral("G01"));
        form->Edit->click();
        ASSERT_EQ(cell(form, 0, 0), u"GEN");
        otherDesk(QStringLiteral("UPDATE SRTWISE SET rate = 150 WHERE icode = 'G01' AND rcode = 'GEN'"));
        typeInCell(form, 0, 1, QString::fromLatin1(c.typed));
        if (*c.clash)
            ui().expectMessage(QString::fromLatin1(c.clash));
        form->OK->click();
        ui().verifyDone();
        EXPECT_EQ(rates(), (QStringList{"GEN|150", "PVT|120"})) << c.typed;
    }
}

TEST_F(SideGridChangesTest, ARoomTypeTypedTwiceIsWrittenAsTwoRows)
{
    openGeneralServiceMaster();
    dbformgrid* form = opened(QStringLiteral("GSMAST"));
    ASSERT_TRUE(form);
    form->Edit->click();
    typeInCell(form, 1, 1, QStringLiteral("120"));
    ASSERT_EQ(form->MSHFlexGrid1->rowCount(), 3) << "a rate's check opens a blank line to type in";
    typeInCell(form, 2, 0, QStringLiteral("GEN"));
    typeInCell(form, 2, 1, QStringLiteral("112"));
    otherDesk(QStringLiteral("UPDATE SRTWISE SET rate = 125 WHERE icode = 'G01' AND rcode = 'PVT'"));
    form->OK->click();
    QStringList stored = rates();
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"GEN|110", "GEN|112", "PVT|125"}));
}

TEST_F(SideGridChangesTest, EveryRateChangedKeepsARateOfARoomTypeTheGridDoesNotShow)
{
    struct Case {
        const char* name;
        bool unknownType; // a stored rate of a room type no longer in RTYPE
        QStringList saved;
    } const cases[] = {
        {"every stored rate changed", false, {"GEN|111", "PVT|121"}},
        {"beside a rate the grid does not show", true, {"GEN|111", "OLD|99", "PVT|121"}},
    };
    openGeneralServiceMaster();
    dbformgrid* form = opened(QStringLiteral("GSMAST"));
    ASSERT_TRUE(form);
    for (const Case& c : cases) {
        sql(QStringLiteral("DELETE FROM SRTWISE"));
        sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('G01', 'GEN', 110), ('G01', 'PVT', 120)"));
        if (c.unknownType)
            sql(QStringLiteral("INSERT INTO SRTWISE (icode, rcode, rate) VALUES ('G01', 'OLD', 99)"));
        form->showRecord(QStringLiteral("G01"));
        form->Edit->click();
        ASSERT_EQ(cell(form, 0, 0), u"GEN") << c.name;
        ASSERT_EQ(cell(form, 1, 0), u"PVT") << c.name;
        typeInCell(form, 0, 1, QStringLiteral("111"));
        typeInCell(form, 1, 1, QStringLiteral("121"));
        form->OK->click();
        EXPECT_EQ(rates(), c.saved) << c.name;
    }
}

} // namespace
} // namespace vitalora::test
