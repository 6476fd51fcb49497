// Every window within reach. Each form registered at start-up is shown by a menu item clicked
// offscreen, or opened by a window or routine named in the table below (which is itself reached),
// or named in the README's "Windows that nothing opens" with its reason; each of the main window's
// procedures stands behind a menu item or in that list. The added items open their windows wholly
// on a 1280x800 screen and in front; the guarded ones open for a MANAGER and refuse a USER with
// the guard's message; a click on the welcome window's unread-messages line opens the inbox, and
// the line counts again once messages are read.

#include "menu_additions.h"
#include "core/money_acts.h"
#include "support/hospital_rows.h"
#include "support/logged_in_role.h"
#include "support/test_database.h"

#include "app/program_forms.h"
#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "core/menu_tree.h"
#include "core/welcome.h"
#include "core/welcome_form.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "messages/internal_messages.h"
#include "messages/message_forms.h"
#include "opd/patient_cards_form.h"
#include "ui/form_runner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <tuple>

namespace vitalora::test {
namespace {

// ---- what the walk sees ---------------------------------------------------------------------------

const QRect kScreen(0, 0, 1280, 800);

// The registered forms as they are shown: a window of its own or a child window of the main window
// whose object name is a registered form's.
class ShowRecorder : public QObject {
public:
    ShowRecorder()
    {
        for (const QString& name : registeredForms().keys())
            names_.insert(name.toLower(), name);
        qApp->installEventFilter(this);
    }
    ~ShowRecorder() override { qApp->removeEventFilter(this); }

    QString registeredName(const QWidget* w) const { return names_.value(w->objectName().toLower()); }
    // The forms shown since the last call, in the order shown.
    QStringList take() { return std::exchange(shown_, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const QString name = registeredName(w);
            if (!name.isEmpty() && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) &&
                !shown_.contains(name))
                shown_.append(name);
        }
        return false;
    }

private:
    QHash<QString, QString> names_;
    QStringList shown_;
};

// A modal form once shown: where it stands and whether it has the focus; then it is closed.
class ModalPlacement : public ModalDriver {
public:
    void drive(QWidget* form) override
    {
        const bool active = QTest::qWaitForWindowActive(form, 1000);
        seen.append({form->objectName(), kScreen.contains(form->frameGeometry()), active});
        // The administrator challenge answered, so that what it guards opens.
        if (auto* challenge = qobject_cast<FRMCHKRUN*>(form)) {
            const ChallengeRule rule = ChallengeRule::defaults();
            const qint64 code = challenge->Label1->isHidden() ? rule.dateCode(QDate::currentDate())
                                                              : rule.numberCode(challenge->Label1->text().toLongLong());
            challenge->Text1->setText(QString::number(code));
            challenge->Command1->click();
        }
        // The OPD billing window's first question answered, so that the window opens.
        if (auto* kind = qobject_cast<getpattype*>(form))
            kind->cmdGeneral->click();
        form->hide();
    }
    struct Seen {
        QString name;
        bool inView;
        bool active;
    };
    QList<Seen> seen;
};

class MenuReachTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        insertDefaultData(QStringLiteral("pw"));
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
        app().labLinkOn = true;
        registerProgramForms();
        ui().noteUnexpectedMessages(true);
        installModalDriver(&placement);
    }
    void TearDown() override
    {
        installModalDriver(&modal());
        DbTest::TearDown();
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void showAt1280x800(MDIForm1& window)
    {
        window.setWindowState(Qt::WindowNoState);
        window.setGeometry(kScreen);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // What one click on an item left open: the new child windows and windows of their own.
    struct Opened {
        QList<QPointer<QMdiSubWindow>> children;
        QList<QPointer<QWidget>> windows;
    };
    static Opened click(MDIForm1& window, const QString& control)
    {
        const QList<QMdiSubWindow*> childrenBefore = window.area()->subWindowList();
        const QList<QWidget*> windowsBefore = QApplication::topLevelWidgets();
        window.menuItem(control)->trigger();
        settle();
        Opened opened;
        for (QMdiSubWindow* sub : window.area()->subWindowList(QMdiArea::CreationOrder))
            if (!childrenBefore.contains(sub) && sub->isVisible())
                opened.children.append(sub);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!windowsBefore.contains(w) && w->isVisible() && w != &window && !qobject_cast<QMenu*>(w))
                opened.windows.append(w);
        return opened;
    }
    static void closeAll(const Opened& opened)
    {
        for (const auto& sub : opened.children)
            if (sub)
                sub->close();
        for (const auto& w : opened.windows)
            if (w)
                w->close();
        settle();
        for (const auto& sub : opened.children)
            delete sub.data();
        for (const auto& w : opened.windows)
            delete w.data();
        settle();
    }

    // Rows the added windows open on: OPD types for the visit forms, a vacant room, a registration.
    static void writeHospital()
    {
        for (const char* type : {"1", "2", "3", "4", "5"})
            executeQuery(SqlFragment(QStringLiteral("insert into opdtype(code, name) values(?, ?)"),
                                     {QString::fromLatin1(type), QStringLiteral("Type ") + QString::fromLatin1(type)}));
        registrationRow(QStringLiteral("O1"), QStringLiteral("O"), stamp(2026, 3, 1)).write();
        TableRow(QStringLiteral("rtype")).set("code", "GEN").set("name", "General").write();
        TableRow(QStringLiteral("roommast"))
            .set("code", "G1")
            .set("name", "Bed G1")
            .set("rtype", "GEN")
            .set("status", "V")
            .write();
        // Receipts may be deleted, so that the receipt deletion opens.
        const QString deletion = QStringLiteral("SYOPDELRECT");
        if (syprop* existing = app().tuningCache.find(deletion))
            existing->varval = QStringLiteral("Y");
        else
            app().tuningCache.add(syprop{deletion, deletion, QStringLiteral("Y")}, deletion);
    }

    ModalPlacement placement;
};

// The commands the walk leaves alone: leaving the program and starting another one.
bool leftAlone(const MenuEntry& entry)
{
    return entry.kind != MenuItemKind::Command || entry.command.kind == CommandKind::Nothing ||
           entry.command.own == OwnCommand::Exit || entry.command.own == OwnCommand::Calculator;
}

// ---- the openers of the forms no menu item shows ----------------------------------------------

// A form and what opens it: another registered form, or one of the roots below. The test checks
// that the opener is registered (or a root) and is itself reached.
struct Opener {
    const char* form;
    const char* by;
    const char* how;
};
// The program's own steps that open windows.
const char* const kRoots[] = {"start-up", "closing the main window", "an unexpected error"};

// By a registered form, a menu item (its control name) or a root.
const Opener kOpeners[] = {
    {"LoginFrm", "start-up", "the login"},
    {"frmVELConnectionStr", "start-up", "no connection file"},
    {"welcome", "start-up", "beside the main window"},
    {"frmlaborders", "start-up", "lab orders a save cut short left without bill lines"},
    {"frmGoodBye", "closing the main window", "the backup offered"},
    {"frmDetailError", "an unexpected error", "showErrorDetail"},
    {"frmVelaWizard", "welcome", "Start Wizard"},
    {"frminfo", "welcome", "the right button on a patient"},
    {"vacant", "mnuvacant", "filled without being shown"},
    {"testform", "mnuvacant", "the vacant rooms in the report viewer"},
    {"frmcustrep", "testform", "the viewer's custom report"},
    {"frmsrchstr", "testform", "the viewer's search"},
    {"CrystalPrint", "testform", "the viewer's print"},
    {"frmZevReportingGrid", "Mnutcr", "a report run to the grid viewer"},
    {"frmhtmlfile", "Mnutcr", "a report exported to HTML"},
    {"frmViewHTML", "Mnutcr", "a report shown as HTML"},
    {"Frmmail", "Mnutcr", "a report's PDF sent by mail"},
    {"frmmailsettings", "Frmmail", "the mail settings"},
    {"frmprintprops", "Mnutcr", "the parameter form's print properties"},
    {"fileName", "Printbill", "a bill printed to a file"},
    {"frmDosEDit", "Printbill", "the DOS print's preview editor"},
    {"frmEmailCommonReport", "Printbill", "the bill's print window sent as PDF by mail"},
    {"frmBillprintSetting", "Printbill", "the IPD bill's print settings"},
    {"frmOPDBillSettings", "Printbill", "the OPD bill's print settings"},
    {"frmipdreceiptcrystalseeting", "Reciept", "the receipt's settings"},
    {"frmReceiptSettings", "Reciept", "the OPD receipt's settings"},
    {"frmcrystalreceipt", "Reciept", "an IPD receipt in its Windows layout"},
    {"PrintopdBill", "Reciept", "an OPD bill in its layout"},
    {"PrintopdRct", "Reciept", "an OPD receipt in its layout"},
    {"crysadmissionform", "frmadconst", "the admission form printed"},
    {"frmalign", "frmbillset", "a field's alignment in the template"},
    {"consdetails", "ipdfrm", "a line's consultant details"},
    {"fAddRoom", "ipdfrm", "Transfer Room"},
    {"formPAckage", "ipdfrm", "a package on the bill"},
    {"frmdptcons", "ipdfrm", "the department concessions"},
    {"frmprvadjustment", "ipdfrm", "adjustment against previous payments"},
    {"frmcrnote", "frmpcrdetails", "a credit note"},
    {"formrefpay", "frmpcrdetails", "a refund"},
    {"frmaddbillopd", "frmpcrdetails", "a payment over several OPD bills"},
    {"frmopdcardsearchform", "frmaddbillopd", "a search by OPD card"},
    {"frmSrchPatient", "frmchangepanel", "a patient searched for"},
    {"frmPatientBillDetails", "frmSrchPatient", "F7: the patient's earlier visits"},
    {"DptDiscOPD", "acctformopd", "the department discounts"},
    {"frmOPDsett", "acctformopd", "the OPD billing settings"},
    {"frmOPDBillSetting", "frmnewOPD", "the OPD card's print settings"},
    {"frmadmissiontuning", "frmnewipdreg", "a key on the IPD registration"},
    {"frmsettingadmission", "frmnewipdreg", "the admission settings"},
    {"frmIPDBillSttings", "frmsettingadmission", "the bill layout"},
    {"frmdelReciept", "mnudelrectno", "when receipts may be deleted"},
    {"frmservicetax", "Frmpanelmast", "the panel's service tax"},
    {"frmTPAPrint", "frmTPA", "the claim form"},
    {"pnlrate", "Servlist", "a service's panel rates"},
    {"Panelservicerate", "mnupanelservicewiserate", "after the panel is chosen"},
    {"consultantcut", "consultantserlist", "a service opened from the list"},
    {"frmdefcut", "frmdeptwisecuts", "a department opened"},
    {"frmdefineroomwisecut", "frmdeptwisecutRoomTypewise", "a department opened"},
    {"frmdiagformat", "frmDiscSummary", "the diagnosis format"},
    {"frmDissumset", "frmDiscSummary", "the page set-up"},
    {"frmrichtxt", "frmDiscSummary", "a section's rich text"},
    {"PrintDiscSumm", "frmDiscSummary", "the print preview"},
    {"frmdbformHelp", "mnudepartment", "F1 on a master"},
    {"frmdbformPrint", "mnudepartment", "a master's print"},
    {"frmrichtbox", "mnudepartment", "a master's memo field"},
    {"frmHelponRoom", "frmSysTun", "the room help"},
    {"frmexport", "frmxtraoptions", "Data Transfer"},
    {"frmImportSettings", "frmxtraoptions", "the import settings"},
    {"frmLabMap", "frmxtraoptions", "the lab codes"},
    {"resetcounters", "frmxtraoptions", "the counters"},
};

// The names in backquotes of the README's "Windows that nothing opens".
QSet<QString> namesLeftOut()
{
    QFile readme(QStringLiteral(VITALORA_TEST_FOLDER "/../../README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QStringLiteral("### Windows that nothing opens"));
    EXPECT_GE(from, 0);
    const qsizetype to = text.indexOf(QStringLiteral("\n### "), from + 1);
    const QString section = text.mid(from, to < 0 ? -1 : to - from);
    QSet<QString> names;
    static const QRegularExpression quoted(QStringLiteral("`([A-Za-z0-9_.]+)`"));
    for (auto it = quoted.globalMatch(section); it.hasNext();)
        names.insert(it.next().captured(1).toLower());
    return names;
}

TEST_F(MenuReachTest, EveryRegisteredFormIsReachedByAMenuItemAnOpenerOrTheReadmesList)
{
    writeHospital();
    MDIForm1 window;
    showAt1280x800(window);
    ShowRecorder recorder;
    QHash<QString, QString> byItem; // form (lower case) -> the item that showed it
    for (const MenuEntry& entry : menuTree()) {
        if (leftAlone(entry) || !window.menuItem(entry.control)->isEnabled())
            continue;
        SCOPED_TRACE(entry.control.toStdString());
        const Opened opened = click(window, entry.control);
        for (const QString& form : recorder.take())
            if (!byItem.contains(form.toLower()))
                byItem.insert(form.toLower(), entry.control);
        closeAll(opened);
    }

    QSet<QString> roots;
    for (const char* root : kRoots)
        roots.insert(QString::fromLatin1(root));
    QHash<QString, QString> openerOf;
    for (const Opener& o : kOpeners) {
        SCOPED_TRACE(o.form);
        EXPECT_TRUE(isFormRegistered(QString::fromLatin1(o.form))) << "a table row for a form nobody registers";
        const QString by = QString::fromLatin1(o.by);
        EXPECT_TRUE(roots.contains(by) || isFormRegistered(by) || window.menuItem(by))
            << o.by << " is no window, item or step";
        openerOf.insert(QString::fromLatin1(o.form).toLower(), QString::fromLatin1(o.by));
    }
    // Reached: shown by an item, or opened by a root or by a reached form.
    std::function<bool(const QString&, int)> reached = [&](const QString& form, int depth) {
        if (byItem.contains(form.toLower()) || roots.contains(form) || window.menuItem(form))
            return true;
        const QString by = openerOf.value(form.toLower());
        return depth < 10 && !by.isEmpty() && reached(by, depth + 1);
    };
    const QSet<QString> leftOut = namesLeftOut();
    QStringList none;
    for (const QString& form : registeredForms().keys())
        if (!reached(form, 0) && !leftOut.contains(form.toLower()))
            none.append(form);
    none.sort(Qt::CaseInsensitive);
    EXPECT_TRUE(none.isEmpty()) << "reached by nothing and not in the README: " << none.join(u' ').toStdString();
    // A window a menu item shows is no longer left out.
    for (auto it = byItem.cbegin(); it != byItem.cend(); ++it)
        EXPECT_FALSE(leftOut.contains(it.key())) << it.key().toStdString() << " is shown by " << it.value().toStdString();
    for (const Opener& o : kOpeners)
        EXPECT_TRUE(reached(QString::fromLatin1(o.by), 0))
            << o.form << ": its opener " << o.by << " is reached by nothing";

    // The window's procedures: each is run by a menu item or said in the README.
    for (const MainWindowProcedure& p : unboundProcedures()) {
        bool onMenu = false;
        for (const MenuEntry& entry : menuTree())
            onMenu = onMenu || (entry.kind == MenuItemKind::Command && sameCommand(entry.command, p.command));
        EXPECT_TRUE(onMenu || leftOut.contains(p.name.toLower())) << p.name.toStdString();
    }
}

// Every added item opens its window on a 1280x800 screen wholly in view and in front: a child
// window inside the main window's area and the active one, a window of its own (a report's viewer)
// or a modal form (a report's parameter form) inside the screen with the focus.
TEST_F(MenuReachTest, EveryAddedItemOpensItsWindowWhollyInViewAndInFront)
{
    writeHospital();
    MDIForm1 window;
    showAt1280x800(window);
    QMdiArea* area = window.area();
    for (const AddedItem& added : kAdded) {
        const QString control = QString::fromLatin1(added.control);
        const MenuEntry* entry = findMenuEntry(control);
        if (!entry || entry->kind != MenuItemKind::Command)
            continue;
        SCOPED_TRACE(added.control);
        ASSERT_TRUE(window.isItemBuilt(control));
        ASSERT_TRUE(window.menuItem(control)->isEnabled());
        placement.seen.clear();
        const Opened opened = click(window, control);
        EXPECT_FALSE(opened.children.isEmpty() && opened.windows.isEmpty() && placement.seen.isEmpty()) << "no window";
        const QRect room(area->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
        EXPECT_TRUE(kScreen.contains(room));
        for (const auto& sub : opened.children) {
            EXPECT_TRUE(QRect(QPoint(0, 0), room.size()).contains(sub->geometry())) << sub->windowTitle().toStdString();
        }
        if (!opened.children.isEmpty()) {
            EXPECT_EQ(area->activeSubWindow(), opened.children.last().data());
        }
        for (const auto& w : opened.windows) {
            EXPECT_TRUE(kScreen.contains(w->frameGeometry())) << w->objectName().toStdString();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, 1000)) << w->objectName().toStdString() << " in front";
        }
        for (const ModalPlacement::Seen& seen : placement.seen) {
            EXPECT_TRUE(seen.inView) << seen.name.toStdString();
            EXPECT_TRUE(seen.active) << seen.name.toStdString() << " in front";
        }
        closeAll(opened);
    }
}

// The guarded added items: a MANAGER gets the window, a USER the guard's message (G3 says nothing)
// and no window.
TEST_F(MenuReachTest, GuardedItemsOpenForAManagerAndRefuseAUser)
{
    struct Case {
        const char* item;
        const char* form;
        const char* refusal; // nullptr: refused without a word
    };
    const char* const g1 = "You need Manager password to access this option";
    const char* const g2 = "Only Manager Can Access This Option";
    const Case cases[] = {
        {"mnupaymast", "dbformgrid", g2},     {"mnumaptarget", "frmmaptargetcodes", g2},
        {"mnugetdata", "frmgetdata", g2},     {"mnufinalize", "FRMFINALIZE", g2},
        {"mnuconsshare", "frmconsShare", g2}, {"mnumodopdrct", "frmmodify", g1},
        {"mnumodipdrct", "frmmodify", g1},    {"mnudelmsg", "frmdelmsg", nullptr},
    };
    MDIForm1 window;
    showAt1280x800(window);
    // The names of the windows a click opened: child windows, windows of their own, modal forms.
    const auto names = [this](const Opened& opened) {
        QStringList shown;
        for (const auto& sub : opened.children)
            shown.append(sub->widget() ? sub->widget()->objectName() : sub->objectName());
        for (const auto& w : opened.windows)
            shown.append(w->objectName());
        for (const ModalPlacement::Seen& seen : placement.seen)
            shown.append(seen.name);
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        setLoggedInRole(QStringLiteral("MANAGER"));
        placement.seen.clear();
        Opened opened = click(window, QString::fromLatin1(c.item));
        EXPECT_TRUE(names(opened).contains(QString::fromLatin1(c.form), Qt::CaseInsensitive))
            << names(opened).join(u' ').toStdString();
        closeAll(opened);

        setLoggedInRole(QStringLiteral("USER"));
        const QStringList before = ui().messages();
        placement.seen.clear();
        opened = click(window, QString::fromLatin1(c.item));
        EXPECT_TRUE(names(opened).isEmpty()) << names(opened).join(u' ').toStdString();
        const QStringList said = ui().messages().mid(before.size());
        EXPECT_EQ(said, c.refusal ? QStringList{QString::fromLatin1(c.refusal)} : QStringList{});
        closeAll(opened);
    }
}

// Other Reports > Service Report opens its form and its parameter form, each whole, and no other
// window beside them.
TEST_F(MenuReachTest, TheServiceReportOpensItsTwoFormsWholeAndNothingElse)
{
    MDIForm1 window;
    showAt1280x800(window);
    Opened opened = click(window, QStringLiteral("mnuservrep"));
    QStringList names;
    for (const auto& sub : opened.children) {
        ASSERT_TRUE(sub && sub->widget());
        names.append(sub->widget()->objectName());
        EXPECT_GE(sub->widget()->width(), 400) << names.last().toStdString();
        EXPECT_GE(sub->widget()->height(), 300) << names.last().toStdString();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Service"), QStringLiteral("reppara")}));
    EXPECT_TRUE(opened.windows.isEmpty());
    for (QWidget* w : window.area()->findChildren<QWidget*>())
        if (w->isVisible() && w->isWindow())
            ADD_FAILURE() << "a window of its own inside the area: " << w->metaObject()->className();
    closeAll(opened);
}

// The unread-messages line: a click opens the inbox (for a user whose menu rights show it); read messages leave the count at the next
// refresh, and when the inbox closes. The Utilities menu opens the same inbox, and sends a message
// to any user.
TEST_F(MenuReachTest, TheUnreadLineOpensTheInboxAndCountsAgainOnceMessagesAreRead)
{
    for (const auto& [code, text, hour] :
         {std::tuple{"M-0000001", "Bed 4 free", 9}, {"M-0000002", "Ward round at 11", 10}})
        executeQuery(SqlFragment(QStringLiteral("insert into zqmsg (code, fuser, touser, message, sendtime, isread) "
                                                "values (?, 'ASHA', 'ZEV', ?, ?, 'N')"),
                                 {QString::fromLatin1(code), QString::fromLatin1(text), stamp(2026, 3, 1, hour)}));
    MDIForm1 window;
    showAt1280x800(window);
    openForm(QStringLiteral("welcome"), {}, false);
    settle();
    auto* line = window.findChild<QLabel*>(QStringLiteral("lblmsgno"));
    ASSERT_NE(line, nullptr);
    auto* home = qobject_cast<welcome*>(line->window() == &window ? line->parentWidget() : line->window());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("You Have 2 Unread Messages"));
    ASSERT_TRUE(line->isVisible());

    QTest::mouseClick(line, Qt::LeftButton);
    settle();
    QMdiSubWindow* inboxWindow = window.area()->activeSubWindow();
    ASSERT_NE(inboxWindow, nullptr);
    auto* inbox = qobject_cast<frminbox*>(inboxWindow->widget());
    ASSERT_NE(inbox, nullptr) << "the inbox in front";
    ASSERT_EQ(inbox->fg1->rowCount(), 2);
    QTest::mouseClick(inbox->fg1->viewport(), Qt::LeftButton, {},
                      inbox->fg1->visualItemRect(inbox->fg1->item(0, 0)).center());
    EXPECT_EQ(unreadMessageCount(QStringLiteral("ZEV")), 1);
    home->Timer1_Timer();
    EXPECT_EQ(line->text(), QStringLiteral("You Have 1 Unread Messages"));

    QTest::mouseClick(inbox->fg1->viewport(), Qt::LeftButton, {},
                      inbox->fg1->visualItemRect(inbox->fg1->item(1, 0)).center());
    EXPECT_EQ(unreadMessageCount(QStringLiteral("ZEV")), 0);
    const QPointer<frminbox> gone(inbox);
    inboxWindow->close();
    settle();
    settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(line->isHidden()) << "nothing left unread once the inbox closes";

    Opened opened = click(window, QStringLiteral("mnuinbox"));
    ASSERT_EQ(opened.children.size(), 1);
    EXPECT_NE(qobject_cast<frminbox*>(opened.children.first()->widget()), nullptr);
    closeAll(opened);

    // A user whose menu rights hide the inbox: the line says so and opens nothing.
    executeQuery(SqlFragment(QStringLiteral("insert into zqmsg (code, fuser, touser, message, sendtime, isread) "
                                            "values ('M-0000003', 'ASHA', 'ZEV', 'Lab closed', ?, 'N')"),
                             {stamp(2026, 3, 1, 12)}));
    executeQuery(SqlFragment(QStringLiteral("insert into menuitem (code, name) values ('ZEV', 'mnuinbox')")));
    readMenuRightsAsStartUp();
    home->Timer1_Timer();
    ASSERT_TRUE(line->isVisible());
    const qsizetype before = window.area()->subWindowList().size();
    ui().expectMessage(QStringLiteral("You have no right to open the inbox (Message Inbox is hidden from ZEV)"));
    QTest::mouseClick(line, Qt::LeftButton);
    settle();
    ui().verifyDone();
    EXPECT_EQ(window.area()->subWindowList().size(), before) << "no inbox opened";
    executeQuery(SqlFragment(QStringLiteral("delete from menuitem")));
    readMenuRightsAsStartUp();

    bool sendShown = false;
    installModalDriver(&modal());
    modal().expectForm(QStringLiteral("frmzqmsg"), [&](QWidget* w) {
        auto* send = static_cast<frmzqmsg*>(w);
        sendShown = true;
        EXPECT_TRUE(send->Combo1->isEnabled()) << "any recipient";
        EXPECT_TRUE(send->Combo1->currentText().isEmpty());
        send->hide();
    });
    click(window, QStringLiteral("mnusendmsg"));
    EXPECT_TRUE(sendShown);
}

} // namespace
} // namespace vitalora::test
