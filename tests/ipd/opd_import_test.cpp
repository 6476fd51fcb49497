// The import from the OPD system's database (a SQLite file in the program folder): the listing and
// the import take the same registrations, refuse the same ones with their reason, write a patient
// and an admission for each taken one and mark it transferred there; a failing write leaves both
// databases as they were; the password is never remembered.

#include "../core/refusing_trigger.h"
#include "ipd_test_data.h"

#include "data/connection.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "ipd/admission/opd_import_form.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora::test {
namespace {

// Each test starts with an OPD file of five registrations: two that can be taken, one with an
// unknown consultant, one already transferred and one whose number is in use here. The tests press
// the window's own buttons, then check both sides: the hospital's tables through the program's
// queries and the OPD file through a separate connection.
class OpdImportTest : public IpdTest {
protected:
    void SetUp() override
    {
        IpdTest::SetUp();
        file_ = programFile(QStringLiteral("OPDSYS.db"));
        // A file left by a run that never reached TearDown would make the create table below fail,
        // since the table would already exist.
        QFile::remove(file_);
        Connection opd;
        opd.open(QStringLiteral("Database=") + file_ + QStringLiteral(";"), QStringLiteral("SQLITE"));
        opd.executeUtility(QStringLiteral(
            "create table RegistrationOpd (regno integer, PateintName varchar(50), patientTitle varchar(10), "
            "Address varchar(200), city varchar(35), state varchar(20), dob varchar(30), age varchar(10), "
            "sex char(1), phoner varchar(20), phoneo varchar(20), mobile varchar(20), consultantId varchar(10), "
            "DateTi varchar(30), OPD integer, datatrans varchar(1))"));
        // The mark is a QVariant so that a null can be stored as well as a text: the rows cover
        // null, "N" and a blank as three ways of being not yet transferred. Apart from 501, the
        // rows use the default address and age.
        const auto add = [&](int regno, const char* name, const char* consultant, const QVariant& mark,
                             const char* address = "", const char* age = "40") {
            opd.execute(SqlFragment(
                QStringLiteral("insert into RegistrationOpd (regno, PateintName, patientTitle, Address, city, age, "
                               "sex, consultantId, DateTi, OPD, datatrans) values (?, ?, 'Mr.', ?, 'Pune', ?, 'M', "
                               "?, '2026-03-02 10:15:00', 0, ?)"),
                {regno, QString::fromLatin1(name), QString::fromLatin1(address), QString::fromLatin1(age),
                 QString::fromLatin1(consultant), mark}));
        };
        add(501, "Asha Rao", "C1", QVariant(),
            "Flat 12 Sunrise Apartments Near Old Market Road Behind the Temple Pune Camp", "abc");
        add(502, "Vijay Patil", "20", QStringLiteral("N"));   // mapped consultant id
        add(503, "Kiran Shah", "99", QStringLiteral(" "));    // no such consultant
        add(504, "Done Before", "C1", QStringLiteral("Y"));   // transferred already
        add(505, "Twice Registered", "C1", QVariant());       // number already used here
        // This row alone makes 502 acceptable: its consultant id 20 becomes C1, while 99 of row
        // 503 has no mapping.
        run("insert into OPDCONSMAP (opdcode, ipdcode) values (20, 'C1')");
        // The clash for 505 comes from a bill of type 'O', so a number counts as used whatever the
        // type of its bill. This row is also the single BILLS row that the later counts of 1 refer
        // to.
        run("insert into BILLS (patno, typ) values ('505', 'O')");
    }
    void TearDown() override
    {
        IpdTest::TearDown();
        QFile::remove(file_);
    }
    static void run(const char* sql) { executeQuery(SqlFragment(QString::fromLatin1(sql))); }
    // Opens its own connection, so it reads what the file really holds and not what the window
    // shows. A null mark comes back as empty text.
    QString mark(int regno)
    {
        Connection opd;
        opd.open(QStringLiteral("Database=") + file_ + QStringLiteral(";"), QStringLiteral("SQLITE"));
        Recordset rs = opd.select(SqlFragment(QStringLiteral("select datatrans from RegistrationOpd where regno = ?"), {regno}));
        return nullToText(rs.value(QStringLiteral("datatrans")));
    }
    // Every row must have an item in the column asked for, because item() returns null for a cell
    // never filled.
    static QStringList column(QTableWidget* grid, int c)
    {
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells.append(grid->item(r, c)->text());
        return cells;
    }
    // The data source is named without its extension; OPDSYS stands for the OPDSYS.db made in
    // SetUp. A failed ASSERT here ends only this helper, and the calling test goes on. isHidden()
    // is asked because isVisible() stays false while the window itself is not shown.
    static void open(frmgetdata& form)
    {
        form.kvDSNname->setText(QStringLiteral("OPDSYS"));
        form.kvUser->setText(QStringLiteral("opd"));
        form.kvPass->setText(QStringLiteral("Secret9"));
        form.cmdopen->click();
        ASSERT_FALSE(form.Frame2->isHidden());
    }
    QString file_;
};

TEST_F(OpdImportTest, ShowAndImportTakeTheSameRowsAndListTheRefusedOnes)
{
    frmgetdata form;
    open(form);
    form.cmdGetData->click();
    // 504 must be in neither grid: a transferred row is passed over, not refused.
    EXPECT_EQ(column(form.MSHFlexGrid1, 0), (QStringList{"501", "502"}));
    EXPECT_EQ(column(form.MSHFlexGrid2, 0), (QStringList{"503", "505"}));
    EXPECT_EQ(column(form.MSHFlexGrid2, 1), (QStringList{"Consultant Not Defined", "Regno already exist"}));
    EXPECT_FALSE(form.Frame1->isHidden());
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS")), 1) << "the listing writes nothing";

    // The message has to be announced before the click, because it appears while the click is
    // being handled.
    ui().expectMessage(QStringLiteral("Data imported"));
    form.cmdimport->click();
    EXPECT_EQ(column(form.MSHFlexGrid1, 0), (QStringList{"501", "502"})) << "the rows shown are the rows taken";
    EXPECT_EQ(column(form.MSHFlexGrid2, 2), (QStringList{"Kiran Shah", "Twice Registered"}));

    // The type filter leaves out the 'O' bill of 505, and the order puts 501 first, which the
    // checks below rely on.
    Recordset rs = openRecordset(SqlFragment(QStringLiteral(
        "select b.patno, b.typ, b.cons, b.consinch, b.discharge, b.admission, p.name, p.addr1, p.addr2, p.age "
        "from BILLS b, PATIENT p where p.code = b.pcode and b.typ = 'I' order by b.patno")));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("patno"))).trimmed(), u"501");
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("cons"))).trimmed(), u"C1");
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("consinch"))).trimmed(), u"C1");
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("discharge"))).trimmed(), u"N");
    EXPECT_EQ(toDateValue(rs.value(QStringLiteral("admission"))), QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("name"))).trimmed(), u"Asha Rao");
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("addr1"))).trimmed(), u"Flat 12 Sunrise Apartments Near");
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("addr2"))).trimmed(), u"Old Market Road Behind the Temple");
    EXPECT_EQ(toNumber(rs.value(QStringLiteral("age"))), 0) << "an age that is no number";
    rs.moveNext();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("patno"))).trimmed(), u"502");
    EXPECT_EQ(nullToText(rs.value(QStringLiteral("cons"))).trimmed(), u"C1") << "through the mapping";
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    EXPECT_EQ(mark(501), u"Y");
    EXPECT_EQ(mark(502), u"Y");
    EXPECT_EQ(mark(503), u" ") << "a refused row stays to be offered again";

    // 501 and 502 now have bills here, so only their "Y" mark keeps them from being listed as
    // refused for an existing number.
    form.cmdGetData->click();
    EXPECT_EQ(form.MSHFlexGrid1->rowCount(), 0);
    EXPECT_EQ(column(form.MSHFlexGrid2, 0), (QStringList{"503", "505"}));

    form.close();
    EXPECT_EQ(lookupField(QStringLiteral("tagname"), QStringLiteral("frmgetdata_kvDSNname"), QStringLiteral("TAGMEMO"),
                          QStringLiteral("tagval")),
              u"OPDSYS");
    EXPECT_EQ(lookupField(QStringLiteral("tagname"), QStringLiteral("frmgetdata_kvPass"), QStringLiteral("TAGMEMO"),
                          QStringLiteral("tagval")),
              u"");
}

TEST_F(OpdImportTest, AFailedWriteLeavesBothDatabasesAsTheyWere)
{
    // 502 is the second acceptable row, so a refusal there tests that the patient and bill of 501
    // do not stay behind either.
    refuseRowsWhere(QStringLiteral("BILLS"), QStringLiteral("patno"), QStringLiteral("502"));
    frmgetdata form;
    open(form);
    ui().expectMessage(QStringLiteral("row refused"));
    // Import is pressed without listing first, so it has to select its rows by itself.
    form.cmdimport->click();   // no "Data imported"
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("BILLS")), 1);
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("PATIENT")), 0);
    EXPECT_EQ(mark(501), u"");
}

TEST_F(OpdImportTest, AnUnknownDataSourceKeepsTheTransferHidden)
{
    // The open() helper cannot be used here, as it asserts that the transfer frame appears.
    frmgetdata form;
    form.kvDSNname->setText(QStringLiteral("NOSUCHOPD"));
    ui().expectMessage(QStringLiteral("Unable to Open OPD Database"));
    form.cmdopen->click();
    EXPECT_TRUE(form.Frame2->isHidden());
}

} // namespace
} // namespace vitalora::test
