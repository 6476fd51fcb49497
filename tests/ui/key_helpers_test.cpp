// The shared key handling of forms (Enter as Tab, Enter on a push button, the date keys and the
// macro texts) and the focus helpers, driven from the keyboard.

#include "form_fixture.h"
#include "support/test_database.h"

#include "data/queries.h"
#include "data/table_creation.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"
#include "ui/zev_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>

namespace vitalora::test {
namespace {

class FormKeysTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        installFormKeys(form());
    }
};

TEST_F(FormKeysTest, EnterMovesOnFromInputControlsAndKeepsItsMeaningElsewhere)
{
    auto* line = add<QLineEdit>(QStringLiteral("txtName"));
    auto* combo = add<QComboBox>(QStringLiteral("cmbKind"));
    combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto* editable = add<QComboBox>(QStringLiteral("cmbFree"));
    editable->setEditable(true);
    auto* date = add<QDateEdit>(QStringLiteral("dtpFrom"));
    auto* text = add<ZevText>(QStringLiteral("zevText"));
    auto* num = add<ZevNum>(QStringLiteral("zevNum"));
    auto* list = add<QListWidget>(QStringLiteral("lstItems"));
    list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    auto* option = add<QRadioButton>(QStringLiteral("optCash"));
    auto* memo = add<QTextEdit>(QStringLiteral("txtRemarks"));
    auto* check = add<QCheckBox>(QStringLiteral("chkPrint"));
    auto* grid = add<QTableWidget>(QStringLiteral("fgItems"));
    grid->setRowCount(2);
    grid->setColumnCount(2);
    auto* button = add<QPushButton>(QStringLiteral("cmdSave"));
    auto* last = add<QLineEdit>(QStringLiteral("txtLast"));
    showForm();
    QSignalSpy clicks(button, &QPushButton::clicked);

    struct Case {
        QWidget* from;
        QWidget* to;
    };
    const Case cases[] = {
        {line, combo}, {combo, editable}, {editable, date}, {date, text}, {text, num}, {num, list},
        {list, option}, {option, memo},
        {memo, memo},       // a new line instead
        {check, check},     // keeps its own meaning
        {grid, grid},
        {button, button},   // pressed
    };
    for (const Case& c : cases) {
        focusOn(c.from);
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target, Qt::Key_Return);
        QWidget* now = QApplication::focusWidget();
        // A combo box or date box counts with its inner line edit.
        if (now && now->parentWidget() && (qobject_cast<QComboBox*>(now->parentWidget()) || qobject_cast<QDateEdit*>(now->parentWidget())))
            now = now->parentWidget();
        EXPECT_EQ(now, c.to) << "Enter in " << c.from->objectName().toStdString() << " went to "
                             << (now ? now->objectName().toStdString() : "nothing");
    }
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(clicks.count(), 1);

    // The text box is left showing its start.
    line->setText(QStringLiteral("long name"));
    focusOn(line);
    line->setCursorPosition(6);
    QTest::keyClick(line, Qt::Key_Enter);
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_EQ(QApplication::focusWidget(), combo);

    // A disabled button is not pressed.
    focusOn(button);
    button->setEnabled(false);
    enterAsTab(form(), -1);
    EXPECT_EQ(clicks.count(), 1);
    (void)last;
}

TEST_F(FormKeysTest, AltDigitsSetTheDateOfADateControl)
{
    auto* date = add<QDateTimeEdit>(QStringLiteral("dtpWhen"));
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    showForm();
    focusOn(date);

    struct Case {
        QDateTime from;
        int key;
        QDateTime to;
    };
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 17), QTime(10, 30)), Qt::Key_5, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {QDateTime(QDate(2024, 2, 10), QTime(8, 0)), Qt::Key_6, QDateTime(QDate(2024, 2, 29), QTime(23, 59))},
        {QDateTime(QDate(2023, 12, 5), QTime(8, 0)), Qt::Key_6, QDateTime(QDate(2023, 12, 31), QTime(23, 59))},
        {QDateTime(QDate(2023, 12, 31), QTime(9, 15)), Qt::Key_3, QDateTime(QDate(2024, 1, 1), QTime(9, 15))},
        {QDateTime(QDate(2024, 3, 1), QTime(9, 15)), Qt::Key_4, QDateTime(QDate(2024, 2, 29), QTime(9, 15))},
    };
    for (const Case& c : cases) {
        date->setDateTime(c.from);
        QTest::keyClick(date, Qt::Key(c.key), Qt::AltModifier);
        EXPECT_EQ(date->dateTime(), c.to) << c.from.toString().toStdString() << " key " << c.key - Qt::Key_0;
    }

    EXPECT_FALSE(handleMacroKey(form(), Qt::Key_7, Qt::AltModifier));
    EXPECT_FALSE(handleMacroKey(form(), Qt::Key_1, Qt::ControlModifier));

    date->setDateTime(QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
    QTest::keyClick(date, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(date->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    QTest::keyClick(date, Qt::Key_2, Qt::AltModifier);
    EXPECT_LE(std::abs(date->dateTime().secsTo(QDateTime::currentDateTime())), 60);
}

// A date typed from left to right lands section by section as typed, whichever section the caret
// stood on and whether the month is shown by number or by name; a date more than a year ahead is
// asked about when the box is left.
TEST_F(FormKeysTest, ADateTypedLeftToRightFillsItsSectionsAsTyped)
{
    auto* before = add<QLineEdit>(QStringLiteral("txtBefore"));
    auto* numeric = add<QDateTimeEdit>(QStringLiteral("tadmtime"));
    numeric->setDisplayFormat(QStringLiteral("dd/MM/yyyy H:mm"));
    auto* named = add<QDateTimeEdit>(QStringLiteral("dateser"));
    named->setDisplayFormat(QStringLiteral("dd/MMM/yyyy HH:mm"));
    auto* after = add<QLineEdit>(QStringLiteral("txtAfter"));
    showForm();
    const QDateTime start(QDate(2026, 12, 18), QTime(1, 47));
    struct Case {
        const char* how;
        QDateTimeEdit* box;
        const char* typed;
        QDateTime expected;
    } const cases[] = {
        {"tab", numeric, "150320250925", QDateTime(QDate(2025, 3, 15), QTime(9, 25))},
        {"click on the minutes", numeric, "150320250925", QDateTime(QDate(2025, 3, 15), QTime(9, 25))},
        {"tab", named, "150320250925", QDateTime(QDate(2025, 3, 15), QTime(9, 25))},
        {"separators end short sections", numeric, "5/3/2025 9:05", QDateTime(QDate(2025, 3, 5), QTime(9, 5))},
        {"backspace takes a digit back", numeric, "1504\b3", QDateTime(QDate(2026, 3, 15), QTime(1, 47))},
    };
    for (const Case& c : cases) {
        c.box->setDateTime(start);
        focusOn(before);
        if (QByteArray(c.how) == "click on the minutes") {
            QTest::mouseClick(c.box->findChild<QLineEdit*>(), Qt::LeftButton, {},
                              QPoint(c.box->width() - 30, c.box->height() / 2));
            ASSERT_TRUE(c.box->hasFocus());
        } else {
            focusOn(c.box);   // as Tab gives it
        }
        for (const char* k = c.typed; *k; ++k)
            if (*k == '\b')
                QTest::keyClick(c.box, Qt::Key_Backspace);
            else
                QTest::keyClick(c.box, *k);
        EXPECT_EQ(c.box->dateTime(), c.expected)
            << c.how << " " << c.typed << " " << c.box->dateTime().toString().toStdString();
    }

    // A key of Qt's own (Up steps the section) ends the typing: the box is Qt's again.
    numeric->setDateTime(start);
    focusOn(before);
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClick(numeric, Qt::Key_Up);
    EXPECT_EQ(numeric->date(), QDate(2026, 12, 19));

    // Far ahead: No puts the date back as it was, Yes keeps it.
    numeric->setDateTime(start);
    focusOn(before);
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClicks(numeric, QStringLiteral("01012099"));
    ui().expectMessage(QStringLiteral("The date 01/01/2099 is more than a year ahead of today. Do you want to keep it?"),
                       MsgResult::No);
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(numeric->dateTime(), start);
    EXPECT_TRUE(numeric->hasFocus());
    QTest::keyClicks(numeric, QStringLiteral("01012099"));
    ui().expectMessage(QStringLiteral("is more than a year ahead of today"), MsgResult::Yes);
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(numeric->date(), QDate(2099, 1, 1));
    ui().verifyDone();
}

// A date typed as the box shows it: the month by name in any case, a year of two digits, any
// separator or none, the time after the date. A text that is not a date is said when the typing
// ends, the box goes back to its date and keeps the focus, and the box's own leave step does not
// run.
TEST_F(FormKeysTest, ADateTypedAsTheBoxShowsItIsTakenOrRefusedWhenTheTypingEnds)
{
    auto* before = add<QLineEdit>(QStringLiteral("txtBefore"));
    auto* day = add<QDateEdit>(QStringLiteral("dtpDay"));
    day->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    auto* stamp = add<QDateTimeEdit>(QStringLiteral("tdate"));
    stamp->setDisplayFormat(QStringLiteral("dd/MMM/yyyy h:mm"));
    add<QLineEdit>(QStringLiteral("txtAfter"));
    for (QDateTimeEdit* box : {static_cast<QDateTimeEdit*>(day), stamp})
        box->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    int leaves = 0;
    struct LeaveCounter : QObject {
        int* leaves;
        explicit LeaveCounter(int* n) : leaves(n) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::FocusOut)
                ++*leaves;
            return false;
        }
    } counter(&leaves);
    stamp->installEventFilter(&counter);
    showForm();
    ui().noteUnexpectedMessages(true);

    const QDateTime start(QDate(2024, 1, 1), QTime(12, 0));
    const QString dayRefusal = QStringLiteral(" is not a date; type it as the box shows it, for example 15/Dec/2026.");
    const QString stampRefusal =
        QStringLiteral(" is not a date; type it as the box shows it, for example 15/Dec/2026 10:30.");
    struct Case {
        QDateTimeEdit* box;
        const char* typed;
        QDateTime expected;   // invalid: refused
    } const cases[] = {
        {day, "15122026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {day, "15/Dec/2026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {day, "15/dec/26", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {day, "15 December 2026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {day, "15Dec2026", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {day, "5-SEPTEMBER-25", QDateTime(QDate(2025, 9, 5), QTime(12, 0))},
        {day, "5.sep.25", QDateTime(QDate(2025, 9, 5), QTime(12, 0))},
        {day, "29/Feb/2024", QDateTime(QDate(2024, 2, 29), QTime(12, 0))},
        {stamp, "28/Dec/2026 10:30", QDateTime(QDate(2026, 12, 28), QTime(10, 30))},
        {stamp, "15/Dec/26 9:05", QDateTime(QDate(2026, 12, 15), QTime(9, 5))},
        {stamp, "15/Dec/26", QDateTime(QDate(2026, 12, 15), QTime(12, 0))},
        {day, "31/Feb/2026", {}},
        {day, "31022026", {}},
        {day, "15/Xyz/2026", {}},
        {day, "15/13/2026", {}},
        {day, "15/Decem/2026", {}},
        {day, "00/Dec/2026", {}},
        {day, "15/Dec/202", {}},
        {day, "15/Dec/2026x", {}},
        {stamp, "31/Apr/2026 10:30", {}},
        {stamp, "15/Dec/2026 24:00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->setDateTime(start);
        focusOn(before);
        focusOn(c.box);
        const qsizetype shown = ui().messages().size();
        const int left = leaves;
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        QTest::keyClick(c.box, Qt::Key_Tab);
        if (c.expected.isValid()) {
            EXPECT_EQ(c.box->dateTime(), c.expected) << c.box->dateTime().toString().toStdString();
            EXPECT_EQ(ui().messages().size(), shown);
            EXPECT_NE(QApplication::focusWidget(), c.box);
        } else {
            EXPECT_EQ(c.box->dateTime(), start) << c.box->dateTime().toString().toStdString();
            ASSERT_EQ(ui().messages().size(), shown + 1);
            EXPECT_EQ(ui().messages().last(), QString::fromLatin1(c.typed) + (c.box == stamp ? stampRefusal : dayRefusal));
            EXPECT_EQ(QApplication::focusWidget(), c.box);
            if (c.box == stamp) {
                EXPECT_EQ(leaves, left) << "the box's own leave step does not run";
            }
        }
    }

    // While the clerk types, the box shows the nearest date.
    stamp->setDateTime(start);
    focusOn(before);
    focusOn(stamp);
    QTest::keyClicks(stamp, QStringLiteral("31/Fe"));
    EXPECT_EQ(stamp->date(), QDate(2024, 2, 29));
    QTest::keyClicks(stamp, QStringLiteral("b/2025"));
    EXPECT_EQ(stamp->date(), QDate(2025, 2, 28));
    // Up, a key of Qt's own, ends the typing: the text is judged and the key does nothing more.
    QTest::keyClick(stamp, Qt::Key_Up);
    EXPECT_EQ(stamp->dateTime(), start);
    EXPECT_EQ(ui().messages().last(), QStringLiteral("31/Feb/2025") + stampRefusal);
    EXPECT_TRUE(stamp->hasFocus());
}

// A button pressed while a date is being typed, by its shortcut, by a click or by Enter, and a
// menu's command by its shortcut or a click on the menu, see the date judged first: a date the box
// takes is in the box when the work runs; a text that is not a date is said and nothing is done.
TEST_F(FormKeysTest, AButtonPressedWhileADateIsTypedSeesTheDateJudgedFirst)
{
    auto* date = add<QDateEdit>(QStringLiteral("dtpDay"));
    date->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    date->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    auto* save = add<QPushButton>(QStringLiteral("cmdSave"));
    save->setText(QStringLiteral("&Save"));
    save->setFocusPolicy(Qt::NoFocus);
    QList<QDate> saved;
    QObject::connect(save, &QPushButton::clicked, [&] { saved.append(date->date()); });
    // A menu's command with a shortcut of its own, and a menu opened with the mouse: neither takes
    // the focus from the box.
    auto* menuBar = new QMenuBar(form());
    QMenu* menu = menuBar->addMenu(QStringLiteral("&File"));
    QAction* print = menu->addAction(QStringLiteral("&Print"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    form()->addAction(print);
    QObject::connect(print, &QAction::triggered, [&] { saved.append(date->date()); });
    showForm();
    ui().noteUnexpectedMessages(true);
    const QDate start(2024, 1, 1);

    enum class Press { Shortcut, Click, Enter, MenuShortcut, MenuClick };
    for (const Press press : {Press::Shortcut, Press::Click, Press::Enter, Press::MenuShortcut, Press::MenuClick}) {
        SCOPED_TRACE(int(press));
        pressOnEnter(date, press == Press::Enter ? save : nullptr);
        for (const char* typed : {"31/Feb/2026", "15/Dec/2026"}) {
            const bool refused = QByteArray(typed) == "31/Feb/2026";
            saved.clear();
            date->setDate(start);
            date->clearFocus();
            focusOn(date);
            QTest::keyClicks(date, QString::fromLatin1(typed));
            switch (press) {
            case Press::Shortcut: QTest::keyClick(date, Qt::Key_S, Qt::AltModifier); break;
            case Press::Click: QTest::mouseClick(save, Qt::LeftButton); break;
            case Press::Enter: QTest::keyClick(date, Qt::Key_Return); break;
            case Press::MenuShortcut: QTest::keyClick(date, Qt::Key_P, Qt::ControlModifier); break;
            case Press::MenuClick:
                QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(menu->menuAction()).center());
                if (QApplication::activePopupWidget() == menu) {
                    saved.append(date->date());   // the menu opened
                    menu->close();
                }
                break;
            }
            if (refused) {
                QTest::qWait(press == Press::Shortcut ? 200 : 0);   // a shortcut presses the button after a moment
                EXPECT_TRUE(saved.isEmpty());
                EXPECT_EQ(date->date(), start);
                EXPECT_TRUE(ui().messages().last().startsWith(QStringLiteral("31/Feb/2026 is not a date")));
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, 1000));
                EXPECT_EQ(saved, QList<QDate>{QDate(2026, 12, 15)});
            }
        }
    }
}

TEST_F(FormKeysTest, FocusHelpersMoveOnlyToVisibleEnabledControls)
{
    auto* first = add<QLineEdit>(QStringLiteral("txtFirst"));
    auto* hidden = add<QLineEdit>(QStringLiteral("txtHidden"));
    auto* disabled = add<QLineEdit>(QStringLiteral("txtDisabled"));
    auto* target = add<QLineEdit>(QStringLiteral("txtTarget"));
    hidden->hide();
    disabled->setEnabled(false);
    showForm();
    focusOn(first);

    EXPECT_FALSE(setFocusIfVisible(hidden));
    EXPECT_FALSE(setFocusIfVisible(disabled));
    EXPECT_FALSE(setFocusIfVisible(nullptr));
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(setFocusIfVisible(target));
    EXPECT_EQ(QApplication::focusWidget(), target);

    trySetFocus(nullptr);
    trySetFocus(first);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(FormKeysTest, EscapeClosesTheFormOnlyWhenNoControlTakesIt)
{
    auto* line = add<QLineEdit>(QStringLiteral("txtName"));
    auto* grid = add<QTableWidget>(QStringLiteral("fgItems"));
    grid->setRowCount(1);
    grid->setColumnCount(1);
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("kept")));
    int closes = 0;
    closeOnEscape(form(), [&] { ++closes; });
    showForm();

    // Escape in a grid's cell editor ends the edit and leaves the text as it was.
    focusOn(grid);
    grid->setCurrentCell(0, 0);
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(grid->item(0, 0)->text(), u"kept");
    EXPECT_EQ(closes, 0);

    focusOn(line);
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);

    // Without a routine of its own the form itself closes.
    QWidget plain;
    auto* box = new QLineEdit(&plain);
    closeOnEscape(&plain);
    plain.show();
    plain.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(plain.isVisible());
}

// Macro texts come from the database.
class MacroKeysTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const TableDef* registered = schema().table(QStringLiteral("macrotable"));
        ensureTable(registered ? *registered
                               : TableDef::make(QStringLiteral("macrotable"),
                                                {QStringLiteral("cntrl,cntrl char(10) not null"),
                                                 QStringLiteral("mkey,mkey char(1) not null"),
                                                 QStringLiteral("descr,descr varchar(2000) null")}));
        for (const auto& [cntrl, key, descr] : {std::tuple{"CTRL", "A", "Patient is stable. "},
                                                std::tuple{"ALT", "A", "Advised rest. "},
                                                std::tuple{"ALT", "7", "Review after 7 days"}})
            executeQuery(SqlFragment(QStringLiteral("INSERT INTO macrotable (cntrl, mkey, descr) VALUES (?, ?, ?)"),
                                     {QString::fromLatin1(cntrl), QString::fromLatin1(key), QString::fromLatin1(descr)}));
        form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());
        box = new QLineEdit(form.get());
        memo = new QTextEdit(form.get());
        layout->addWidget(box);
        layout->addWidget(memo);
        installFormKeys(form.get());
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        box->setFocus();
    }
    void TearDown() override
    {
        form.reset();
        DbTest::TearDown();
    }

    std::unique_ptr<QWidget> form;
    QLineEdit* box = nullptr;
    QTextEdit* memo = nullptr;
};

TEST_F(MacroKeysTest, CtrlAndAltWithAKeyTypeTheStoredTextAtTheCaret)
{
    box->setText(QStringLiteral("[]"));
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(box->text(), QStringLiteral("[Advised rest. ]"));

    box->setText(QStringLiteral("[]"));
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);   // a CTRL or an ALT row
    EXPECT_TRUE(box->text() == QStringLiteral("[Patient is stable. ]") || box->text() == QStringLiteral("[Advised rest. ]"))
        << box->text().toStdString();

    box->setText(QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_7, Qt::ControlModifier);   // Ctrl finds ALT rows too
    EXPECT_EQ(box->text(), QStringLiteral("xReview after 7 days"));

    box->setText(QStringLiteral("one two"));
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);   // nothing stored for that
    EXPECT_FALSE(handleMacroKey(form.get(), Qt::Key_B, Qt::AltModifier));        // no row
    QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);                    // keeps its own meaning
    EXPECT_EQ(box->text(), QStringLiteral("one two"));
    EXPECT_GT(box->cursorPosition(), 0);

    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_A, Qt::AltModifier);   // multi-line boxes take macros too
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Advised rest. "));

    box->setFocus();
    box->setText(QStringLiteral("fixed"));
    box->setReadOnly(true);
    QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(box->text(), QStringLiteral("fixed"));
}

TEST(MacroText, NothingWithoutADatabase)
{
    EXPECT_FALSE(macroText(QLatin1Char('A'), false).has_value());
}

}  // namespace
}  // namespace vitalora::test
