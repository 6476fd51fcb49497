// The welcome screen: its rules (order, similar names, last backup, messages) and the window over
// a database with a few admitted patients, worked as a user would.

#include "support/screenshot.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "core/main_window.h"
#include "core/welcome.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/queries.h"
#include "ui/form_runner.h"

#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace vitalora::test {
namespace {

// One record for each opening of a fake form: the name it was opened by and the values the opener
// handed over, such as ipdno with I0002.
struct OpenedForm {
    QString name;
    QVariantMap members;
};
// The list lives as long as the program, because the registered factories write to it long after
// registerFake has returned. SetUp empties it so that a test counts only its own openings.
QList<OpenedForm>& openedForms()
{
    static QList<OpenedForm> list;
    return list;
}

// A form of another part that records how it was opened.
void registerFake(const QString& name)
{
    // The factory keeps its own copy of the name, since it runs only when the form is opened. The
    // record is made there and not at registration, so an empty list means that nothing was
    // opened.
    registerForm(name, {[name](const QVariantMap& members) -> QWidget* {
                            openedForms().append({name, members});
                            auto* form = new QWidget;
                            form->setObjectName(name);
                            return form;
                        },
                        {}});
}

// Three admitted patients and one discharged are the common ground, with the welcome window held
// by the fixture so that it goes before the database does.
class WelcomeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        openedForms().clear();
        insertDefaultData(QStringLiteral("Secret1"));
        app().currentUser = QStringLiteral("ZEV");
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().headLines[0] = QStringLiteral("City Care Hospital");
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO PATIENT (code, Name) VALUES ('P1', 'Asha Menon'), "
                                                "('P2', 'Ravi Kumar'), ('P3', 'Bina Das'), ('P4', 'Old Patient')")));
        // The numbers, dates and names run in different orders. By number the patients are I0001,
        // I0002, I0003; by date I0002, I0003, I0001; by name I0001, I0003, I0002. A list sorted by
        // the wrong column therefore can't pass by chance.
        admit(QStringLiteral("I0001"), QStringLiteral("P1"), QStringLiteral("C2"), QDate(2024, 5, 3));
        admit(QStringLiteral("I0002"), QStringLiteral("P2"), QStringLiteral("C1"), QDate(2024, 5, 1));
        admit(QStringLiteral("I0003"), QStringLiteral("P3"), QStringLiteral("C3"), QDate(2024, 5, 2));
        // Discharged, and so left out of the list. The later counts of 3 and the lists without
        // I0004 depend on this row being filtered.
        admit(QStringLiteral("I0004"), QStringLiteral("P4"), QStringLiteral("C1"), QDate(2024, 4, 1), QStringLiteral("Y"));
        // Only I0002 has a room entry, so the room column must show R101 for that patient and stay
        // empty for the other two.
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLTR (Patno, sno, icode, power, qty, fromdate, adate) "
                                                "VALUES ('I0002', '1', 'R101', 'R101', 1, ?, 'N')"),
                                 {QDateTime(QDate(2024, 5, 1), QTime(10, 0))}));
    }
    void TearDown() override
    {
        // The window owns running timers, and its message timer reads the database, so it is
        // destroyed before the base class clears up.
        window_.reset();
        DbTest::TearDown();
    }

    // With the default of N the patient counts as admitted; Y makes an admission that is already
    // over. The hour is fixed at 9:15, so only the day tells two admissions apart.
    static void admit(const QString& patno, const QString& pcode, const QString& consultant, const QDate& on,
                      const QString& discharge = QStringLiteral("N"))
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode, consinch, discharge, admission) "
                                                "VALUES (?, 'I', ?, ?, ?, ?)"),
                                 {patno, pcode, consultant, discharge, QDateTime(on, QTime(9, 15))}));
    }
    static void addBackup(const QDateTime& when, const QString& path)
    {
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO Data_Backup_Info (backup_date, Backup_User, Backup_Path) "
                                                "VALUES (?, 'ZEV', ?)"),
                                 {when, path}));
    }

    // Loads the form before showing it, as the tests expect a filled list at once. Each call
    // replaces the window before, so a reference from an earlier call must not be used any more.
    welcome& open()
    {
        window_ = std::make_unique<welcome>();
        window_->Form_Load();
        window_->show();
        return *window_;
    }
    // The patients' column, from the first patient row down.
    static QStringList column(const welcome& w, int c)
    {
        QStringList cells;
        // Starts at 1 because row 0 is the hidden empty row, which holds no patient.
        for (int row = 1; row < w.fg1->rowCount(); ++row)
            cells.append(w.fg1->item(row, c)->text());
        return cells;
    }
    // The click goes to the header's viewport, which receives the mouse in a scrolling view, and 5
    // pixels inside the section so that it doesn't fall on the border used for resizing.
    static void doubleClickHeader(welcome& w, int c)
    {
        QHeaderView* header = w.fg1->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(c) + 5, header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    static QLabel* label(const welcome& w, const char* name)
    {
        return w.findChild<QLabel*>(QString::fromLatin1(name));
    }

    std::unique_ptr<welcome> window_;
};

TEST_F(WelcomeTest, TheOrderTurnsOnTheSameColumnAndStartsAscendingOnAnother)
{
    AdmissionOrder order;
    // The first step already gives DESC, so a fresh order behaves as if bills.patno had been
    // sorted ascending. That is why the list opens with the highest number first.
    const std::pair<const char*, const char*> steps[] = {
        {"bills.patno", "DESC"}, {"bills.patno", "ASC"}, {"bills.patno", "DESC"},
        {"patient.name", "ASC"}, {"Patient.Name", "ASC"},   // compared exactly: another column
    };
    for (const auto& [column, direction] : steps) {
        EXPECT_EQ(order.nextDirection(QString::fromLatin1(column)), QString::fromLatin1(direction)) << column;
        // Only the column is stored here. The direction must be remembered by nextDirection
        // itself, or the same column would not alternate.
        order.column = QString::fromLatin1(column);
    }
    // Column 4 is the room number. It has no sort column, so a double-click on its heading changes
    // nothing.
    EXPECT_EQ(admissionSortColumn(4), u"");
    // Only the list's own columns go into the statement.
    EXPECT_THROW(openAdmittedPatients(QStringLiteral("bills.patno; drop table bills"), QStringLiteral("ASC")), Error);
}

TEST_F(WelcomeTest, SimilarNamesIncludeTheHeadingAndTheHiddenEmptyRow)
{
    const QStringList names{QStringLiteral("Name"), QString(), QStringLiteral("Asha Menon"), QStringLiteral("Ravi"),
                            QStringLiteral("  ASHA menon "), QStringLiteral(" "), QStringLiteral("name")};
    // Names are compared trimmed and without regard to letter case. Rows 2 and 4 match, rows 1 and
    // 5 are both blank, and row 6 equals the heading in row 0; Ravi in row 3 stands alone.
    EXPECT_EQ(similarNameRows(names), (QSet<int>{0, 1, 2, 4, 5, 6}));
    // One heading, one blank and one name match nothing, so a list without repeated names gets no
    // marks.
    EXPECT_TRUE(similarNameRows({QStringLiteral("Name"), QString(), QStringLiteral("Ravi")}).isEmpty());
}

TEST_F(WelcomeTest, TheLastBackupBlinksWhenMissingOrMoreThanADayOld)
{
    // Five minutes past midnight sets days apart from hours. Seen from here, 9 May 00:01 is 24
    // hours 4 minutes ago and doesn't blink, while 8 May 23:59 is 24 hours 6 minutes ago and does:
    // calendar days are counted.
    const QDateTime today(QDate(2024, 5, 10), QTime(0, 5));
    LastBackupLine line = lastBackupLine(today);
    EXPECT_EQ(line.text, u"No Backup taken");
    EXPECT_TRUE(line.blink);

    struct Case {
        QDateTime taken;
        bool blink;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 5, 10), QTime(0, 1)), false},
        {QDateTime(QDate(2024, 5, 9), QTime(0, 1)), false},     // yesterday, whatever the hour
        {QDateTime(QDate(2024, 5, 8), QTime(23, 59)), true},    // two calendar days
    };
    for (const Case& c : cases) {
        executeQuery(SqlFragment(QStringLiteral("DELETE FROM Data_Backup_Info")));
        // An older backup is always there as well. If it were picked, the line would name /old and
        // blink in each case.
        addBackup(c.taken.addDays(-30), QStringLiteral("/old"));
        addBackup(c.taken, QStringLiteral("/srv/backups/vitalora"));
        line = lastBackupLine(today);
        EXPECT_EQ(line.blink, c.blink) << c.taken.toString().toStdString();
        EXPECT_TRUE(line.text.startsWith(QStringLiteral("Last Backup taken on "))) << line.text.toStdString();
        // The folder reads as stored: only invisible break points stand before its separators.
        QString shown = line.text;
        // The path has three separators and so gets three break points. They are counted first and
        // then removed, since the comparison with the plain path would fail with them in the text.
        EXPECT_EQ(shown.count(QChar(0x200B)), 3) << "a long folder can wrap";
        shown.remove(QChar(0x200B));
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\r\n at /srv/backups/vitalora"))) << shown.toStdString();
    }
}

TEST_F(WelcomeTest, TheFirstListIsNewestFirstAndHeadingDoubleClicksSortIt)
{
    welcome& w = open();
    EXPECT_EQ(w.windowTitle(), u"Welcome to Vitalora");
    // Newest here means the highest registration number, not the latest admission: the dates in
    // the next check run 2, 1 and 3 May.
    EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("I0003"), QStringLiteral("I0002"), QStringLiteral("I0001")}));
    EXPECT_EQ(column(w, 2), (QStringList{QStringLiteral("02/May/2024"), QStringLiteral("01/May/2024"),
                                         QStringLiteral("03/May/2024")}));
    EXPECT_EQ(column(w, 4), (QStringList{QString(), QStringLiteral("R101"), QString()})) << "the current room";
    // The empty row stays in the grid but out of sight, which is why patient rows are counted from
    // 1 throughout these tests.
    EXPECT_TRUE(w.fg1->isRowHidden(0));
    EXPECT_EQ(w.lblpatno->text(), u"Total No. Of Admitted Patients (25 max) 3");
    EXPECT_EQ(w.fg1->horizontalHeaderItem(4)->text(), u"Room no.");

    // The list was loaded by number in descending order, so the first double-click on that heading
    // turns it to ascending and the second turns it back.
    doubleClickHeader(w, 0);
    EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("I0001"), QStringLiteral("I0002"), QStringLiteral("I0003")}));
    doubleClickHeader(w, 0);
    EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("I0003"), QStringLiteral("I0002"), QStringLiteral("I0001")}));

    doubleClickHeader(w, 1);
    EXPECT_EQ(column(w, 1), (QStringList{QStringLiteral("Asha Menon"), QStringLiteral("Bina Das"), QStringLiteral("Ravi Kumar")}));
    // Neither the rows nor the direction may change. Had the direction been turned without a new
    // list, the next sort by name would come out the wrong way round.
    doubleClickHeader(w, 4);   // "Room no." sorts nothing
    EXPECT_EQ(column(w, 1), (QStringList{QStringLiteral("Asha Menon"), QStringLiteral("Bina Das"), QStringLiteral("Ravi Kumar")}));
    EXPECT_EQ(w.order().direction, u"ASC");

    // Enter after a press on a heading sorts as a double-click does.
    QHeaderView* header = w.fg1->horizontalHeader();
    // A single press only marks the heading; Return then sorts by it. Column 2 is a new column, so
    // it starts ascending with 1, 2 and 3 May, which is I0002, I0003, I0001.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    w.fg1->setFocus();
    QTest::keyClick(w.fg1, Qt::Key_Return);
    EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("I0002"), QStringLiteral("I0003"), QStringLiteral("I0001")}));
    EXPECT_TRUE(openedForms().isEmpty()) << "no admission was opened";
}

TEST_F(WelcomeTest, APatientOpensTheAdmissionAndTheRightButtonItsCard)
{
    welcome& w = open();
    // In the opening order row 2 is I0002. The rectangle can be used again for the later clicks
    // because none of them sorts or refills the list.
    const QRect second = w.fg1->visualItemRect(w.fg1->item(2, 1));
    // A double-click begins with a press, as the user's does. Until the IPD entry window is
    // built the failure is said and the screen goes on.
    ui().expectMessage(QStringLiteral("The form ipdfrm is not available"));
    QTest::mouseClick(w.fg1->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(w.fg1->viewport(), Qt::LeftButton, {}, second.center());

    // The form is registered while the window is already open, and the next double-click finds it,
    // so the name is looked up at each opening.
    registerFake(QStringLiteral("ipdfrm"));
    QTest::mouseClick(w.fg1->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(w.fg1->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_EQ(openedForms().size(), 1);
    EXPECT_EQ(openedForms()[0].name, u"ipdfrm");
    // The opener passes the registration number of the clicked row, under the member name ipdno.
    EXPECT_EQ(openedForms()[0].members.value(QStringLiteral("ipdno")), QStringLiteral("I0002"));

    // Until the patient card is built the right button shows nothing.
    QTest::mouseClick(w.fg1->viewport(), Qt::RightButton, {}, second.center());

    QString regnum;
    // A separate fake is used here, so that the card's regnum is caught in a variable and the
    // opening isn't added to openedForms.
    registerForm(QStringLiteral("frminfo"),
                 {[&](const QVariantMap& members) -> QWidget* {
                      regnum = members.value(QStringLiteral("regnum")).toString();
                      auto* card = new QWidget;
                      card->setObjectName(QStringLiteral("frminfo"));
                      return card;
                  },
                  {}});
    // The card is hidden as soon as it appears, so that the right click can return.
    modal().expectForm(QStringLiteral("frminfo"), [](QWidget* card) { card->hide(); });
    // Row 3 is I0001, while the clicks before left row 2 current. The number handed over must be
    // that of the row under the mouse.
    const QRect third = w.fg1->visualItemRect(w.fg1->item(3, 0));
    QTest::mouseClick(w.fg1->viewport(), Qt::RightButton, {}, third.center());
    EXPECT_EQ(regnum, u"I0001");

    // With the hidden empty row current (after a press on a heading) no card is shown.
    QHeaderView* header = w.fg1->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(5, header->height() / 2));
    EXPECT_EQ(w.fg1->currentRow(), 0);
    // The point lies 3 pixels above the lower edge, below the last row, so the click can't pick a
    // patient and row 0 stays current. No form is announced for it, since none should open.
    QTest::mouseClick(w.fg1->viewport(), Qt::RightButton, {}, QPoint(5, w.fg1->viewport()->height() - 3));
}

TEST_F(WelcomeTest, AlikeNamesAndABlankNameAreYellow)
{
    // The first name equals Asha Menon once trimmed and compared without letter case. The second
    // is blank and matches the hidden empty row, so it is marked although only one patient has no
    // name.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO PATIENT (code, Name) VALUES ('P5', ' asha MENON '), ('P6', '')")));
    admit(QStringLiteral("I0005"), QStringLiteral("P5"), QStringLiteral("C1"), QDate(2024, 5, 4));
    admit(QStringLiteral("I0006"), QStringLiteral("P6"), QStringLiteral("C1"), QDate(2024, 5, 5));
    welcome& w = open();
    QStringList yellow;
    for (int row = 1; row < w.fg1->rowCount(); ++row)
        if (w.fg1->item(row, 1)->background().color() == QColor(255, 255, 0))
            yellow.append(w.fg1->item(row, 0)->text());
    // The order is that of the list, highest number first. I0001 is marked together with I0005
    // because both rows of a pair count as alike.
    EXPECT_EQ(yellow, (QStringList{QStringLiteral("I0006"), QStringLiteral("I0005"), QStringLiteral("I0001")}));
    // Row 2 is I0005, whose name cell is yellow; its number cell must have no brush at all.
    EXPECT_EQ(w.fg1->item(2, 0)->background().style(), Qt::NoBrush) << "only the name cell";
}

TEST_F(WelcomeTest, AUserWhoseRowHidesAdmissionsSeesNoList)
{
    // Only 1 hides the list. The last value is a null of integer type and stands for a user for
    // whom nothing was ever set; it must act like 0.
    for (const auto& [value, hidden] : {std::pair{QVariant(1), true}, {QVariant(0), false},
                                        {QVariant(QMetaType::fromType<int>()), false}}) {
        SCOPED_TRACE(value.toString().toStdString());
        // The row is changed before the window is opened, because the setting takes effect while
        // the form loads. Each round gets a new window.
        executeQuery(SqlFragment(QStringLiteral("UPDATE USERROLE SET hideAdmission = ? WHERE username = 'ZEV'"), {value}));
        welcome& w = open();
        EXPECT_EQ(w.fg1->isHidden(), hidden);
        EXPECT_EQ(w.Shape1->isHidden(), hidden);
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label13"))->isHidden(), hidden);
        // The count must go with the list, or it would still tell how many patients are admitted.
        EXPECT_EQ(w.lblpatno->text().isEmpty(), hidden);
        EXPECT_TRUE(w.Command1->isHidden());
    }
}

TEST_F(WelcomeTest, NoAdmittedPatientShowsTheHeadingAlone)
{
    executeQuery(SqlFragment(QStringLiteral("UPDATE BILLS SET discharge = 'Y'")));
    welcome& w = open();
    // The one row left is the hidden empty one. The count line is then blank and does not say 0,
    // and the grid stays in view, unlike for a user who may not see admissions.
    EXPECT_EQ(w.fg1->rowCount(), 1);
    EXPECT_EQ(w.lblpatno->text(), u"");
    EXPECT_FALSE(w.fg1->isHidden());
}

TEST_F(WelcomeTest, TheInformationLinesAndTheUnreadMessages)
{
    welcome& w = open();
    EXPECT_EQ(label(w, "Label3")->text(), u"Login Name : ZEV");
    EXPECT_EQ(label(w, "Label6")->text(), u"City Care Hospital");
    EXPECT_EQ(label(w, "VERCAP")->text(), QStringLiteral("Version ") + app().appVersion);
    EXPECT_TRUE(label(w, "lbldbpath")->text().startsWith(QLatin1Char('(') + app().databaseType + QLatin1Char(')')));
    EXPECT_EQ(label(w, "Label4")->text(), welcomeDateText(serverDate()));
    EXPECT_TRUE(w.lblmsgno->isHidden());
    EXPECT_FALSE(w.cmdwizard->isVisible()) << "no set-up wizard to start";
    // The window looks for messages every ten seconds; the test calls the timer's method itself
    // instead of waiting.
    EXPECT_EQ(w.Timer1->interval(), 10000);
    EXPECT_TRUE(w.Timer1->isActive());

    // Three of the five count: the unread ones to ZEV, with "zev" taken as the same user. The
    // message already read and the one to USER are left out, which gives the 3 in the text below.
    const char* rows[][2] = {{"ZEV", "N"}, {"ZEV", "N"}, {"zev", "N"}, {"ZEV", "Y"}, {"USER", "N"}};
    for (const auto& [to, read] : rows)
        executeQuery(SqlFragment(QStringLiteral("INSERT INTO zqmsg (fuser, touser, message, isread) VALUES ('USER', ?, 'Hi', ?)"),
                                 {QString::fromLatin1(to), QString::fromLatin1(read)}));
    w.Timer1_Timer();
    EXPECT_EQ(w.lblmsgno->text(), u"You Have 3 Unread Messages");
    EXPECT_FALSE(w.lblmsgno->isHidden());
}

TEST_F(WelcomeTest, TheBackupLineBlinksRedAndBlackOnlyWhenOld)
{
    // The backups below are dated from the server's clock, the same source the date on the screen
    // is checked against, so a difference to the local clock can't shift the day.
    const QDateTime now = serverDate();
    {
        welcome& w = open();
        EXPECT_EQ(label(w, "lblLastBackup")->text(), u"No Backup taken");
        EXPECT_TRUE(w.Timer2->isActive());
        EXPECT_EQ(w.Timer2->interval(), 1000);
        QLabel* line = label(w, "lblLastBackup");
        QStringList colours;
        // The first tick turns the line red and the following ones alternate, so three ticks show
        // both changes without waiting for the timer of one second.
        for (int tick = 0; tick < 3; ++tick) {
            w.Timer2_Timer();
            colours.append(line->palette().color(QPalette::WindowText).name());
        }
        EXPECT_EQ(colours, (QStringList{QStringLiteral("#ff0000"), QStringLiteral("#000000"), QStringLiteral("#ff0000")}));
    }
    addBackup(now.addDays(-1), QStringLiteral("/srv/backups"));
    EXPECT_FALSE(open().Timer2->isActive()) << "yesterday's backup";
    // Yesterday's backup is deleted first. The newest one decides, so with it still there the
    // backup of two days ago would not count.
    executeQuery(SqlFragment(QStringLiteral("DELETE FROM Data_Backup_Info")));
    addBackup(now.addDays(-2), QStringLiteral("/srv/backups"));
    welcome& w = open();
    EXPECT_TRUE(w.Timer2->isActive()) << "two days ago";
    EXPECT_TRUE(label(w, "lblLastBackup")->text().remove(QChar(0x200B)).contains(QStringLiteral(" at /srv/backups")));
}

TEST_F(WelcomeTest, TheWizardButtonStartsTheWizardAndReloads)
{
    // The wizard is registered before ShowWizard is asked, so that there is one to start and the
    // button appears.
    registerFake(QStringLiteral("frmVelaWizard"));
    welcome& w = open();
    ASSERT_TRUE(w.ShowWizard());
    EXPECT_TRUE(w.cmdwizard->isVisible());
    // The discharge is written after the list was filled, so I0003 can only vanish if the click on
    // the button really loads the list again.
    executeQuery(SqlFragment(QStringLiteral("UPDATE BILLS SET discharge = 'Y' WHERE Patno = 'I0003'")));
    w.cmdwizard->click();
    ASSERT_EQ(openedForms().size(), 1);
    EXPECT_EQ(openedForms()[0].name, u"frmVelaWizard");
    // The list is filled again by registration number, the direction rule applied once more.
    EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("I0001"), QStringLiteral("I0002")}));
    EXPECT_EQ(w.lblpatno->text(), u"Total No. Of Admitted Patients (25 max) 2");
}

TEST_F(WelcomeTest, StartUpOpensItByNameInTheMainWindow)
{
    // The name has to be known before openForm is called. Opened without the modal flag, the form
    // becomes a window inside the main window's area.
    registerWelcomeForms();
    MDIForm1 window;
    window.show();
    openForm(QStringLiteral("welcome"), {}, false);
    ASSERT_EQ(window.area()->subWindowList().size(), 1);
    // The cast gives null if the sub-window holds another kind of widget, so the ASSERT also
    // checks that the name led to the right form.
    auto* shown = qobject_cast<welcome*>(window.area()->subWindowList().first()->widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(column(*shown, 0).size(), 3);

    window.resize(900, 720);
    window.area()->subWindowList().first()->resize(760, 660);
    saveScreenshot(window, QStringLiteral("vitalora-welcome"));
}

// Another desk's window in front admits one patient and discharges another; when the clerk comes
// back to the welcome window the list shows who is admitted now, in the order it had.
TEST_F(WelcomeTest, TheListIsFilledAgainWhenTheWindowComesToTheFrontAfterAnAdmissionOrADischarge)
{
    registerWelcomeForms();
    MDIForm1 window;
    // A maximised state is cleared first, so that the size set next is the one the window gets.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(0, 0, 1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    openForm(QStringLiteral("welcome"), {}, false);
    QMdiSubWindow* screen = window.area()->subWindowList().first();
    auto* shown = qobject_cast<welcome*>(screen->widget());
    ASSERT_NE(shown, nullptr);
    // Turns the list from its opening order to ascending. A refill that fell back to the opening
    // order would then be noticed at the end.
    doubleClickHeader(*shown, 0); // the registration numbers ascending
    const QStringList before = column(*shown, 0);
    EXPECT_EQ(before, (QStringList{QStringLiteral("I0001"), QStringLiteral("I0002"), QStringLiteral("I0003")}));

    auto* admissionDesk = new QWidget;
    admissionDesk->resize(400, 300);
    showModeless(admissionDesk);
    // The new window must really have taken the front, or the click below would not bring the
    // welcome window back and nothing would be tested.
    ASSERT_NE(window.area()->activeSubWindow(), screen);
    // P4 had the discharged admission I0004 and now comes in again under a new number, so the list
    // must go by the admission and not by the patient.
    admit(QStringLiteral("I0005"), QStringLiteral("P4"), QStringLiteral("C2"), QDate(2024, 5, 6));
    executeQuery(SqlFragment(QStringLiteral("UPDATE BILLS SET discharge = 'Y' WHERE Patno = 'I0002'")));
    EXPECT_EQ(column(*shown, 0), before) << "nothing refills a window behind";

    // The position is worked out before the click, because the click brings the window to the
    // front and the refill replaces the rows.
    const QPoint onGrid = shown->fg1->visualItemRect(shown->fg1->item(1, 1)).center();
    QTest::mouseClick(shown->fg1->viewport(), Qt::LeftButton, {}, onGrid);
    EXPECT_EQ(window.area()->activeSubWindow(), screen);
    EXPECT_EQ(column(*shown, 0),
              (QStringList{QStringLiteral("I0001"), QStringLiteral("I0003"), QStringLiteral("I0005")}));
    // Coming to the front keeps the direction. This differs from the reload after the wizard,
    // which applies the turning rule once more.
    EXPECT_EQ(shown->order().direction, u"ASC") << "the order it had";
    // One patient came and one left, so the count is 3 as before; the list above is what tells the
    // refill apart from the old state.
    EXPECT_EQ(shown->lblpatno->text(), u"Total No. Of Admitted Patients (25 max) 3");
}

} // namespace
} // namespace vitalora::test
