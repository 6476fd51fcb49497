// The small patient windows: the contact card (joined lines, a missing patient or consultant, the
// photo shown from memory and no picture file written), the previous visits (particulars, IPD and
// OPD lines, the consultant of the lines, grouped amounts), F7 of the patient search opening them,
// and the patient type choice.

#include "opd_test_data.h"
#include "support/screenshot.h"
#include "support/test_database.h"

#include "data/app_state.h"
#include "data/queries.h"
#include "opd/patient_cards.h"
#include "opd/patient_cards_form.h"
#include "opd/patient_search_form.h"
#include "ui/form_runner.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace vitalora::test {
namespace {

// Checks the contact card, the previous visits and the patient type choice on one patient with
// three bills: an OPD one, an IPD one and one of typ G. The first two tests call the functions
// that gather the texts, then open the windows by name through openForm, which needs the forms
// registered first. Those windows are modal, so the handler that inspects and closes each one is
// queued with expectForm beforehand. The type choice is tested on the form object itself, whose
// members carry the answer.
class PatientCardsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const auto run = [](const char* sql, QVariantList values = {}) {
            executeQuery(SqlFragment(QString::fromLatin1(sql), std::move(values)));
        };
        // The blanks around the prefix, the blank second address line and the null second phone
        // are there on purpose: the joined texts must drop them without leaving stray commas or
        // empty lines.
        run("insert into PATIENT (code, pre, name, addr1, addr2, city, phone1, phone2, mobile) values "
            "('P1', ' Mr ', 'Ravi', '1 Road', '  ', 'Pune', '11', null, '33')");
        run("insert into CONSMAST (code, Name, addr1, addr2, phone1, phone2, Cell) values "
            "('C1', 'Dr One', 'Clinic', 'Lane 2', '44', null, '55')");
        run("insert into CONSMAST (code, Name) values ('C2', 'Dr Zed')");
        // Each bill has both a bdate of 5 March and an admission of 1 February, so the date listed
        // for a visit shows which column it came from.
        const auto bill = [&](const char* patno, const char* typ, const char* cons, const char* consinch, double amt) {
            run("insert into BILLS (patno, billno, pcode, typ, cons, consinch, amt, bdate, admission) "
                "values (?, ?, 'P1', ?, ?, ?, ?, ?, ?)",
                {patno, patno, typ, cons, consinch, amt, QDateTime(QDate(2024, 3, 5), QTime(9, 0)),
                 QDateTime(QDate(2024, 2, 1), QTime(9, 0))});
        };
        bill("OP1", "O", "C1", "C1", 210012);
        bill("IP1", "I", "", "", 500);
        bill("OB1", "G", "", "", 0);
        // The IPD bill names no consultant, so this charge line, whose icode is a consultant's
        // code, is the one place where C2 can be found for it.
        run("insert into BILLTR (patno, sno, icode, qty, rectno) values ('IP1', '1', 'C2', 1, 'R1')");
    }
};

TEST_F(PatientCardsTest, TheContactCardJoinsItsLinesAndShowsThePhotoFromMemory)
{
    const ContactCard card = contactCard(QStringLiteral("OP1"));
    EXPECT_EQ(card.lpatname, u"Ravi");
    EXPECT_EQ(card.lpatadd, u"1 Road") << "a blank second line adds nothing";
    EXPECT_EQ(card.lpatcontact, u"11");
    EXPECT_EQ(card.lconsname, u"Dr One");
    EXPECT_EQ(card.lconsadd, u"Clinic,Lane 2");
    EXPECT_EQ(card.lconscontact, u"44,55");
    // The patient of this bill exists, yet the name is empty too: without a consultant on the bill
    // nothing of the card is filled.
    EXPECT_EQ(contactCard(QStringLiteral("IP1")).lpatname, u"") << "no consultant row: an empty card";

    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // BMP keeps pixels exactly, so the colour read from the shown picture can be compared for
    // equality.
    picture.save(&buffer, "BMP");
    executeQuery(SqlFragment(QStringLiteral("insert into patphoto (patno, photo) values ('OP1', ?)"), {bytes}));
    setting(QStringLiteral("syipreqphoto"), QStringLiteral("Y"));
    registerPatientCardForms();
    modal().expectForm(QStringLiteral("frminfo"), [](QWidget* w) {
        auto* form = static_cast<frminfo*>(w);
        EXPECT_EQ(form->lconscontact->text(), u"44,55");
        EXPECT_TRUE(form->Image1->isVisible());
        EXPECT_EQ(form->Image1->pixmap().toImage().pixelColor(5, 5), QColor(Qt::darkGreen));
        saveScreenshot(*form, QStringLiteral("opd_contact_card"));
        // Closes the window; openForm below would otherwise not return.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    openForm(QStringLiteral("frminfo"), {{QStringLiteral("regnum"), QStringLiteral("OP1")}}, true);
    EXPECT_TRUE(QDir(home()).entryList({QStringLiteral("*.BMP"), QStringLiteral("*.bmp")}).isEmpty())
        << "no picture file is written";
}

TEST_F(PatientCardsTest, PreviousVisitsOpenWithF7FromThePatientSearch)
{
    const PatientParticulars p = patientParticulars(QStringLiteral("P1"));
    EXPECT_EQ(p.lblName, u"Mr Ravi");
    EXPECT_EQ(p.lbladdress, u"1 Road\r\nPune");
    EXPECT_EQ(p.lblPhone, u"11,33");
    app().thousandsGrouping = false; // lakh grouping
    QStringList lines;
    for (const PreviousVisit& v : previousVisits(QStringLiteral("P1")))
        lines.append(QStringList{v.regdNo, v.type, v.date, v.amount, v.consultant}.join(u'|'));
    // Sorted here so that the test does not depend on the order in which the visits are returned.
    lines.sort();
    // The IPD visit shows its admission date, the other two their bdate, and typ G is listed as
    // OPD. With lakh grouping 210012 reads 2,10,012.00: three digits at the end, then pairs.
    EXPECT_EQ(lines, QStringList({QStringLiteral("IP1|IPD|01/Feb/2024|500.00|Dr Zed"),
                                  QStringLiteral("OB1|OPD|05/Mar/2024|0.00|"),
                                  QStringLiteral("OP1|OPD|05/Mar/2024|2,10,012.00|Dr One")}));

    registerPatientCardForms();
    registerPatientSearchForms();
    modal().expectForm(QStringLiteral("frmSrchPatient"), [this](QWidget* w) {
        auto* search = static_cast<frmSrchPatient*>(w);
        QTest::keyClick(search, Qt::Key_F2);
        ASSERT_EQ(search->fg1->rowCount(), 2);
        // Queued inside the handler because F7 opens the second dialog while the first is still
        // running. Its three rows are the three visits.
        modal().expectForm(QStringLiteral("frmPatientBillDetails"), [](QWidget* details) {
            auto* form = static_cast<frmPatientBillDetails*>(details);
            EXPECT_EQ(form->lblCode->text(), u"P1");
            EXPECT_EQ(form->fg1->rowCount(), 3);
            saveScreenshot(*form, QStringLiteral("opd_previous_visits"));
            form->Command1->click();
        });
        QTest::keyClick(search->fg1, Qt::Key_F7);
        EXPECT_TRUE(search->isVisible()) << "the search stays open";
        search->cmdCancel->click();
    });
    openForm(QStringLiteral("frmSrchPatient"), {}, true);
}

TEST_F(PatientCardsTest, ThePatientTypeChoiceAnswersThroughItsMembers)
{
    struct Case {
        const char* preset;
        const char* press;
        const char* pttype;
        const char* optype;
        bool fexit;
    };
    // KEEP shows whether optype was touched: just the added button replaces it, with its own code
    // SC, and also sets pttype to G. Exit leaves pttype empty and sets fexit, which tells it from
    // an answer. A preset of G hides cmdOpd.
    for (const Case c : {Case{"", "cmdOpd", "O", "KEEP", false}, Case{"", "cmdGeneral", "G", "KEEP", false},
                         Case{"", "cmoptype_1", "G", "SC", false}, Case{"", "cmdExit", "", "KEEP", true},
                         Case{"G", "cmdGeneral", "G", "KEEP", false}}) {
        getpattype form;
        form.pttype = QString::fromLatin1(c.preset);
        form.optype = QStringLiteral("KEEP");
        // Added before load(). The first such button is found as cmoptype_1, with the blanks of
        // its caption trimmed and an ampersand put in front as its shortcut mark.
        form.addbutton(QStringLiteral("SC"), QStringLiteral("  Senior Citizen "));
        form.load();
        form.show();
        EXPECT_EQ(form.cmdOpd->isVisible(), QString::fromLatin1(c.preset) != u"G") << c.press;
        auto* b = form.findChild<QPushButton*>(QString::fromLatin1(c.press));
        ASSERT_NE(b, nullptr) << c.press;
        if (QString::fromLatin1(c.press) == u"cmoptype_1") {
            EXPECT_EQ(b->text(), u"&Senior Citizen");
        }
        b->click();
        EXPECT_EQ(form.pttype, QString::fromLatin1(c.pttype)) << c.press;
        EXPECT_EQ(form.optype, QString::fromLatin1(c.optype)) << c.press;
        EXPECT_EQ(form.fexit, c.fexit) << c.press;
        EXPECT_FALSE(form.isVisible()) << c.press;
    }
}

} // namespace
} // namespace vitalora::test
