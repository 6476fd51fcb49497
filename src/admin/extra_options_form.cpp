/*
 * Lays out the Extra Options window and connects its buttons to their work. A command guarded by
 * askMoneyAct asks for that permission first and returns without doing anything when it is
 * refused; the work then usually runs inside runHandler under a name of its own. Clearing marks,
 * compacting and, where locks matter, indexing put further questions before they start. The
 * settings pages, the lab map, the import and the export of bills are separate forms opened by
 * name.
 */
#include "admin/extra_options_form.h"

#include "admin/admin_tools.h"
#include "billing/bill_edit_mark.h"
#include "core/counter_reset_form.h"
#include "core/handler_guard.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/backup.h"
#include "data/main_procedures.h"
#include "data/ui_ports.h"
#include "data/xml_export.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QLocale>
#include <QMdiArea>

namespace vitalora {

namespace {

// The marks the unlock question names one by one; the rest are counted.
constexpr int kMarksListed = 15;

// The question before work whose locks hold up other workstations (PostgreSQL only); No is its
// default.
bool lockingWorkAgreed(const QString& command)
{
    // An empty question means there is nothing to warn about: the work counts as agreed and no box
    // is shown.
    const QString question = lockingWorkQuestion(command);
    return question.isEmpty() ||
           msgBox(question, MsgButtons::YesNo, MsgIcon::Question, {}, 2) == MsgResult::Yes;
}

// Keeps the question short enough to read: 18 marks give 15 lines and "and 3 more", while exactly
// 15 give no closing line.
QString marksText(const QList<StandingMark>& marks)
{
    QStringList lines;
    for (qsizetype i = 0; i < marks.size() && i < kMarksListed; ++i) {
        const StandingMark& m = marks[i];
        // The C locale gives English month names whatever the workstation's language is.
        lines.append(m.patno + QStringLiteral("   ") + m.holder + QStringLiteral("   since ") +
                     (m.since.isValid() ? QLocale::c().toString(m.since, QStringLiteral("dd/MMM/yyyy H:mm"))
                                        : QStringLiteral("(not known)")));
    }
    if (marks.size() > kMarksListed)
        lines.append(QStringLiteral("and %1 more").arg(marks.size() - kMarksListed));
    return lines.join(u'\n');
}

}  // namespace

frmxtraoptions::frmxtraoptions(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmxtraoptions"));
    setWindowTitle(QStringLiteral("Extra Options"));
    // Two columns of eight: the numbered commands on the left in the order of their numbers, the
    // others on the right, Exit last.
    const std::pair<QPushButton**, std::pair<const char*, const char*>> buttons[] = {
        {&cmdUnlockAll, {"3).Unlock All Records", "cmdUnlockAll"}},
        {&cmdResetCounters, {"6). Reset Counters", "cmdResetCounters"}},
        {&cmdLabMap, {"7) Mapping Lab Codes", "cmdLabMap"}},
        {&cmdOpdReceiptSettings, {"9) OPD Rct. Setting", "cmdOpdReceiptSettings"}},
        {&cmdOpdBillSettings, {"10) OPD Bill Setting", "cmdOpdBillSettings"}},
        {&cmdOpdCardSettings, {"16) OPD Card Settings", "cmdOpdCardSettings"}},
        {&cmdIpdBillSettings, {"17) IPD Window Bill settings", "cmdIpdBillSettings"}},
        {&cmdGuardianPrefix, {"18) Gaurdian Prefix Name", "cmdGuardianPrefix"}},
        {&cmdDeleteTmp, {"Delete Tmp. Tables", "cmdDeleteTmp"}},
        {&cmdCompact, {"Compact Database", "cmdCompact"}},
        {&cmdBackup, {"Back Up", "cmdBackup"}},
        {&cmdIndex, {"Index", "cmdIndex"}},
        {&cmdImportSettings, {"Import Settings", "cmdImportSettings"}},
        {&cmdExportSettings, {"Export Settings", "cmdExportSettings"}},
        {&cmdTransfer, {"Data Transfer", "cmdTransfer"}},
        {&cmdExit, {"E&xit", "cmdExit"}},
    };
    // The position follows from the place in the array: the tenth entry, Compact Database, has i =
    // 9, so column 1 and row 1, which gives x = 16 + 252 = 268 and y = 12 + 40 = 52.
    constexpr int kRows = 8, kLeft = 16, kTop = 12, kWidth = 236, kHeight = 32, kStep = 40, kGap = 16;
    int i = 0;
    // Each entry holds the address of a member pointer that is set here, so the connects below
    // must come after this loop.
    for (const auto& [member, text] : buttons) {
        const int x = kLeft + (i / kRows) * (kWidth + kGap);
        const int y = kTop + (i % kRows) * kStep;
        *member = place(button(QString::fromLatin1(text.first), text.second, this), text.second, x, y, kWidth, kHeight);
        ++i;
    }
    // Comes to 520 by 336. A seventeenth button would start a third column at x = 520, outside the
    // window, so the width has to grow with it.
    setFixedSize(2 * kLeft + 2 * kWidth + kGap, 2 * kTop + (kRows - 1) * kStep + kHeight);
    connect(cmdUnlockAll, &QPushButton::clicked, this, [this] { unlockAllRecords(); });
    connect(cmdResetCounters, &QPushButton::clicked, this, [this] { resetCounters(); });
    connect(cmdLabMap, &QPushButton::clicked, this, [this] { mapLabCodes(); });
    connect(cmdOpdReceiptSettings, &QPushButton::clicked, this,
            [this] { pageSettings(QStringLiteral("OR"), QStringLiteral("OPD Receipt Settings......")); });
    connect(cmdOpdBillSettings, &QPushButton::clicked, this,
            [this] { pageSettings(QStringLiteral("OB"), QStringLiteral("OPD Bill Settings......")); });
    connect(cmdOpdCardSettings, &QPushButton::clicked, this,
            [this] { pageSettings(QStringLiteral("OPC"), QStringLiteral("OPD Card Settings......")); });
    // This page has a form of its own and so does not go through pageSettings, which opens
    // frmOPDCARDSET.
    connect(cmdIpdBillSettings, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmxtraoptions IPD bill settings"), [] {
            forms().open(QStringLiteral("frmIPDBillSttings"), {{QStringLiteral("code"), QStringLiteral("IB")}}, true);
        });
    });
    connect(cmdGuardianPrefix, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmxtraoptions guardian prefixes"),
                   [] { mainProcedures().call(QStringLiteral("openGuardianPrefixMaster"), {}); });
    });
    connect(cmdDeleteTmp, &QPushButton::clicked, this,
            [] { mainProcedures().call(QStringLiteral("dropTempTables"), {}); });
    connect(cmdCompact, &QPushButton::clicked, this, [this] { compact(); });
    connect(cmdBackup, &QPushButton::clicked, this, [this] { backUp(); });
    connect(cmdIndex, &QPushButton::clicked, this, [this] { buildIndexes(); });
    connect(cmdImportSettings, &QPushButton::clicked, this, [this] {
        if (!askMoneyAct(MoneyAct::ExtraOptionsRun))
            return;
        runHandler(this, QStringLiteral("frmxtraoptions import"),
                   [] { forms().open(QStringLiteral("frmImportSettings"), {}, false); });
    });
    connect(cmdExportSettings, &QPushButton::clicked, this, [this] { exportSettings(); });
    connect(cmdTransfer, &QPushButton::clicked, this, [this] { transferData(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

void frmxtraoptions::unlockAllRecords()
{
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun))
        return;
    runHandler(this, QStringLiteral("frmxtraoptions unlock"), [] {
        // The list is read once, and the same list is shown and then cleared. It includes the
        // marks that the question only counts, while a mark set after this point is not in it.
        const QList<StandingMark> marks = standingEditMarks();
        if (marks.isEmpty()) {
            msgBox(QStringLiteral("No bill is held by an edit mark."), MsgButtons::Ok, MsgIcon::Information);
            return;
        }
        const QString question =
            QStringLiteral("These bills are held by edit marks (registration, user, since):\n") + marksText(marks) +
            QStringLiteral("\n\nClear all of them? A window still open on one of these bills is refused at its "
                           "next save.");
        // No is the default button, so a stray Enter clears nothing.
        if (msgBox(question, MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes)
            return;
        // The number reported is the one clearEditMarks returns, not the length of the list shown.
        const int cleared = clearEditMarks(marks, app().currentUser);
        msgBox(QStringLiteral("%1 edit marks cleared.").arg(cleared), MsgButtons::Ok, MsgIcon::Information);
    });
}

// Shared by the three OPD pages: code tells frmOPDCARDSET which settings to edit and caption is
// the title passed along. It asks for ExtraOptionsUse, not for the ExtraOptionsRun act of the
// heavier commands.
void frmxtraoptions::pageSettings(const QString& code, const QString& caption)
{
    if (!askMoneyAct(MoneyAct::ExtraOptionsUse))
        return;
    runHandler(this, QStringLiteral("frmxtraoptions page settings"), [&] {
        forms().open(QStringLiteral("frmOPDCARDSET"), {{QStringLiteral("code"), code}, {QStringLiteral("caption"), caption}},
                     true);
    });
}

void frmxtraoptions::backUp()
{
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun))
        return;
    runHandler(this, QStringLiteral("frmxtraoptions backup"), [] { backupDatabase(); });
}

void frmxtraoptions::buildIndexes()
{
    // The permission comes first: when it is refused, the || ends the test and the locking
    // question is not shown.
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun) || !lockingWorkAgreed(QStringLiteral("Index")))
        return;
    runHandler(this, QStringLiteral("frmxtraoptions index"), [] {
        // The closing message is the text rebuildIndexes returns, so an error raised there skips
        // it.
        const QString done = rebuildIndexes();
        msgBox(done, MsgButtons::Ok, MsgIcon::Information);
    });
}

void frmxtraoptions::exportSettings()
{
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun))
        return;
    runHandler(this, QStringLiteral("frmxtraoptions export"), [] {
        // The export list has to be filled before the export starts; if filling it raises an
        // error, the export is not reached.
        fillSettingsExportList();
        exportTablesXml(false, {});
    });
}

// Three answers are needed before anything is touched: the permission, the locking question where
// there is one, and the confirmation below. Any refusal leaves the program running.
void frmxtraoptions::compact()
{
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun) || !lockingWorkAgreed(QStringLiteral("Compact Database")))
        return;
    if (msgBox(QStringLiteral("A backup is taken, the database is compacted and the program closes. Continue?"),
               MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes)
        return;
    // Stays false unless compactDatabase returns true, so an error inside the handler leaves the
    // program open. It is captured by reference and read right after runHandler.
    bool compacted = false;
    runHandler(this, QStringLiteral("frmxtraoptions compact"), [&] {
        // The wait window belongs to the handler's scope, so it is gone before the main window is
        // closed below.
        const auto wait = dialogs().showWait(QStringLiteral("Please wait"), {});
        compacted = compactDatabase(*wait);
    });
    if (!compacted)
        return;
    // Closing the window around the MDI area is what ends the program, and it may take this form
    // with it, so nothing may follow. Without an MDI area nothing is closed.
    if (QMdiArea* area = mdiArea())
        area->window()->close();
}

void frmxtraoptions::resetCounters()
{
    // The counters have a money act of their own, so this permission is separate from that of the
    // other commands.
    if (!askMoneyAct(MoneyAct::ExtraOptionsCounters))
        return;
    openForm(QStringLiteral("resetcounters"), {}, false); // declined at its questions: nothing shown
}

void frmxtraoptions::mapLabCodes()
{
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun))
        return;
    // A second click brings the lab map that is already open to the front. This relies on labMap_
    // being null again once that window is gone.
    if (labMap_) {
        bringToFront(labMap_);
        return;
    }
    runHandler(this, QStringLiteral("frmxtraoptions lab map"), [this] {
        // The new window is found by comparing the widgets before and after the open call. Testing
        // the name alone could pick a frmLabMap that was opened from somewhere else. If the form
        // does not open, labMap_ stays unset.
        const QWidgetList before = QApplication::allWidgets();
        forms().open(QStringLiteral("frmLabMap"), {}, false);
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == u"frmLabMap" && !before.contains(w))
                labMap_ = w;
    });
}

void frmxtraoptions::transferData()
{
    // A wholesale copy of the bills: a manager, and the code of the administrator, only.
    if (!askMoneyAct(MoneyAct::ExtraOptionsRun))
        return;
    runHandler(this, QStringLiteral("frmxtraoptions transfer"), [] {
        // The answer is read from the members FRMCHKRUN gives back; if allowrun is missing it
        // reads as false, and the transfer stops here as it does on a refusal.
        if (!forms().open(QStringLiteral("FRMCHKRUN"), {}, true).value(QStringLiteral("allowrun")).toBool())
            return;
        forms().open(QStringLiteral("frmexport"),
                     {{QStringLiteral("tabexp"), QStringList{QStringLiteral("bills"), QStringLiteral("billtr")}}}, false);
    });
}

void registerExtraOptionsForm()
{
    // The form takes no members, so the map is ignored, and the empty second function means it
    // gives no answers back.
    registerForm(QStringLiteral("frmxtraoptions"), {[](const QVariantMap&) -> QWidget* { return new frmxtraoptions; }, {}});
}

}  // namespace vitalora
