/*
 * Provides two small windows over the room lookups: one hands the vacant rooms to the report
 * viewer, the other takes a room code and prints that room's sheet. In the second, the code is
 * validated when the focus leaves its field, and the flag checking_ holds that validation back
 * while it is already running or the window is closing. registerRoomStatusForms makes both
 * available under their names.
 */
#include "ipd/room_status_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "ipd/room_status.h"
#include "printing/report_runs.h"
#include "printing/report_window_pages.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vitalora {

vacant::vacant(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("vacant"));
    setWindowTitle(QStringLiteral("Vacent Rooms"));
    go = place(button(QStringLiteral("&Go"), "go", this), "go", 10, 10, 90, 28);
}

void vacant::loaddata()
{
    runHandler(this, QStringLiteral("vacant loaddata"), [] {
        Recordset rooms = vacantRooms();
        if (rooms.eof()) {
            msgBox(QStringLiteral("No record found"));
            return;
        }
        reportColumnList columns = vacantRoomColumns();
        ReportRunOptions options;
        options.headings[0] = QStringLiteral("  Vacent Rooms");
        rooms.moveFirst();
        showReportViewer(columns, rooms, options, false);
    });
}

rstatus::rstatus(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rstatus"));
    setWindowTitle(QStringLiteral("Room Status...."));
    setFixedSize(330, 150);
    place(new QLabel(QStringLiteral("Room Status"), this), "lblheading", 10, 10, 200);
    place(new QLabel(QStringLiteral("Room Id:"), this), "Label1", 10, 44, 70);
    rid = edit(this, "rid", 85, 44, 120);
    search = place(button(QStringLiteral("&Search"), "search", this), "search", 40, 100, 110, 28);
    Exit = place(button(QStringLiteral("E&xit"), "Exit", this), "Exit", 170, 100, 110, 28);
    // The sheet is printed first, while the field still holds the code; the window then closes
    // even if no room was found. Setting checking_ before closing keeps the focus loss of the
    // closing window from starting a validation.
    connect(search, &QPushButton::clicked, this, [this] {
        loaddata();
        checking_ = true;
        closeFormWindow(this);
    });
    connect(Exit, &QPushButton::clicked, this, [this] {
        checking_ = true;
        closeFormWindow(this);
    });
    rid->installEventFilter(this);
    installFormKeys(this);
}

void rstatus::loaddata()
{
    runHandler(this, QStringLiteral("rstatus loaddata"), [this] {
        const QStringList sheet = roomStatusSheet(rid->text());
        if (sheet.isEmpty()) {
            msgBox(QStringLiteral("No record found"));
            return;
        }
        // The report object lives only until the lambda ends, so startreport, the lines and
        // endrepo all have to run inside it. Heading and captions (0 and 2) are printed with the
        // flag on, rule and values with it off.
        auto report = std::make_unique<repwin>();
        report->startreport(report.get());
        for (qsizetype i = 0; i < sheet.size(); ++i)
            report->printline(sheet[i], i == 0 || i == 2, 10, false);
        report->endrepo();
    });
}

bool rstatus::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rid && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Exit)) {
        // Validation may move the focus itself; without the flag a second FocusOut would enter
        // this branch again.
        checking_ = true;
        runHandler(this, QStringLiteral("rstatus rid"), [this] {
            rid->setText(validateMasterCode(this, rid->text(), QStringLiteral("CODE"), QStringLiteral("roommast"),
                                            QStringLiteral("select * from roommast"), QStringLiteral("CODE"),
                                            QStringLiteral("CODE`NAME"), {}, QStringLiteral("Choose The Room Id")));
        });
        checking_ = false;
    }
    // The event is passed on in every case, so the field still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

void registerRoomStatusForms()
{
    registerForm(QStringLiteral("vacant"), {[](const QVariantMap&) -> QWidget* { return new vacant; }, {}});
    registerForm(QStringLiteral("rstatus"), {[](const QVariantMap&) -> QWidget* { return new rstatus; }, {}});
}

} // namespace vitalora
