// A master's side grid saved while another desk (a second connection) changes the item's rows: a
// room type the clerk did not touch keeps the other desk's rate, one changed on both is shown with
// both values and saved on the second try, and a package's lines are written line by line.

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

} // namespace
} // namespace vitalora::test
