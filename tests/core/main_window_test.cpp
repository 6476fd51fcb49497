// The main window: its menu tree as built, the guards and the loading rules per role, the
// not-built mark, and the commands that open forms, call procedures or carry steps of their own.

#include "menu_additions.h"
#include "core/money_acts.h"
#include "support/test_database.h"

#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/main_window.h"
#include "core/menu_rules.h"
#include "core/menu_tree.h"
#include "data/app_state.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "ui/form_runner.h"
#include "ui/search_list_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

namespace vitalora::test {
namespace {

// ---- stand-ins for the forms and procedures of other parts ------------------------------------

struct Opened {
    // The name as it was registered, kept in the caller's spelling, so tests compare it with the
    // exact case used in registerFake.
    QString name;
    // The members as the command passed them to the creator. They are copied when the form is
    // built, so a test can still read them after the form has been closed and deleted.
    QVariantMap members;
};
// Each creator made by registerFake appends to this one list, and the tests read it in opening
// order. It is a function static, so it outlives a test: the fixtures clear it in SetUp, and
// without that the size checks would count forms opened by an earlier test.
QList<Opened>& opened()
{
    static QList<Opened> list;
    return list;
}
// The counterpart of opened() for procedures. An entry is the name with the number of arguments in
// brackets, so openPatientMaster(2) means called with two arguments. The values of the arguments
// are not kept. The fixtures clear this list as well.
QStringList& called()
{
    static QStringList list;
    return list;
}

// A form of another part: a window of that name with a label Label1 and a check box Check1, that
// keeps the members it was given and hands them back.
class FakeForm : public QWidget {
public:
    // The members are stored twice on purpose: as a map, which the reader callback of registerFake
    // returns, and as dynamic properties, which a test can read from a plain QWidget pointer
    // without knowing this class.
    FakeForm(const QString& name, const QVariantMap& members) : members(members)
    {
        // The object names are what findChild looks up. Label1 starts as "Receipt No" without a
        // full stop, so a test can tell a command that sets the caption to "Receipt No." from one
        // that leaves it alone.
        setObjectName(name);
        (new QLabel(QStringLiteral("Receipt No"), this))->setObjectName(QStringLiteral("Label1"));
        (new QCheckBox(this))->setObjectName(QStringLiteral("Check1"));
        // The temporary byte array behind constData() lives until the end of the full expression,
        // so the pointer is still valid while setProperty runs. Splitting this into two statements
        // would leave it dangling.
        for (auto it = members.cbegin(); it != members.cend(); ++it)
            setProperty(it.key().toLatin1().constData(), it.value());
    }
    QVariantMap members;
};

// Registers a form under the name with two callbacks: one records the opening and builds the
// window, the other reads the members back. Call it before the window is built, or call
// refreshBuiltMarks() afterwards, otherwise the menu item that opens the form stays disabled.
void registerFake(const QString& name)
{
    // The name is captured by value because the callback is run long after this function has
    // returned.
    registerForm(name, {[name](const QVariantMap& members) -> QWidget* {
                            // The record is made before the widget is built, so an entry in
                            // opened() means that the creator ran. A shared form that is merely
                            // brought forward adds no entry.
                            opened().append({name, members});
                            return new FakeForm(name, members);
                        },
                        [](QWidget* form) { return static_cast<FakeForm*>(form)->members; }});
}

// Adds a procedure that does nothing except note its call. A menu item bound to a procedure counts
// as built once that procedure is registered, so this also serves to enable such items.
void registerFakeProcedure(const QString& name)
{
    mainProcedures().add(name, [name](const QVariantList& arguments) {
        called().append(name + QStringLiteral("(") +
                        QString::number(arguments.size()) + QStringLiteral(")"));
    });
}

// The names in opening order, with repeats kept, so comparing the whole list also proves that
// nothing else was opened.
QStringList openedNames()
{
    QStringList names;
    for (const Opened& o : opened())
        names.append(o.name);
    return names;
}

// Sets a tuning value in the cache alone; the SYSTUN table is not touched, so a later
// loadTuningCache() would work from the table and not from this value.
void setSetting(const QString& code, const QString& value)
{
    // An existing entry is changed in place through the pointer. Only a code the cache doesn't
    // hold is added, with the code standing in for the second field too, so setting the same code
    // twice leaves one entry.
    if (syprop* existing = app().tuningCache.find(code))
        existing->varval = value;
    else
        app().tuningCache.add(syprop{code, code, value}, code);
}

// Types the code the challenge expects (the shown number's in the number mode, today's in the date
// mode) and presses OK.
void answerChallenge(QWidget* form)
{
    // A wrong form gives null here and the assertion returns from this helper. It does not stop
    // the calling test, which goes on after the modal form.
    auto* challenge = qobject_cast<FRMCHKRUN*>(form);
    ASSERT_NE(challenge, nullptr);
    const ChallengeRule rule = ChallengeRule::defaults();
    // The mode is told by whether Label1 was explicitly hidden. isHidden() is used because
    // isVisible() is also false for a label whose window is not on screen, which would make the
    // number mode look like the date mode.
    const qint64 code = challenge->Label1->isHidden()
                            ? rule.dateCode(QDate::currentDate())
                            : rule.numberCode(challenge->Label1->text().toLongLong());
    // The code has to be in the box before the click, because click() runs the connected handler
    // at once, before it returns.
    challenge->Text1->setText(QString::number(code));
    challenge->Command1->click();
}

// Leaves the challenge by its Command2 button. Tests use it to show that a refused challenge stops
// the command behind it.
void cancelChallenge(QWidget* form)
{
    static_cast<FRMCHKRUN*>(form)->Command2->click();
}

// Fixture for the tests that need no database. Each one starts as user ZEV with the role MANAGER
// and with empty opened() and called() lists. A test about another role sets it before building
// the window when the loading rules matter, or after it when only the guard of a command matters.
class MainWindowTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so that the role and user set below are laid over its fresh
        // state and not the other way round.
        VitaloraTest::SetUp();
        opened().clear();
        called().clear();
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
    }

    // Counts the child windows in the MDI area. Modal forms are run outside it, so they leave this
    // number unchanged.
    int subWindows(const MDIForm1& window) const { return static_cast<int>(window.area()->subWindowList().size()); }
};

// ---- the tree ---------------------------------------------------------------------------------

struct ExpectedItem {
    // Depth in the tree: 0 is a title on the menu bar, 1 an item of its menu, and so on down to 4.
    // The parent is not written down; it is the nearest earlier entry with a level one lower.
    int level;
    const char* control;
    // Compared character by character with the action's text, including ampersands, double spaces
    // and trailing spaces. An empty caption stands for a separator.
    const char* caption;
    // The shortcut in Qt's portable text form, or an empty string for an item without one.
    const char* key;
};

// The order is that of a depth-first walk, so a new row must stand where the item appears in the
// menu. For example mnuconscutdepwise at level 3 belongs to mnuconscut at level 2, which belongs
// to mnuAdditonamaster at level 1. The spelling of the captions is that of the menus, so changing
// it here alone breaks the test. The number of rows is also used in the window list test.
const ExpectedItem kTree[] = {
        {0, "Master", "&Master", ""},
        {1, "mnuroomtype", "&Room Type", ""},
        {1, "mnudepartment", "&Department", ""},
        {1, "mnugenservice", "&General Service", ""},
        {1, "mnuconsmast", "&Consultant Master", ""},
        {1, "mnumedicine", "&Medicines", ""},
        {1, "mnuroom", "&Rooms", ""},
        {1, "mnupatient", "&Patients", "Ctrl+P"},
        {1, "mnupanel", "Pane&l", ""},
        {1, "mnuinsurance", "Insurance Company Master", ""},
        {1, "mnuPAck", "Packages Master", ""},
        {1, "mnuSplMast", "Specialty Master", ""},
        {1, "mnusurg", "Surgery Type", ""},
        {1, "mnuane", "Anesthesia Type", ""},
        {1, "mnutaxcategorymast", "Tax Category", ""},
        {1, "mnuconcession", "Concession Authorities", ""},
        {1, "mnunation", "Nationality Master", ""},
        {1, "mnureligion", "Religion Master", ""},
        {1, "tabe", "", ""},
        {1, "mnudoc", "Doctor Type", ""},
        {1, "mnusource", "Source Type", ""},
        {1, "mnupatstatus", "Patient Status Master", ""},
        {1, "mnulabdept", "Lab Departments", ""},
        {1, "mnunext", "", ""},
        {1, "mnuAdditonamaster", "&Additional Master", ""},
        {2, "mnuconscut", "Consultant Cuts", ""},
        {3, "mnuconscutdepwise", "Define Consultant Cuts Department Wise", ""},
        {3, "mnuconscutservicewise", "Define Consultant Cuts Service Wise", ""},
        {3, "mnucurroomtype", "Define Consultant Share Department  Room Type Wise", ""},
        {3, "mnureferredcutsdepwise", "Define Referred by Cuts Department Wise", ""},
        {3, "mnureferredcutsservicewise", "Define Referred by Cuts Service Wise", ""},
        {3, "mnyrefctdeptroomtype", "Define Referred by Cut Department Room Type Wise", ""},
        {2, "mnudefinepanelrates", "Define Panel Wise Rates", ""},
        {3, "mnudefineservicepanel", "Define Service Panel Wise Discount", ""},
        {3, "mnupanelservicewiserate", "Define Panel Service Wise Rates", ""},
        {3, "mnupanelroomwiseserrate", "Define Panel Room Wise Service Rates", ""},
        {1, "mnutab", "", ""},
        {1, "mnuexit", "E&xit", "Ctrl+Q"},
        {0, "ipd", "&Transactions", ""},
        {1, "mnuopdcard", "OPD Card", ""},
        {1, "acctsect", "OPD Billing", "Ctrl+R"},
        {1, "mnunewipdreg", "IPD Registration", "Ctrl+N"},
        {1, "mnuEditIPDReg", "Edit IPD Registration", ""},
        {1, "mnuipddetail", "&IPD Details", "Ctrl+I"},
        {1, "mnupaymentr", "Receipt/Credit Notes/Refund", ""},
        {1, "mnulefi", "Add Lab Entry for IPD", ""},
        {1, "mnucancopdrcpt", "Refund OPD ", ""},
        {1, "mnuelefi", "Edit Lab Entry for IPD", ""},
        {1, "mnuCancelIPDReg", "Cancel IPD Registration", ""},
        {1, "mnucancOPDref", "Cancel OPD Refund", ""},
        {1, "mnucanrect", "Cancel Receipt", ""},
        {1, "mnusurgery", "Surgery Details", ""},
        {1, "mnuchangepanel", "Change Panel", ""},
        {1, "mnuipdattachment", "Attachments with IPD", ""},
        {0, "Reports", "&Reports", ""},
        {1, "mnudcr", "Daily Collection Report", ""},
        {1, "Mnutcr", "Total Revenue Report", ""},
        {1, "mnudeptt", "Department Wise Services Availed Report", ""},
        {1, "mnudepservavail", "Department Wise Service Availed Summary", ""},
        {1, "mnuservicewise", "&Service Wise Report", ""},
        {1, "mnupricelist", "Price List", ""},
        {2, "mnugeneralprice", "&General Price List", ""},
        {2, "mnuroomwise", "&Room Category Wise Price List", ""},
        {2, "mnuPAckagebreak", "&Package Breakup Details", ""},
        {1, "balpay", "&Balance Payment", ""},
        {1, "billrep", "&Bills Printing", ""},
        {2, "mnuNormalBill", "Bills", ""},
        {3, "ipdbill", "&IPD", ""},
        {3, "OPDBILL", "&OPD", ""},
        {2, "sbill", "&Summarize Bill", ""},
        {3, "opdsumm", "&OPD", ""},
        {3, "ipdsumm", "&IPD", ""},
        {2, "mnudbill", "Daily Provisional Bills", ""},
        {2, "mnufinale", "IPD Bill Breakup", ""},
        {1, "rect", "&Reciept", ""},
        {2, "ipdrect", "&IPD", ""},
        {2, "opdrect", "&OPD", ""},
        {1, "mnupanrep", "Panel Reports", ""},
        {2, "MNUOPDPANELREP", "&Panel Wise Service Availed(OPD)", ""},
        {2, "panelservlist", "&Panel Wise Service Availed(IPD)", ""},
        {1, "mnuopdreports", "OPD Reports", ""},
        {2, "mnucolist", "Cancel  OPD List", ""},
        {2, "mnudeptopdumm", "&Dept Wise Opd Collection Summary", ""},
        {2, "mnudptopdsumm", "&Dept Wise Opd Revenue Summary", ""},
        {2, "mnueprintopd", "Reprint OPD Card", ""},
        {1, "mnuipdrep", "IPD Reports", ""},
        {2, "mnucanbill", "Canceled Bills", ""},
        {2, "mnuPackDetail", "Indvidual Package Details Printing", ""},
        {2, "mnupackbreakup", "Package Breakup Report for Paient", ""},
        {2, "mnudissumreg", "Discharge Summary Register", ""},
        {2, "mnuroomsummary", "Room Summary", ""},
        {2, "mnuadmconsform", "Admission/Consent Form", ""},
        {2, "mnudisreg", "Discharge Register", ""},
        {2, "mnuadmdisreg", "Admission Discharge Register", ""},
        {2, "mnubillreg", "Bill Register", ""},
        {2, "mnudel", "Deposit Exhaust List", ""},
        {2, "mnuadmissionreg", "Admission Register", ""},
        {1, "mnuConsReport", "Consultant Reports", ""},
        {2, "mncrep", "Consiltant Share  Report", ""},
        {2, "mnuadmrep", "Consultant Incharge Wise Admitted Patient Report", ""},
        {2, "AdmitDoc", "&Refer By Doctor wise admitted patients", ""},
        {2, "mnuConscutrep", "Referred by Consultants Cut Report ", ""},
        {1, "mnupatservrpt", "Patient Service Report", ""},
        {1, "mnuCanc", "Cancelled Receipt Report", ""},
        {0, "utils", "Uti&lities", ""},
        {1, "runcmd1", "Run Command", ""},
        {1, "mnuuptun", "Tunning", ""},
        {2, "Tuning", "&Tuning (Grid)", ""},
        {2, "MNUNEWTUN", "TUNNING  (form)", ""},
        {2, "mnuTunn2", "TUNNING  (form) Cont..", ""},
        {1, "mnuxtraoptions", "Extra Options", ""},
        {1, "mnudayclose", "Day Close", ""},
        {1, "mnuutilmisc", "Misc.", ""},
        {2, "mnucalc", "Calculator", "Shift+F2"},
        {2, "mnuchnbillno", "Change/Cancel Bill Number", ""},
        {2, "mnuchnIPDno", "Change IPD number", ""},
        {2, "mnuupdtopd", "Update OPD Through Recipt No.", ""},
        {2, "mnutranspayment", "Transfer IPD payment to Booking Advance", ""},
        {2, "Mnuaddress", "Increase the address Length", ""},
        {2, "mnuupdtroomstat", "Update Room Status table", ""},
        {2, "mnuadminopt", "Administrarion Options", ""},
        {3, "mnuslfdiagnose", "Self Diagnosis", ""},
        {3, "mnuupdoldent", "Update Old Entries in Tables", ""},
        {4, "mnublnkconsfordpt", "Blank cons for dept for ipd", ""},
        {4, "mnuconvdos", "Convert from Dos Based Zq", ""},
        {4, "mnublnkopd", "Blank Cons Fld In OPD", ""},
        {4, "manhkjdh2", "Update Bills Table For IPD (Discharge)", ""},
        {4, "mnuupdconsipd", "Update Consultant Code in IPD", ""},
        {4, "mnuupdcons", "Update Consultant in OPD", ""},
        {4, "manhkjdh1", "Update Bills Table For IPD (Not Discharge) ", ""},
        {4, "manhkjdh", "Update Bills Table For OPD", ""},
        {4, "mnuupdbillreg", "Update Bill Register Table", ""},
        {4, "mnucardno", "Update Bills Table for CardNo", ""},
        {4, "mnuchkdupl", "Check Dupl. Entries", ""},
        {3, "mnuupdtbilldate", "Update Bill date", ""},
        {3, "mnuupdtservname", "Update service name in trans", ""},
        {3, "mnuothdata", "Other Hospital Data", ""},
        {2, "mnudelrectno", "Delete Rect. No.", ""},
        {2, "mnuRegionalSettings", "Regional Settings", ""},
        {1, "mnusecset", "Security Settings", ""},
        {2, "mnuuser", "&Users", ""},
        {2, "mnuuserrghts", "&User Menu Rights", ""},
        {1, "mnuchnmaster", "Change Masters", ""},
        {2, "chngedmast", "&Change Department MAster", ""},
        {2, "chngenservice", "Change General services", ""},
        {2, "chnconsuser", "Change Consultant services", ""},
        {2, "chnmediservice", "change medicine services", ""},
        {2, "mnuchnroomser", "Change Room Services", ""},
        {2, "mnusyncser", "Synchronize Services", ""},
        {1, "mnusetfor", "Settings for ", ""},
        {2, "mnusetbill", "Bill", ""},
        {2, "mnureceiptset", "Receipt", ""},
        {2, "mnurefundset", "Refund Voucher", ""},
        {2, "mnucrnoteset", "Credit Note", ""},
        {2, "mnuopdrecpt", "OPD Receipt", ""},
        {2, "mnuopdcardset", "OPD Cards", ""},
        {2, "mnuprintadmission", "Admission Form", ""},
        {2, "mnurevisitdate", "UPdate Revisit Dates", ""},
        {1, "mnuchnservcode", "Change service code", ""},
        {2, "mnuchncode", "Change Service Code one at a time", ""},
        {2, "mnuchndptcode", "Change Department Code", ""},
        {2, "mnuaddroomrtype", "Add Room type wise Rates", ""},
        {1, "locsc", "&Lock Screen", "Shift+Ctrl+F2"},
        {1, "mnuaddservice", "Add Service", "Shift+F8"},
        {0, "windlist", "&Windows List", ""},
        {1, "mnucas", "Cascade", ""},
        {1, "mnuth", "Tile Horizontal", ""},
        {1, "mnutv", "Tile Vertical", ""},
        {0, "mnuhlp", "&Help", ""},
        {1, "mnuhlpdyn", "Help on dynamic settings", ""},
        {1, "mnuabout", "About", ""},
};

// Walks the menus as built (menu bar, then each menu's actions), depth first.
void walk(const QList<QAction*>& actions, int level, QList<QAction*>& out, QList<int>& levels)
{
    // Both output lists grow together, so levels[i] is the depth of out[i]. An action is added
    // before the items of its own menu, which gives the same parent-first order as kTree.
    for (QAction* action : actions) {
        out.append(action);
        levels.append(level);
        // menu() is null for plain commands and separators, and that ends the recursion.
        if (QMenu* menu = action->menu())
            walk(menu->actions(), level + 1, out, levels);
    }
}

// The built tree is split into the items listed in kTree and the rest, and each part is compared
// in order with its own table. Items can therefore be added to kAdded without touching kTree,
// while a tree item that moves, vanishes or changes its caption still fails.
TEST_F(MainWindowTest, MenuBarHoldsTheWholeTreeInOrderWithCaptionsShortcutsAndNames)
{
    MDIForm1 window;
    QList<QAction*> built;
    QList<int> levels;
    walk(window.menuBar()->actions(), 0, built, levels);

    QSet<QString> listed;
    for (const ExpectedItem& e : kTree)
        listed.insert(QString::fromLatin1(e.control));
    // The tree's own items keep their order, captions, keys and levels among the added ones.
    QList<int> own, added;
    // The two lists hold indexes into built, not actions, because the same index is needed to look
    // up the level. An item whose name is in neither table lands in added and makes the size check
    // below fail.
    for (int i = 0; i < built.size(); ++i)
        (listed.contains(built[i]->objectName()) ? own : added).append(i);
    // This has to be an assertion and not an expectation: the loop indexes kTree by k, and a
    // surplus item would read past the end of the array.
    ASSERT_EQ(own.size(), static_cast<qsizetype>(std::size(kTree)));
    for (int k = 0; k < own.size(); ++k) {
        const ExpectedItem& e = kTree[k];
        QAction* a = built[own[k]];
        SCOPED_TRACE(e.control);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(e.control));
        EXPECT_EQ(levels[own[k]], e.level);
        // The text of a separator is not compared; it is replaced by an empty string, which
        // matches the empty captions of tabe, mnunext and mnutab.
        EXPECT_EQ(a->isSeparator() ? QString() : a->text(), QString::fromLatin1(e.caption));
        // An empty key text gives an empty key sequence, which equals the shortcut of an action
        // that has none, so one comparison covers both cases.
        EXPECT_EQ(a->shortcut(), QKeySequence::fromString(QString::fromLatin1(e.key), QKeySequence::PortableText));
    }
    ASSERT_EQ(added.size(), static_cast<qsizetype>(std::size(kAdded)));
    for (int k = 0; k < added.size(); ++k) {
        const AddedItem& e = kAdded[k];
        QAction* a = built[added[k]];
        SCOPED_TRACE(e.control);
        EXPECT_EQ(a->objectName(), QString::fromLatin1(e.control));
        EXPECT_EQ(levels[added[k]], e.level);
        EXPECT_EQ(a->text(), QString::fromLatin1(e.caption));
        EXPECT_TRUE(a->shortcut().isEmpty());
        // In its menu, after every item the menu had before (in the Master menu, before its closing
        // line and Exit).
        QMenu* menu = window.menuItem(QString::fromLatin1(e.menu))->menu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> siblings = menu->actions();
        const qsizetype at = siblings.indexOf(a);
        ASSERT_GE(at, 0);
        // Looks at the siblings below the added item. Finding a tree item there means the added
        // one was put in the middle of the original items. Other added items may follow, and so
        // may mnutab and mnuexit.
        for (qsizetype j = at + 1; j < siblings.size(); ++j) {
            const QString after = siblings[j]->objectName();
            if (after != u"mnutab" && after != u"mnuexit") {
                EXPECT_FALSE(listed.contains(after)) << after.toStdString();
            }
        }
        const MenuEntry* entry = findMenuEntry(QString::fromLatin1(e.control));
        ASSERT_NE(entry, nullptr);
        // An empty procedure text means the item is not tied to an entry of the unbound
        // procedures. The text is tested by its first character, so the table must hold an empty
        // string there and not a null pointer.
        if (*e.procedure) {
            const MainWindowProcedure* p = findUnboundProcedure(QString::fromLatin1(e.procedure));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(sameCommand(entry->command, p->command));
            // Guard::None in the table means that the item takes over the guard of its procedure.
            // Any other value is the item's own guard and replaces it.
            EXPECT_EQ(entry->command.guard, e.guard == Guard::None ? p->command.guard : e.guard);
        } else if (entry->kind == MenuItemKind::Command) {
            // Only command items are checked here, so an added submenu has no guard to compare.
            EXPECT_EQ(entry->command.guard, e.guard);
        }
    }
    // For these items the complete command is fixed: it opens a form, with the given target and
    // mode. They are looked up by control name and need not be at any particular place in this
    // list.
    for (const AddedForm& f : kAddedForms) {
        SCOPED_TRACE(f.control);
        const MenuEntry* entry = findMenuEntry(QString::fromLatin1(f.control));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->command.kind, CommandKind::Form);
        EXPECT_EQ(entry->command.target, QString::fromLatin1(f.form));
        EXPECT_EQ(entry->command.mode, f.mode);
        EXPECT_TRUE(entry->command.members.isEmpty()) << "opened with nothing set";
    }
    // Every item once, by a name of its own; the menu rights and the window find it by that name.
    QSet<QString> names;
    for (int i = 0; i < built.size(); ++i) {
        const QString name = built[i]->objectName();
        // Names are compared in lower case because menuItem() ignores case: two items that differ
        // only in case would be found as one.
        EXPECT_FALSE(names.contains(name.toLower())) << name.toStdString();
        names.insert(name.toLower());
        EXPECT_EQ(window.menuItem(name), built[i]);
        // findChildren searches the whole window with the exact name, so this also catches a
        // second action of the same name that hangs in no menu and that the walk would miss.
        EXPECT_EQ(window.findChildren<QAction*>(name).size(), 1) << name.toStdString();
    }
    // menuItems() must give the same actions in the same depth-first order as the walk above, not
    // just the same set.
    EXPECT_EQ(window.menuItems(), built);
    EXPECT_EQ(window.menuItem(QStringLiteral("MNUEXIT")), window.menuItem(QStringLiteral("mnuexit")));
    EXPECT_EQ(window.menuItem(QStringLiteral("nosuchitem")), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vitalora"));
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(MainWindowTest, ProceduresNoMenuItemInvokesFormOneTableOfUniqueNames)
{
    // The size is asserted first because last() below must not be called on an empty list.
    const QList<MainWindowProcedure>& table = unboundProcedures();
    ASSERT_EQ(table.size(), 93);
    QSet<QString> names;
    for (const MainWindowProcedure& p : table)
        names.insert(p.name.toLower());
    // As many distinct lower-case names as rows means that no two procedures share a name, even in
    // a different case. Adding a procedure means changing both numbers, and the last name too if
    // it goes at the end.
    EXPECT_EQ(names.size(), 93);
    EXPECT_EQ(table.last().name, QStringLiteral("dptwisebill"));
}

// ---- guards -------------------------------------------------------------------------------------

TEST_F(MainWindowTest, GuardsPerRole)
{
    // Roles as start-up stores them, and two it never produces, where the forms of comparison differ.
    struct Case {
        const char* role;
        bool g1, g2, g3, g4, g5, g6;
    };
    // The last two rows separate the kinds of comparison. "manager" fails G3 and G5, so these need
    // the exact text, while G2 and G6 ignore case but refuse the surrounding spaces of " MANAGER
    // ". G4 accepts both spellings. G1 accepts both as well and is the one guard that lets ADMIN
    // through.
    const Case cases[] = {
        {"MANAGER", true, true, true, true, true, true},
        {"ADMIN", true, false, false, false, false, false},
        {"USER", false, false, false, false, false, false},
        {"manager", true, true, false, true, false, true},
        {" MANAGER ", true, false, false, true, false, false},
    };
    // guards, refusals and the array expected in the loop share one index, so all three must keep
    // the order G1 to G6.
    const Guard guards[] = {Guard::G1, Guard::G2, Guard::G3, Guard::G4, Guard::G5, Guard::G6};
    // A null entry marks a guard that refuses silently. The texts are compared in full with what
    // the guard says.
    const char* refusals[] = {"You need Manager password to access this option", "Only Manager Can Access This Option",
                              nullptr, nullptr, "Sorry this option can only be run by Manager", nullptr};
    for (const Case& c : cases) {
        setLoggedInRole(QString::fromLatin1(c.role));
        const bool expected[] = {c.g1, c.g2, c.g3, c.g4, c.g5, c.g6};
        for (int g = 0; g < 6; ++g) {
            SCOPED_TRACE(std::string(c.role) + " G" + std::to_string(g + 1));
            // The list of messages keeps growing over the loop, so only the difference around one
            // call is meaningful.
            const qsizetype before = ui().messages().size();
            // The expectation must stand before passGuard(), because the message is shown while
            // that call runs. It is set only for a refusal that has a text.
            if (!expected[g] && refusals[g])
                ui().expectMessage(QString::fromLatin1(refusals[g]));
            EXPECT_EQ(passGuard(guards[g]), expected[g]);
            // G3, G4 and G6 refuse without a word; a pass never speaks.
            EXPECT_EQ(ui().messages().size() - before, !expected[g] && refusals[g] ? 1 : 0);
        }
    }
    // G5 lets anyone through once users may cancel receipts.
    setLoggedInRole(QStringLiteral("USER"));
    // The table above shows USER refused by G5, so the pass that follows can only come from this
    // setting.
    setSetting(QStringLiteral("SYUSRCANRCT"), QStringLiteral("Y"));
    EXPECT_TRUE(passGuard(Guard::G5));
}

// ---- loading rules and the not-built mark ---------------------------------------------------------

TEST_F(MainWindowTest, LoadingGreysAndHidesItemsByRoleAndLabLink)
{
    // Without a registered form Tuning would be disabled as not built for each role, and the
    // effect of the role rule could not be seen.
    registerFake(QStringLiteral("systune"));
    struct Case {
        const char* role;
        bool labLink;
        // What is expected per row: Tuning enabled, mnuadminopt enabled, and the two lab entry
        // items visible. The first two follow the role and the last follows the lab link, which
        // the two USER rows show.
        bool tuning, adminOptions, labEntries;
    };
    const Case cases[] = {
        {"MANAGER", true, true, true, true},
        {"ADMIN", false, true, false, false},
        {"USER", false, false, false, false},
        {"USER", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.labLink ? " lab" : ""));
        // Role and lab link are set before the window is built because the loading rules are
        // applied during its construction. For the same reason each case builds a window of its
        // own.
        setLoggedInRole(QString::fromLatin1(c.role));
        app().labLinkOn = c.labLink;
        MDIForm1 window;
        EXPECT_EQ(window.menuItem(QStringLiteral("Tuning"))->isEnabled(), c.tuning);
        // The role greys this item but leaves it in the menu, whereas the lab link removes its
        // items from view. isVisible() on an action is its own flag, so it can be read without
        // showing the window.
        EXPECT_TRUE(window.menuItem(QStringLiteral("Tuning"))->isVisible());
        EXPECT_EQ(window.menuItem(QStringLiteral("mnuadminopt"))->isEnabled(), c.adminOptions);
        EXPECT_EQ(window.menuItem(QStringLiteral("mnulefi"))->isVisible(), c.labEntries);
        EXPECT_EQ(window.menuItem(QStringLiteral("mnuelefi"))->isVisible(), c.labEntries);
    }
}

// An item works only when two independent conditions hold: its target is registered, and the rules
// allow it. The test drives each one while the other is held fixed, and checks that satisfying one
// does not override the other.
TEST_F(MainWindowTest, NotBuiltItemStaysDisabledWhateverEnablesItUntilItsFormIsRegistered)
{
    MDIForm1 window;
    // Nothing registers the panel master's form here, nor the settings grid's before the middle.
    QAction* panel = window.menuItem(QStringLiteral("mnupanel"));
    EXPECT_FALSE(window.isItemBuilt(QStringLiteral("mnupanel")));
    EXPECT_FALSE(panel->isEnabled());
    // The window's own way of enabling an item also respects the mark: the request is taken, but
    // the action stays disabled while nothing is registered for it.
    window.setItemEnabled(QStringLiteral("mnupanel"), true);
    EXPECT_FALSE(panel->isEnabled());
    panel->setEnabled(true);   // an enabling step that knows nothing of the mark
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_TRUE(panel->isVisible());
    // Triggering a disabled action does nothing in Qt, so the command behind the item is not
    // reached.
    panel->trigger();
    EXPECT_TRUE(opened().isEmpty());

    // Items of the window's own steps are built; submenus are never marked.
    for (const char* own : {"mnuexit", "mnucas", "mnuth", "mnutv", "mnucalc", "mnuabout", "Mnuaddress", "mnuadminopt"})
        EXPECT_TRUE(window.menuItem(QString::fromLatin1(own))->isEnabled()) << own;

    // The role rule greys the settings grid for USER; registering its form later does not undo it.
    setLoggedInRole(QStringLiteral("USER"));
    // The first window stays alive beside this one. Each window holds its own marks and its own
    // role state, so the same registration later leads to different results in the two.
    MDIForm1 userWindow;
    EXPECT_FALSE(userWindow.menuItem(QStringLiteral("Tuning"))->isEnabled());
    registerFake(QStringLiteral("systune"));
    // Registering a form doesn't reach windows that already exist; they look again when this is
    // called. Here the item becomes built but keeps the grey state that the USER role gave it.
    userWindow.refreshBuiltMarks();
    EXPECT_TRUE(userWindow.isItemBuilt(QStringLiteral("Tuning")));
    EXPECT_FALSE(userWindow.menuItem(QStringLiteral("Tuning"))->isEnabled());
    // A manager's window, built before the form came, takes it up on the next look.
    window.refreshBuiltMarks();
    EXPECT_TRUE(window.menuItem(QStringLiteral("Tuning"))->isEnabled());

    // A procedure command is built once its procedure is registered.
    EXPECT_FALSE(window.menuItem(QStringLiteral("mnuroomtype"))->isEnabled());
    registerFakeProcedure(QStringLiteral("openRoomTypeMaster"));
    window.refreshBuiltMarks();
    EXPECT_TRUE(window.menuItem(QStringLiteral("mnuroomtype"))->isEnabled());
    window.menuItem(QStringLiteral("mnuroomtype"))->trigger();
    // The menu calls the procedure with no arguments, hence the 0.
    EXPECT_EQ(called(), QStringList{QStringLiteral("openRoomTypeMaster(0)")});
}

// ---- commands that open forms --------------------------------------------------------------------

TEST_F(MainWindowTest, NewFormsOpenOncePerCommandWithTheirMembersAndCaptions)
{
    // The forms are registered before the window is built, so their menu items are enabled from
    // the start and trigger() has an effect without a refresh.
    registerFake(QStringLiteral("Printbill"));
    registerFake(QStringLiteral("Reciept"));
    MDIForm1 window;
    window.menuItem(QStringLiteral("ipdsumm"))->trigger();
    window.menuItem(QStringLiteral("OPDBILL"))->trigger();
    ASSERT_EQ(opened().size(), 2);
    // The whole map is compared, so an extra member passed by the command fails as well as a
    // missing or wrong one.
    EXPECT_EQ(opened()[0].members, (QVariantMap{{QStringLiteral("btype"), QStringLiteral("I")},
                                                {QStringLiteral("IsSumrised"), true},
                                                {QStringLiteral("heading"), QStringLiteral("Print IPD Summarized Bill.")}}));
    EXPECT_EQ(opened()[1].members.value(QStringLiteral("heading")), QStringLiteral("Print OPD Bill "));
    // Both commands open the same form, Printbill, and still give two windows: this form is
    // created anew each time instead of being shared.
    EXPECT_EQ(subWindows(window), 2);

    // The receipt-number label is captioned before the window shows; the OPD receipt keeps its own.
    window.menuItem(QStringLiteral("ipdrect"))->trigger();
    window.menuItem(QStringLiteral("opdrect"))->trigger();
    // subWindowList() returns the windows in creation order by default, so indexes 2 and 3 are the
    // two receipts opened just above.
    const QList<QMdiSubWindow*> subs = window.area()->subWindowList();
    ASSERT_EQ(subs.size(), 4);
    EXPECT_EQ(subs[2]->widget()->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Receipt No."));
    EXPECT_EQ(subs[3]->widget()->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Receipt No"));
    EXPECT_EQ(opened()[3].members.value(QStringLiteral("btype")), QStringLiteral("O"));
}

TEST_F(MainWindowTest, SharedModelessFormIsBroughtForwardNotOpenedTwice)
{
    registerFake(QStringLiteral("frmPackPrint"));
    registerFake(QStringLiteral("frmdbill"));
    MDIForm1 window;
    window.menuItem(QStringLiteral("mnuPackDetail"))->trigger();
    // This second form takes the activation away from the first. Without it the later check that
    // the first one is active would hold even if nothing had been brought forward.
    window.menuItem(QStringLiteral("mnudbill"))->trigger();
    ASSERT_EQ(subWindows(window), 2);
    // The lookup ignores case: the form was registered as frmPackPrint and is found in lower case.
    QWidget* pack = window.commands().sharedForm(QStringLiteral("frmpackprint"));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->property("ASKIPNO"), QVariant(false));

    window.menuItem(QStringLiteral("mnupackbreakup"))->trigger();
    EXPECT_EQ(subWindows(window), 2);
    // The creator did not run a third time: mnupackbreakup leads to the same form as mnuPackDetail
    // and found it still open.
    EXPECT_EQ(openedNames(), (QStringList{QStringLiteral("frmPackPrint"), QStringLiteral("frmdbill")}));
    EXPECT_EQ(window.area()->activeSubWindow()->widget(), pack);

    // Once closed, the next command opens it again.
    window.area()->activeSubWindow()->close();
    // Deleting a window on close is posted as a deferred event, and no event loop runs here to
    // deliver it. Delivering it by hand removes the old window before the next command looks for
    // it and before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.menuItem(QStringLiteral("mnupackbreakup"))->trigger();
    EXPECT_EQ(subWindows(window), 2);
    // The new window was built by mnupackbreakup itself, so it carries that command's value true
    // and not the false of the window that was closed.
    EXPECT_EQ(opened().last().members.value(QStringLiteral("ASKIPNO")), QVariant(true));
}

TEST_F(MainWindowTest, ModalFormsRunThroughTheFormRunnerAndOpenNoChildWindow)
{
    registerFake(QStringLiteral("frmAttachment"));
    registerFake(QStringLiteral("frmmodify"));
    MDIForm1 window;
    // The expectation is set before the trigger because the form is driven while the trigger is
    // still running. The callback hides the form so that the modal run can end.
    modal().expectForm(QStringLiteral("frmAttachment"), [](QWidget* form) { form->hide(); });
    window.menuItem(QStringLiteral("mnuipdattachment"))->trigger();
    EXPECT_EQ(opened().last().members.value(QStringLiteral("frmtype")), QStringLiteral("E"));

    // A procedure's window caption and check-box caption are set before the form is driven.
    modal().expectForm(QStringLiteral("frmmodify"), [](QWidget* form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Modify OPD Receipts"));
        EXPECT_EQ(form->findChild<QCheckBox*>(QStringLiteral("Check1"))->text(), QStringLiteral("Modify OPD Recipt"));
        form->hide();
    });
    // The result says whether the name is known. The captions checked in the callback are set
    // after the form is created, since the fake itself has no window title and an empty check box.
    EXPECT_TRUE(window.runProcedure(QStringLiteral("modifyOpdReceipts")));
    EXPECT_EQ(opened().last().members.value(QStringLiteral("frmtype")), QStringLiteral("OPD"));
    EXPECT_EQ(subWindows(window), 0);
}

TEST_F(MainWindowTest, GuardedCommandsOpenNothingWhenRefused)
{
    registerFake(QStringLiteral("runcmd"));
    registerFake(QStringLiteral("frmopdref"));
    registerFake(QStringLiteral("frmtranad"));
    MDIForm1 window;

    // The window was built for a manager, so its items are enabled and stay so. The refusals below
    // therefore come from the guards, which read the role when the command runs, and not from
    // greyed items.
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("You need Manager password to access this option"));
    window.menuItem(QStringLiteral("runcmd1"))->trigger();
    ui().expectMessage(QStringLiteral("Sorry this option can only be run by Manager"));
    window.menuItem(QStringLiteral("mnucancOPDref"))->trigger();
    window.menuItem(QStringLiteral("mnutranspayment"))->trigger();   // G4: no word
    EXPECT_TRUE(opened().isEmpty());

    // ADMIN passes G1; the challenge refused opens nothing, answered it opens the SQL window.
    setLoggedInRole(QStringLiteral("ADMIN"));
    modal().expectForm(QStringLiteral("FRMCHKRUN"), cancelChallenge);
    window.menuItem(QStringLiteral("runcmd1"))->trigger();
    EXPECT_TRUE(opened().isEmpty());
    // Two modal forms are expected from one trigger, in this order: first the challenge, then
    // runcmd, which opens only after the challenge has been answered correctly.
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [](QWidget* form) {
        EXPECT_TRUE(static_cast<FRMCHKRUN*>(form)->Label1->isHidden());   // the date mode
        answerChallenge(form);
    });
    modal().expectForm(QStringLiteral("runcmd"), [](QWidget* form) { form->hide(); });
    window.menuItem(QStringLiteral("runcmd1"))->trigger();
    // The full list holds one entry, which also confirms that the refused attempts before it
    // opened nothing.
    EXPECT_EQ(openedNames(), QStringList{QStringLiteral("runcmd")});

    // A plain user may cancel an OPD refund once the setting allows it.
    setLoggedInRole(QStringLiteral("USER"));
    // A lower-case y is used on purpose, where the guard test uses a capital one: both count as
    // switched on.
    setSetting(QStringLiteral("SYUSRCANRCT"), QStringLiteral("y"));
    modal().expectForm(QStringLiteral("frmopdref"), [](QWidget* form) { form->hide(); });
    window.menuItem(QStringLiteral("mnucancOPDref"))->trigger();
    EXPECT_EQ(openedNames().last(), QStringLiteral("frmopdref"));
}

// Three attempts in the order of the checks: no setting, then the setting with a role that is
// refused, then both satisfied. The different messages tell which check stopped the command. ADMIN
// is enough for the role check here.
TEST_F(MainWindowTest, ReceiptDeletionNeedsTheSettingBeforeTheRole)
{
    registerFake(QStringLiteral("frmdelReciept"));
    MDIForm1 window;
    // Without the setting even a manager is refused.
    ui().expectMessage(QStringLiteral("No deletion of receipt can be done"));
    window.menuItem(QStringLiteral("mnudelrectno"))->trigger();
    setSetting(QStringLiteral("SYOPDELRECT"), QStringLiteral("Y"));
    setLoggedInRole(QStringLiteral("USER"));
    ui().expectMessage(QStringLiteral("You need Manager password"));
    window.menuItem(QStringLiteral("mnudelrectno"))->trigger();
    EXPECT_TRUE(opened().isEmpty());
    setLoggedInRole(QStringLiteral("ADMIN"));
    modal().expectForm(QStringLiteral("frmdelReciept"), [](QWidget* form) { form->hide(); });
    window.menuItem(QStringLiteral("mnudelrectno"))->trigger();
    EXPECT_EQ(openedNames(), QStringList{QStringLiteral("frmdelReciept")});
}

TEST_F(MainWindowTest, ErrorsOfCommandsAreSaidAndOpdBillingsAreOnlyLogged)
{
    // Both forms are registered so that their items are enabled, but their creators throw. The
    // error thus arises inside the command, at the point where it builds its form.
    for (const char* name : {"acctformopd", "frmrepbalance"})
        registerForm(QString::fromLatin1(name), {[](const QVariantMap&) -> QWidget* {
                                                     throw Error(1122, QStringLiteral("the form failed to load"));
                                                 },
                                                 {}});
    // The errors are written to the log because this setting is on; the checks of the file below
    // depend on it.
    setSetting(QStringLiteral("syenablelog"), QStringLiteral("Y"));
    MDIForm1 window;
    // Same failure as for balpay below, but this command keeps it to the log, so no message is
    // expected.
    window.menuItem(QStringLiteral("acctsect"))->trigger();   // no message
    ui().expectMessage(QStringLiteral("the form failed to load"));
    window.menuItem(QStringLiteral("balpay"))->trigger();

    QFile log(programFile(app().errorLogFile));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The log is searched for the text that marks each command, not compared as a whole, so other
    // lines in it do no harm. The second check shows that an error that was shown is logged too.
    EXPECT_TRUE(text.contains(QStringLiteral("inside acct sec click"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("balpay_Click"))) << text.toStdString();
}

// ---- procedures no menu item invokes ------------------------------------------------------------

TEST_F(MainWindowTest, IndexDispatcherAndProceduresWithRulesOfTheirOwn)
{
    for (const char* name : {"openDepartmentMaster", "openPatientMaster", "openPanelMaster", "launchServiceReport"})
        registerFakeProcedure(QString::fromLatin1(name));
    registerFake(QStringLiteral("frmdelmsg"));
    registerFake(QStringLiteral("Service"));
    registerFake(QStringLiteral("unanopd"));
    MDIForm1 window;
    // The window is shown because the last check expects it to be invisible after closing. A
    // window that had not been shown would satisfy that check without any closing.
    window.show();

    // Indexes inside and outside the range that lead to no procedure, including a negative one.
    // They must be ignored without an error.
    for (qint16 index : {0, 1, 9, 11, -1})
        window.runIndexed(index);
    EXPECT_TRUE(called().isEmpty());
    window.runIndexed(2);
    window.runIndexed(7);
    window.runIndexed(8);
    // Index 7 hands two arguments to its procedure, while 2 and 8 hand none.
    EXPECT_EQ(called(), (QStringList{QStringLiteral("openDepartmentMaster(0)"), QStringLiteral("openPatientMaster(2)"),
                                     QStringLiteral("openPanelMaster(0)")}));

    // Message deletion is for the role MANAGER exactly.
    setLoggedInRole(QStringLiteral("ADMIN"));
    // The result is true although the role is refused and nothing opens: it says that the
    // procedure exists, not that it did its work. The unknown name further down gives false.
    EXPECT_TRUE(window.runProcedure(QStringLiteral("deleteMessages")));
    EXPECT_TRUE(opened().isEmpty());
    setLoggedInRole(QStringLiteral("MANAGER"));
    window.runProcedure(QStringLiteral("deleteMessages"));
    EXPECT_EQ(openedNames(), QStringList{QStringLiteral("frmdelmsg")});

    // The service report form, then its launcher.
    window.runProcedure(QStringLiteral("serviceReport"));
    EXPECT_EQ(called().last(), QStringLiteral("launchServiceReport(0)"));
    EXPECT_EQ(openedNames().last(), QStringLiteral("Service"));

    ui().expectMessage(QStringLiteral("Work under Progress"));
    window.runProcedure(QStringLiteral("workUnderProgress"));
    EXPECT_FALSE(window.runProcedure(QStringLiteral("noSuchProcedure")));

    // The OPD visit form is closed at once when it says so after showing.
    const int before = subWindows(window);
    window.runProcedure(QStringLiteral("opdVisitType3"));
    EXPECT_EQ(opened().last().members.value(QStringLiteral("OPDType")), QStringLiteral("3"));
    EXPECT_EQ(subWindows(window), before + 1);
    // Registering the name again replaces the earlier form. This creator doesn't add to opened(),
    // so the result is read from the number of windows alone.
    registerForm(QStringLiteral("unanopd"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new FakeForm(QStringLiteral("unanopd"), members);
                                                 // The property is already set when the form is
                                                 // created, so the command finds it true when it
                                                 // looks after showing the form. The plain fake used
                                                 // before has no such property and stays open.
                                                 form->setProperty("CANcme", true);
                                                 return form;
                                             },
                                             {}});
    window.runProcedure(QStringLiteral("opdVisitType1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window of opdVisitType3 is still there and accounts for the 1; the one of opdVisitType1
    // has come and gone.
    EXPECT_EQ(subWindows(window), before + 1);

    // Index 10 closes the main window.
    window.runIndexed(10);
    EXPECT_FALSE(window.isVisible());
}

// ---- the window's own steps ---------------------------------------------------------------------

TEST_F(MainWindowTest, WindowArrangementAndTheWindowList)
{
    registerFake(QStringLiteral("Printbill"));
    MDIForm1 window;
    window.resize(900, 700);
    window.show();
    // With no child windows the command must simply do nothing.
    window.menuItem(QStringLiteral("mnucas"))->trigger();   // nothing to arrange
    for (int i = 0; i < 3; ++i)
        window.menuItem(QStringLiteral("ipdbill"))->trigger();
    // The pointers are kept in creation order. The checks below use this fixed order, so they also
    // show that the arrangement follows it.
    const QList<QMdiSubWindow*> subs = window.area()->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    // The space the child windows can fill, taken from the viewport and not from the outer size of
    // the area.
    const QRect room = window.area()->viewport()->rect();

    // Horizontal tiles each take the full width and lie one below the other, so the width is
    // compared exactly and the vertical positions only by order. The heights are left open.
    window.menuItem(QStringLiteral("mnuth"))->trigger();
    for (QMdiSubWindow* sub : subs)
        EXPECT_EQ(sub->width(), room.width());
    EXPECT_LT(subs[0]->y(), subs[1]->y());
    EXPECT_LT(subs[1]->y(), subs[2]->y());

    // Vertical tiles are the reverse: full height, side by side from left to right.
    window.menuItem(QStringLiteral("mnutv"))->trigger();
    for (QMdiSubWindow* sub : subs)
        EXPECT_EQ(sub->height(), room.height());
    EXPECT_LT(subs[0]->x(), subs[1]->x());

    window.menuItem(QStringLiteral("mnucas"))->trigger();
    EXPECT_LT(subs[0]->pos().x(), subs[2]->pos().x());

    // The window list follows its three items with the open windows' captions.
    subs[1]->setWindowTitle(QStringLiteral("Print IPD Bill"));
    QMenu* list = window.menuItem(QStringLiteral("windlist"))->menu();
    // The list is filled when the menu is about to show. The signal is emitted by hand, so the
    // entries are built without popping up the menu.
    Q_EMIT list->aboutToShow();
    QStringList texts;
    for (QAction* a : list->actions())
        texts.append(a->text());
    EXPECT_EQ(texts.mid(0, 3), (QStringList{QStringLiteral("Cascade"), QStringLiteral("Tile Horizontal"),
                                            QStringLiteral("Tile Vertical")}));
    // Three commands, one separator and three open windows make seven. The windows therefore start
    // at index 4, and index 5 is the second one, numbered &2.
    EXPECT_EQ(texts.size(), 3 + 1 + 3);
    EXPECT_EQ(texts[5], QStringLiteral("&2 Print IPD Bill"));
    list->actions()[5]->trigger();
    EXPECT_EQ(window.area()->activeSubWindow(), subs[1]);
    // The list's entries are not menu items.
    EXPECT_EQ(window.menuItems().size(), static_cast<qsizetype>(std::size(kTree) + std::size(kAdded)));
}

TEST_F(MainWindowTest, CalculatorStartsTheFirstCalculatorFoundOrSaysItCannot)
{
    // An empty directory that becomes the whole search path, so that a calculator installed on the
    // machine can't be found.
    QTemporaryDir bin;
    struct PathKept {
        QByteArray path = qgetenv("PATH");
        // The destructor puts the old path back even when a failed assertion leaves the test
        // early. The object is declared after bin, so it is destroyed first and the path is
        // restored before the directory is removed.
        ~PathKept() { qputenv("PATH", path); }
    } kept;
    qputenv("PATH", bin.path().toUtf8());
    MDIForm1 window;
    ui().expectMessage(QStringLiteral("The calculator could not be started"));
    window.menuItem(QStringLiteral("mnucalc"))->trigger();

    const QString marker = bin.path() + QStringLiteral("/started");
    // Only the last of the candidate names is created, so the search has to pass over the earlier
    // ones that are missing before it succeeds.
    QFile script(bin.path() + u'/' + calculatorPrograms().last());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script uses an absolute interpreter path and a shell builtin with a redirection, since
    // with this PATH no other program could be found. Creating the marker file is the proof that
    // it ran.
    script.write(QStringLiteral("#!/bin/sh\n: > '%1'\n").arg(marker).toUtf8());
    script.close();
    // The program can be started only with the execute permission, and the file was closed before
    // so that its contents are complete on disk.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    window.menuItem(QStringLiteral("mnucalc"))->trigger();
    // The calculator runs as a process of its own, so the marker may appear after trigger() has
    // returned. The wait ends as soon as it exists, at the latest after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
}

TEST_F(MainWindowTest, ClosingShowsTheGoodByeScreenWithTheBackupButtonForAManagerOnly)
{
    registerFake(QStringLiteral("frmGoodBye"));
    for (const char* role : {"MANAGER", "ADMIN", "USER"}) {
        SCOPED_TRACE(role);
        setLoggedInRole(QString::fromLatin1(role));
        // SetUp runs once per test and not per role, so the list is cleared here to keep the count
        // of one valid in each round.
        opened().clear();
        MDIForm1 window;
        window.show();
        modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* form) { form->hide(); });
        window.menuItem(QStringLiteral("mnuexit"))->trigger();
        EXPECT_FALSE(window.isVisible());
        ASSERT_EQ(opened().size(), 1);
        const QVariantMap m = opened()[0].members;
        // The warning and its text are given for each of the three roles; only the backup button
        // depends on the role.
        EXPECT_EQ(m.value(QStringLiteral("showwarn")), QVariant(true));
        EXPECT_TRUE(m.value(QStringLiteral("warnmsg")).toString().startsWith(QStringLiteral("It's highly recommendable")));
        // toBool() turns a missing member into false, so leaving the button out counts the same as
        // passing false for ADMIN and USER.
        EXPECT_EQ(m.value(QStringLiteral("showbackupbutton")).toBool(), QString::fromLatin1(role) == u"MANAGER");
        // A second close does not ask again.
        window.close();
        // No second form is expected and the count stays at one, so the window remembers that the
        // good-bye screen was already shown.
        EXPECT_EQ(opened().size(), 1);
    }
}

// ---- commands on the database -------------------------------------------------------------------

class MainWindowDbTest : public DbTest {
protected:
    // Same starting state as in MainWindowTest, laid over a test database. Both fixtures share the
    // opened() and called() lists, so both have to clear them.
    void SetUp() override
    {
        DbTest::SetUp();
        opened().clear();
        called().clear();
        setLoggedInRole(QStringLiteral("MANAGER"));
        app().currentUser = QStringLiteral("ZEV");
    }
};

TEST_F(MainWindowDbTest, WideningTheAddressFollowsTheChallengeAndKeepsEveryRow)
{
    Connection& db = dbConnection();
    // The table is replaced by a narrow one with three columns, so the test starts from a width
    // that is known to be too small and doesn't depend on the schema of the test database.
    db.executeUtility(QStringLiteral("DROP TABLE PATIENT"));
    // An older patient table whose city holds 20 characters (SQLite enforces a width by a check).
    db.executeUtility(testingOnPostgres()
                          ? QStringLiteral("CREATE TABLE PATIENT (code varchar(8) not null, Name varchar(25), City varchar(20))")
                          : QStringLiteral("CREATE TABLE PATIENT (code varchar(8) not null, Name varchar(25), "
                                           "City varchar(20) CHECK (length(City) <= 20))"));
    db.execute(SqlFragment(QStringLiteral("INSERT INTO PATIENT (code, Name, City) VALUES ('P1', 'Asha', 'Pune')")));
    // The counter moves on with each attempt, even one that fails: P2 is the refused row and P3
    // the accepted one. The two attempts differ only in the code, so the outcome depends on the
    // width of City.
    int next = 2;
    auto insertLong = [&] {
        // 35 characters are more than the 20 the old column holds, so this insert works as a probe
        // for the width on either database.
        db.execute(SqlFragment(QStringLiteral("INSERT INTO PATIENT (code, City) VALUES (?, ?)"),
                               {QStringLiteral("P%1").arg(next++), QString(35, u'c')}));
    };
    MDIForm1 window;

    // Refused: nothing changes and no update is announced.
    modal().expectForm(QStringLiteral("FRMCHKRUN"), [](QWidget* form) {
        auto* challenge = static_cast<FRMCHKRUN*>(form);
        EXPECT_FALSE(challenge->Label1->isHidden());   // the number mode
        EXPECT_FALSE(challenge->Label1->text().isEmpty());
        cancelChallenge(form);
    });
    window.menuItem(QStringLiteral("Mnuaddress"))->trigger();
    EXPECT_FALSE(ui().messages().contains(QStringLiteral("Update Address Field"))) << "Cancel updates nothing";
    // The column is still limited to 20 characters after Cancel, so the long city is rejected.
    EXPECT_ANY_THROW(insertLong());

    modal().expectForm(QStringLiteral("FRMCHKRUN"), answerChallenge);
    ui().expectMessage(QStringLiteral("Update Address Field"));
    window.menuItem(QStringLiteral("Mnuaddress"))->trigger();
    EXPECT_NO_THROW(insertLong());
    // P1 was inserted before the widening, so finding its city unchanged shows that the existing
    // data came through the change of the table.
    const Recordset rs = openRecordset(SqlFragment("SELECT Name, City FROM PATIENT WHERE code = 'P1'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("City")).toString(), QStringLiteral("Pune"));
}

// The settings grid and the change editors hand their forms an updatable recordset.
class RecordsetForm : public QWidget {
public:
    // Only keeps the members, without turning them into properties as FakeForm does. The tests
    // take the recordset out of the map by its type while the form is open.
    explicit RecordsetForm(const QString& name, const QVariantMap& members) : members(members) { setObjectName(name); }
    QVariantMap members;
};

TEST_F(MainWindowDbTest, SettingsGridEditsSystunThenTheCacheIsReloaded)
{
    registerForm(QStringLiteral("systune"), {[](const QVariantMap& m) -> QWidget* { return new RecordsetForm("systune", m); }, {}});
    // The rows go straight into the table, so the cache has to be loaded afterwards. It then holds
    // "old" for syb, which makes the value read at the end of the test meaningful.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO SYSTUN (code, descr, value) VALUES ('syb', 'B setting', 'old'), "
                                            "('sya', 'A setting', '1')")));
    loadTuningCache();
    MDIForm1 window;

    // The window was built for a manager, so Tuning is enabled and the refusal comes from the
    // guard of the command.
    setLoggedInRole(QStringLiteral("ADMIN"));
    ui().expectMessage(QStringLiteral("Only Manager Can Access This Option"));
    window.menuItem(QStringLiteral("Tuning"))->trigger();

    setLoggedInRole(QStringLiteral("MANAGER"));
    // The test database may bring settings of its own besides the two inserted here, so the number
    // is counted and not written down.
    const double settings = countRows(QStringLiteral("*"), QStringLiteral("SYSTUN"));
    modal().expectForm(QStringLiteral("systune"), [&](QWidget* form) {
        Recordset rs = static_cast<RecordsetForm*>(form)->members.value(QStringLiteral("rsx")).value<Recordset>();
        ASSERT_EQ(rs.recordCount(), settings);
        EXPECT_EQ(rs.fieldCount(), 3);
        // Ordered by description: "A setting" comes before "B setting".
        ASSERT_TRUE(rs.find(QStringLiteral("code"), QStringLiteral("sya")));
        ASSERT_TRUE(rs.find(QStringLiteral("code"), QStringLiteral("syb")));
        // The new value is set on the row found last, syb, and reaches the table with update().
        // Without the update the edit would be lost.
        rs.setValue(QStringLiteral("value"), QStringLiteral("new"));
        rs.update();
        form->hide();
    });
    window.menuItem(QStringLiteral("Tuning"))->trigger();
    // getTuning() was filled with "old" before the form opened, and the form changes only the
    // recordset. Reading "new" therefore shows that the cache was loaded again after the form
    // closed.
    EXPECT_EQ(getTuning(QStringLiteral("syb")), QStringLiteral("new"));
}

TEST_F(MainWindowDbTest, ChangeEditorGetsItsRowsOnlyWhenThereAreAnyAndItsCaption)
{
    registerForm(QStringLiteral("chdpt"), {[](const QVariantMap& m) -> QWidget* { return new RecordsetForm("chdpt", m); }, {}});
    MDIForm1 window;
    // With no rows the member rs1 is left out altogether instead of being passed as an empty
    // recordset. A form behind this command must therefore test whether it is there.
    executeQuery(SqlFragment("DELETE FROM GSMAST"));
    modal().expectForm(QStringLiteral("chdpt"), [](QWidget* form) {
        EXPECT_FALSE(static_cast<RecordsetForm*>(form)->members.contains(QStringLiteral("rs1")));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Change General services"));
        form->hide();
    });
    window.menuItem(QStringLiteral("chngenservice"))->trigger();

    executeQuery(SqlFragment(QStringLiteral("DELETE FROM ROOMMAST")));
    // R2 is inserted before R1, so reading ICU from the first record shows that the rows come
    // sorted and not in the order they were inserted.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO ROOMMAST (code, name, rate, rtype) VALUES ('R2', 'Ward', 500, 'G'), ('R1', 'ICU', 3000, 'I')")));
    modal().expectForm(QStringLiteral("chdpt"), [](QWidget* form) {
        const Recordset rs = static_cast<RecordsetForm*>(form)->members.value(QStringLiteral("rs1")).value<Recordset>();
        EXPECT_EQ(rs.recordCount(), 2);
        EXPECT_EQ(rs.value(QStringLiteral("name")).toString(), QStringLiteral("ICU"));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Change Room Services"));
        form->hide();
    });
    window.menuItem(QStringLiteral("mnuchnroomser"))->trigger();
}

TEST_F(MainWindowDbTest, ReprintOfAnOpdCardOpensTheCardOfTheChosenRegistrationOrOfNone)
{
    registerFake(QStringLiteral("frmOPDcardW"));
    MDIForm1 window;
    // No OPD registration to choose: no list, and the card opens with no number.
    window.menuItem(QStringLiteral("mnueprintopd"))->trigger();
    ASSERT_EQ(opened().size(), 1);
    // With nothing to choose from, the card form still opens, with an empty patno and prev set to
    // true. The whole map is compared, so no other member is passed.
    EXPECT_EQ(opened()[0].members, (QVariantMap{{QStringLiteral("patno"), QString()}, {QStringLiteral("prev"), true}}));

    executeQuery(SqlFragment(QStringLiteral("INSERT INTO PATIENT (code, Name) VALUES ('P1', 'Asha'), ('P2', 'Ravi')")));
    // Two bills of type O and one of type I. The third belongs to patient P1, who also has an O
    // bill, so the list must filter by the bill type and not by the patient.
    executeQuery(SqlFragment(QStringLiteral("INSERT INTO BILLS (Patno, typ, Pcode) VALUES ('O0000001', 'O', 'P1'), "
                                            "('O0000002', 'O', 'P2'), ('I0000001', 'I', 'P1')")));
    QString title;
    int rows = 0;
    // The title and the row count are copied out while the list is open, since the checks come
    // after the trigger, when the form may be gone.
    modal().expectForm(QStringLiteral("lISTfORM"), [&](QWidget* form) {
        auto* list = static_cast<lISTfORM*>(form);
        title = list->windowTitle();
        rows = static_cast<int>(list->rs1->recordCount());
        // Typing the number moves to the matching row and Return chooses it. The second
        // registration is used, so a list that just returned its first row would fail.
        QTest::keyClicks(list->grid(), QStringLiteral("O0000002"));
        QTest::keyClick(list->grid(), Qt::Key_Return);
    });
    window.menuItem(QStringLiteral("mnueprintopd"))->trigger();
    EXPECT_EQ(title, QStringLiteral("select OPD no to print"));
    EXPECT_EQ(rows, 2);   // OPD registrations only
    ASSERT_EQ(opened().size(), 2);
    EXPECT_EQ(opened()[1].members.value(QStringLiteral("patno")), QStringLiteral("O0000002"));

    // Escape on a row: the card opens with no number, not with the row under the cursor.
    modal().expectForm(QStringLiteral("lISTfORM"), [](QWidget* form) {
        QTest::keyClick(static_cast<lISTfORM*>(form)->grid(), Qt::Key_Escape);
    });
    window.menuItem(QStringLiteral("mnueprintopd"))->trigger();
    // Cancelling the list doesn't cancel the command: a third card opens, and its patno is empty.
    ASSERT_EQ(opened().size(), 3);
    EXPECT_EQ(opened()[2].members.value(QStringLiteral("patno")), QString());
}

TEST_F(MainWindowDbTest, ChoosingTheBackupOnTheGoodByeScreenRunsIt)
{
    // The second callback stands for the user's choice: whatever happens on the form, it reports
    // dobackup as true when the members are read back.
    registerForm(QStringLiteral("frmGoodBye"),
                 {[](const QVariantMap& m) -> QWidget* { return new RecordsetForm("frmGoodBye", m); },
                  [](QWidget*) { return QVariantMap{{QStringLiteral("dobackup"), true}}; }});
    setSetting(QStringLiteral("sybakdir"), QString());
    MDIForm1 window;
    window.show();
    // The form is just hidden. The decision to run the backup comes from the members read back
    // after it closes, not from anything done on the form.
    modal().expectForm(QStringLiteral("frmGoodBye"), [](QWidget* form) { form->hide(); });
    ui().expectMessage(QStringLiteral("Backup File name is "));
    window.close();
    // One row in this table is the sign that the backup was carried out, and carried out once.
    EXPECT_EQ(countRows(QStringLiteral("*"), QStringLiteral("Data_Backup_Info")), 1.0);
}

}  // namespace
}  // namespace vitalora::test
