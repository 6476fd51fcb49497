#include "admin/extra_options_form.h"

#include "admin/admin_tools.h"
#include "core/counter_reset_form.h"
#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/main_procedures.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QMdiArea>

namespace vitalora {

namespace {

bool roleIsManager()
{
    return app().currentRole.trimmed().toUpper() == u"MANAGER";
}

}  // namespace

frmxtraoptions::frmxtraoptions(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmxtraoptions"));
    setWindowTitle(QStringLiteral("Extra Options"));
    setFixedSize(300, 334);
    const std::pair<QPushButton**, std::pair<const char*, const char*>> buttons[] = {
        {&cmdDeleteTmp, {"Delete Tmp. Tables", "cmdDeleteTmp"}},
        {&cmdCompact, {"Compact Database", "cmdCompact"}},
        {&cmdImportSettings, {"Import Settings", "cmdImportSettings"}},
        {&cmdResetCounters, {"6). Reset Counters", "cmdResetCounters"}},
        {&cmdLabMap, {"7) Mapping Lab Codes", "cmdLabMap"}},
        {&cmdTransfer, {"Data Transfer", "cmdTransfer"}},
        {&cmdExit, {"E&xit", "cmdExit"}},
    };
    int y = 12;
    for (const auto& [member, text] : buttons) {
        *member = place(button(QString::fromLatin1(text.first), text.second, this), text.second, 40, y, 220, 32);
        y += 44;
    }
    connect(cmdDeleteTmp, &QPushButton::clicked, this,
            [] { mainProcedures().call(QStringLiteral("dropTempTables"), {}); });
    connect(cmdCompact, &QPushButton::clicked, this, [this] { compact(); });
    connect(cmdImportSettings, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("frmxtraoptions import"),
                   [] { forms().open(QStringLiteral("frmImportSettings"), {}, false); });
    });
    connect(cmdResetCounters, &QPushButton::clicked, this, [this] { resetCounters(); });
    connect(cmdLabMap, &QPushButton::clicked, this, [this] { mapLabCodes(); });
    connect(cmdTransfer, &QPushButton::clicked, this, [this] { transferData(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
}

void frmxtraoptions::compact()
{
    if (msgBox(QStringLiteral("A backup is taken, the database is compacted and the program closes. Continue?"),
               MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes)
        return;
    bool compacted = false;
    runHandler(this, QStringLiteral("frmxtraoptions compact"), [&] {
        const auto wait = dialogs().showWait(QStringLiteral("Please wait"), {});
        compacted = compactDatabase(*wait);
    });
    if (!compacted)
        return;
    if (QMdiArea* area = mdiArea())
        area->window()->close();
}

void frmxtraoptions::resetCounters()
{
    if (!roleIsManager()) {
        msgBox(QStringLiteral("YOU CAN'T ACCESS THIS FORM"));
        return;
    }
    auto* counters = new resetcounters;
    showModeless(counters);
    if (counters->xx == u"N")
        closeFormWindow(counters);
}

void frmxtraoptions::mapLabCodes()
{
    if (!roleIsManager()) {
        msgBox(QStringLiteral("You need Manager Access to run this option"));
        return;
    }
    if (labMap_) {
        bringToFront(labMap_);
        return;
    }
    runHandler(this, QStringLiteral("frmxtraoptions lab map"), [this] {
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
    if (!roleIsManager()) {
        msgBox(QStringLiteral("You need Manager Access to run this option"));
        return;
    }
    runHandler(this, QStringLiteral("frmxtraoptions transfer"), [] {
        if (!forms().open(QStringLiteral("FRMCHKRUN"), {}, true).value(QStringLiteral("allowrun")).toBool())
            return;
        forms().open(QStringLiteral("frmexport"),
                     {{QStringLiteral("tabexp"), QStringList{QStringLiteral("bills"), QStringLiteral("billtr")}}}, false);
    });
}

void registerExtraOptionsForm()
{
    registerForm(QStringLiteral("frmxtraoptions"), {[](const QVariantMap&) -> QWidget* { return new frmxtraoptions; }, {}});
}

}  // namespace vitalora
