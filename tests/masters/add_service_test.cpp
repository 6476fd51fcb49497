// Add Service: the rows written by department type, the refusals before the save, the code box's
// check of taken codes, the department box's lookup and list, a failed save that writes nothing,
// and the form opened by name.

#include "master_editors_fixture.h"

#include "data/error.h"
#include "masters/add_service.h"
#include "masters/add_service_form.h"
#include "masters/master_editor_forms.h"
#include "ui/form_runner.h"
#include "ui/zev_num.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora::test {
namespace {

class AddServiceTest : public MasterEditorsTest {
protected:
    void SetUp() override
    {
        MasterEditorsTest::SetUp();
        department(QStringLiteral("LAB"), QStringLiteral("Laboratory"), QStringLiteral("1"));
        department(QStringLiteral("PHA"), QStringLiteral("Pharmacy"), QStringLiteral("2"));
        department(QStringLiteral("CON"), QStringLiteral("Consultants"), QStringLiteral("3"));
        department(QStringLiteral("WRD"), QStringLiteral("Wards"), QStringLiteral("4"));
        run(QStringLiteral("INSERT INTO SERVICE (code, name, grp, type) VALUES ('CBC', 'Blood count', 'LAB', '1')"));
    }
};

TEST_F(AddServiceTest, TheDepartmentsTypeChoosesTheMasterRowBesideTheServiceRow)
{
    struct Case {
        const char* code;
        const char* department;
        const char* type;
        const char* master;   // nullptr: no master row
        const char* masterRow;
    };
    const Case cases[] = {
        {"LFT", "LAB", "1", "GSMAST", "LFT|Liver panel|LAB|250|0"},
        {"PARA", "PHA", "2", "MEDIMAST", "PARA|Liver panel|PHA|250|"},
        {"DRA", "CON", "3", "CONSMAST", "DRA|Liver panel|CON|250"},
        {"ODD", "XYZ", "", nullptr, ""},
    };
    const QString columns[] = {QStringLiteral("code, name, grp, rate, comm"),
                               QStringLiteral("code, name, grp, rate, pack"), QStringLiteral("code, name, grp, rate")};
    for (const Case& c : cases) {
        NewService entry{QString::fromLatin1(c.code), QStringLiteral("Liver panel"), QString::fromLatin1(c.department),
                         QString::fromLatin1(c.type), 250};
        EXPECT_EQ(newServiceRefusal(entry).text, u"") << c.code;
        saveNewService(entry);
        EXPECT_EQ(
            lines(QStringLiteral("select code, name, grp, type, rate from SERVICE where code=?"), {entry.code}),
            QStringList{
                QStringLiteral("%1|Liver panel|%2|%3|250").arg(entry.code, entry.department, entry.departmentType)})
            << c.code;
        for (int m = 0; m < 3; ++m) {
            const char* masters[] = {"GSMAST", "MEDIMAST", "CONSMAST"};
            const bool expected = c.master && QByteArray(c.master) == masters[m];
            const QStringList row =
                lines(QStringLiteral("select %1 from %2 where code=?").arg(columns[m], QString::fromLatin1(masters[m])),
                      {entry.code});
            EXPECT_EQ(row, expected ? QStringList{QString::fromLatin1(c.masterRow)} : QStringList())
                << c.code << masters[m];
        }
    }
}

TEST_F(AddServiceTest, RefusalsNameTheBoxAtFault)
{
    struct Case {
        const char* code;
        const char* department;
        const char* type;
        const char* refusal;
        bool atDepartment;
    };
    const Case cases[] = {
        {"  ", "LAB", "1", "First Enter the service code", false},
        {"NEW", " ", "", "First Enter the Deptt. code", true},
        {"cbc ", "LAB", "1", "This Code Already Exists,Give Some other code or press Esc to Exit", false},
        {"BED", "WRD", "4", "Rooms are added in the Room Master", true},
        // The code rule: the lookup would read the quote as a back-quote and the save would cut a
        // ninth character, so neither code could be checked as it would be saved.
        {"a'b", "LAB", "1", "This Software Does Not Allow using ' (Single Quote)", false},
        {"ABCDEFGHI", "LAB", "1", "The code ABCDEFGHI has 9 characters: a code here may have at most 8.", false},
        {" ABCDEFGH", "LAB", "1", "The code  ABCDEFGH has 9 characters", false},
    };
    for (const Case& c : cases) {
        const ServiceRefusal refusal =
            newServiceRefusal({QString::fromLatin1(c.code), QString(), QString::fromLatin1(c.department),
                               QString::fromLatin1(c.type), 0});
        EXPECT_TRUE(refusal.text.startsWith(QString::fromLatin1(c.refusal)))
            << c.code << " " << refusal.text.toStdString();
        EXPECT_EQ(refusal.atDepartment, c.atDepartment) << c.code;
    }
}

TEST_F(AddServiceTest, TheCheckAndTheSaveUseOneCodeSoASecondEntryOfItIsRefusedNotFailed)
{
    saveNewService({QStringLiteral("ABCDEFGH  "), QStringLiteral("Full width"), QStringLiteral("LAB"),
                    QStringLiteral("1"), 10});
    EXPECT_EQ(lines(QStringLiteral("select code from SERVICE where name='Full width'")),
              QStringList{QStringLiteral("ABCDEFGH")});
    for (const char* again : {"ABCDEFGH", "ABCDEFGH   ", "abcdefgh"})
        EXPECT_TRUE(newServiceRefusal({QString::fromLatin1(again), QString(), QStringLiteral("LAB"),
                                       QStringLiteral("1"), 0})
                        .text.startsWith(QStringLiteral("This Code Already Exists")))
            << again;

    // A caller that skips the refusals still cannot save a code the rule refuses.
    for (const char* refused : {"a'b", "ABCDEFGHI"})
        EXPECT_THROW(saveNewService({QString::fromLatin1(refused), QStringLiteral("Refused"), QStringLiteral("LAB"),
                                     QStringLiteral("1"), 0}),
                     Error)
            << refused;
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("name='Refused'")), 0);
    EXPECT_EQ(rows(QStringLiteral("GSMAST"), QStringLiteral("name='Refused'")), 0);
}

TEST_F(AddServiceTest, ACodeWithAQuoteIsRefusedInTheBoxAndATooLongOneAtTheSave)
{
    frmaddservice form;
    show(form);
    ui().expectMessage(QStringLiteral("This Software Does Not Allow using ' (Single Quote)"));
    typeAndLeave(form.Text1, QStringLiteral("a'b"));
    EXPECT_EQ(QApplication::focusWidget(), form.Text1) << "the focus stays in the code box";
    EXPECT_EQ(form.Text1->text(), u"a'b") << "the clerk mends the code";

    form.Text1->setText(QStringLiteral("ABCDEFGHI"));   // pasted: leaving the box is not needed
    form.Text3->setText(QStringLiteral("LAB"));
    form.departmentType = QStringLiteral("1");
    ui().expectMessage(QStringLiteral("The code ABCDEFGHI has 9 characters"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("code like 'ABCDEFGH%'")), 0);
}

TEST_F(AddServiceTest, ATakenCodeIsEmptiedWithTwoMessagesThenTheItemIsSavedAndTheFormCloses)
{
    frmaddservice form;
    show(form);
    EXPECT_EQ(form.windowTitle(), u"Add Service");
    ui().expectMessage(QStringLiteral("This Code Already Exists,Give Some other code or press Esc to Exit"));
    ui().expectMessage(QStringLiteral("Please enter a Valid Code"));
    typeAndLeave(form.Text1, QStringLiteral("cbc"));
    EXPECT_EQ(form.Text1->text(), u"");
    EXPECT_EQ(QApplication::focusWidget(), form.Text1) << "the focus stays in the code box";

    typeAndLeave(form.Text1, QStringLiteral("LFT"));
    EXPECT_EQ(QApplication::focusWidget(), form.Text2);
    typeAndLeave(form.Text2, QStringLiteral("Liver panel"));
    typeAndLeave(form.Text3, QStringLiteral("lab"));   // a department found: no list
    EXPECT_EQ(form.Text3->text(), u"LAB") << "the code as stored";
    EXPECT_EQ(form.Label5->text(), u"Laboratory");
    EXPECT_EQ(form.departmentType, u"1");
    EXPECT_EQ(form.Text4->Decimals(), 2);
    EXPECT_TRUE(form.Text4->alignment() & Qt::AlignRight);
    form.Text4->setText(175.5);
    form.Command1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(lines(QStringLiteral("select code, name, grp, type, rate from SERVICE where code='LFT'")),
              QStringList{QStringLiteral("LFT|Liver panel|LAB|1|175.5")});
    EXPECT_EQ(rows(QStringLiteral("GSMAST"), QStringLiteral("code='LFT'")), 1);
}

TEST_F(AddServiceTest, TheDepartmentListOffersNoRoomDepartmentsAndLeavingItEmptiesTheBox)
{
    frmaddservice form;
    show(form);
    form.Text1->setText(QStringLiteral("NEW"));
    QStringList codes;
    QString caption;
    pickInList(QStringLiteral("p"), &caption, &codes);
    typeAndLeave(form.Text3, QStringLiteral("zz"));
    EXPECT_EQ(caption, u"Search form");
    EXPECT_FALSE(codes.contains(QStringLiteral("WRD")));
    EXPECT_TRUE(codes.contains(QStringLiteral("PHA")));
    EXPECT_EQ(form.Text3->text(), u"PHA");
    EXPECT_EQ(form.Label5->text(), u"Pharmacy");
    EXPECT_EQ(form.departmentType, u"2");

    leaveList();
    form.Text3->clear();
    typeAndLeave(form.Text3, QStringLiteral("zz"));
    EXPECT_EQ(form.Text3->text(), u"");
    EXPECT_EQ(form.Label5->text(), u"");
    EXPECT_EQ(form.departmentType, u"");
    ui().expectMessage(QStringLiteral("First Enter the Deptt. code"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());

    // A room department typed in is found, but the save refuses it.
    typeAndLeave(form.Text3, QStringLiteral("WRD"));
    EXPECT_EQ(form.departmentType, u"4");
    ui().expectMessage(QStringLiteral("Rooms are added in the Room Master"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("code='NEW'")), 0);
}

TEST_F(AddServiceTest, AFailedServiceRowLeavesNoMasterRowAndTheFormOpen)
{
    refuseRowsWhere(QStringLiteral("SERVICE"), QStringLiteral("code"), QStringLiteral("LFT"));
    frmaddservice form;
    show(form);
    form.Text1->setText(QStringLiteral("LFT"));
    form.Text3->setText(QStringLiteral("LAB"));
    form.departmentType = QStringLiteral("1");
    ui().expectMessage(QStringLiteral(" can't save"));
    form.Command1->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Text1->text(), u"LFT");
    EXPECT_EQ(rows(QStringLiteral("GSMAST"), QStringLiteral("code='LFT'")), 0) << "the master row went back too";
}

TEST_F(AddServiceTest, EscapeAndExitCloseWithoutSavingAndTheFormOpensByName)
{
    for (bool escape : {false, true}) {
        frmaddservice form;
        show(form);
        form.Text1->setText(QStringLiteral("NEW"));
        if (escape)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.Command2->click();
        EXPECT_FALSE(form.isVisible()) << escape;
    }
    EXPECT_EQ(rows(QStringLiteral("SERVICE"), QStringLiteral("code='NEW'")), 0);

    registerMasterEditorForms();
    modal().expectForm(QStringLiteral("frmaddservice"),
                       [](QWidget* form) { static_cast<frmaddservice*>(form)->Command2->click(); });
    openForm(QStringLiteral("frmaddservice"), {}, true);
}

}  // namespace
}  // namespace vitalora::test
