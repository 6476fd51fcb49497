/*
 * Holds the windows that ask for a room or a patient and period, run the matching query and send
 * the result to the report viewer or a report window. In rstatus and psearch an event filter
 * checks the typed code against its master table when the field loses focus, and the checking_
 * flag keeps that check from running again inside itself or while the window is being closed by
 * its buttons. The print methods run under runHandler and stop with a message when the query gives
 * no rows. registerRoomStatusForms makes the windows available by name and must run before they
 * are asked for.
 */
#include "ipd/admission/room_status_form.h"

#include "core/handler_guard.h"
#include "data/app_state.h"
#include "data/main_procedures.h"
#include "ipd/admission/room_status.h"
#include "printing/report_runs.h"
#include "printing/report_window_pages.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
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
        // The viewer gets its columns and rows together, so each field named in columns has to
        // exist in rooms.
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
    connect(search, &QPushButton::clicked, this, [this] {
        loaddata();
        // Set after the sheet is printed and before closing, so that rid losing the focus as the
        // window goes away does not start a code check. The window closes even when no room was
        // found.
        checking_ = true;
        closeFormWindow(this);
    });
    connect(Exit, &QPushButton::clicked, this, [this] {
        checking_ = true;
        closeFormWindow(this);
    });
    // Without this, eventFilter would not see rid losing the focus and the code would go
    // unchecked.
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
        auto report = std::make_unique<repwin>();
        report->startreport(report.get());
        // Indexes 0 and 2 are the heading and the captions, which get the flag that the rule and
        // the values do not; a change in the line order of roomStatusSheet has to be followed
        // here.
        for (qsizetype i = 0; i < sheet.size(); ++i)
            report->printline(sheet[i], i == 0 || i == 2, 10, false);
        report->endrepo();
    });
}

bool rstatus::eventFilter(QObject* watched, QEvent* event)
{
    // A window opened during the check would take the focus and send another FocusOut, so
    // checking_ blocks a nested run. The event is still passed on below, because the line edit
    // needs it for its own focus handling.
    if (watched == rid && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Exit)) {
        checking_ = true;
        runHandler(this, QStringLiteral("rstatus rid"), [this] {
            rid->setText(validateMasterCode(this, rid->text(), QStringLiteral("CODE"), QStringLiteral("roommast"),
                                            QStringLiteral("select * from roommast"), QStringLiteral("CODE"),
                                            QStringLiteral("CODE`NAME"), {}, QStringLiteral("Choose The Room Id")));
        });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

psearch::psearch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("psearch"));
    setWindowTitle(QStringLiteral("Patient Search"));
    setFixedSize(360, 200);
    place(new QLabel(QStringLiteral("Patient Search"), this), "lblheading", 10, 10, 200);
    place(new QLabel(QStringLiteral("Patient Id:"), this), "Label1", 10, 44, 80);
    pid = edit(this, "pid", 95, 44, 120);
    place(new QLabel(QStringLiteral("From:"), this), "Label2", 10, 76, 80);
    fdate = place(new QDateEdit(QDate::currentDate(), this), "fdate", 95, 76, 120);
    place(new QLabel(QStringLiteral("To:"), this), "Label3", 10, 108, 80);
    ToDate = place(new QDateEdit(QDate::currentDate(), this), "ToDate", 95, 108, 120);
    for (QDateEdit* box : {fdate, ToDate}) {
        box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        box->setCalendarPopup(true);
    }
    search = place(button(QStringLiteral("&Search"), "search", this), "search", 60, 150, 110, 28);
    Exit = place(button(QStringLiteral("E&xit"), "Exit", this), "Exit", 190, 150, 110, 28);
    connect(search, &QPushButton::clicked, this, [this] {
        // Equal dates pass and give a period of one whole day. Unlike rstatus, this window stays
        // open after the search, so another patient or period can be tried.
        if (ToDate->date() < fdate->date()) {
            msgBox(QStringLiteral("The value in the From field cannot be bigger than the value in the To field"));
            return;
        }
        loaddata();
    });
    connect(Exit, &QPushButton::clicked, this, [this] {
        checking_ = true;
        closeFormWindow(this);
    });
    pid->installEventFilter(this);
    installFormKeys(this);
}

namespace {

// The top of the last line printed on the report's current page, in twips.
int lastLineTop(repwin& report)
{
    // Searched from the end and by kind, because ruled lines drawn with printGLine may stand after
    // the last text among the page's items. A page without text gives 0.
    const QList<PageItem>& items = report.currentPage()->page().items;
    for (auto it = items.crbegin(); it != items.crend(); ++it)
        if (it->kind == PageItem::Kind::Text)
            return it->rect.top();
    return 0;
}

} // namespace

void psearch::loaddata()
{
    runHandler(this, QStringLiteral("psearch loaddata"), [this] {
        Recordset stays = patientStays(pid->text(), fdate->date(), ToDate->date());
        // This test must come before patientStaySheet, which reads the first row without checking
        // that there is one.
        if (stays.eof()) {
            msgBox(QStringLiteral("No record found"));
            return;
        }
        const QStringList sheet = patientStaySheet(stays);
        auto report = std::make_unique<repwin>();
        report->startreport(report.get());
        // The left and right edges shared by the three boxes. With pageLeft 5 and a paper 12000
        // twips wide, they run from 700 to 10000.
        const int x1 = app().pageLeft * 100 + 200;
        const int x2 = report->book().model.paper.width() - 2000;
        int headingBottom = 0;
        for (qsizetype i = 0; i < sheet.size(); ++i) {
            report->printline(sheet[i], i == 0 || i == 8, 10, false, true);
            // Measured after printing, since the line's position is known only once it is on the
            // page. The boxes are therefore drawn upwards from the line just printed.
            const int top = lastLineTop(*report);
            // Index 7 is the empty line after the particulars. Its top is the lower edge, and the
            // upper edge lies 1800 twips higher: a top of 3000 gives a box from 1200 to 3000.
            if (i == 7) {  // the particulars' box
                report->printGLine(0, x1, top, x1, top - 1800);
                report->printGLine(0, x2, top, x2, top - 1800);
                report->printGLine(0, x1, top - 1800, x2, top - 1800);
                report->printGLine(0, x1, top, x2, top);
            } else if (i == 9) {  // the room heading's box
                // Kept for the last box, whose sides start where this one ends. The box is 240
                // twips high and encloses the "Room" line at index 8.
                headingBottom = top;
                report->printGLine(0, x1, top, x2, top);
                report->printGLine(0, x1, top - 240, x2, top - 240);
                report->printGLine(0, x1, top, x1, top - 240);
                report->printGLine(0, x2, top, x2, top - 240);
            } else if (i == sheet.size() - 1) {  // the room list's box
                // The closing empty line gives the lower edge; the upper edge is the bottom line
                // of the heading's box. With at least one room line this index is 11 or more, so
                // it cannot coincide with the cases for 7 and 9.
                report->printGLine(0, x1, top, x2, top);
                report->printGLine(0, x1, top, x1, headingBottom);
                report->printGLine(0, x2, headingBottom, x2, top);
            }
        }
        report->endrepo();
    });
}

bool psearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pid && event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Exit)) {
        // Held only for the length of the check and cleared after it, so that the next time pid is
        // left its code is checked again.
        checking_ = true;
        runHandler(this, QStringLiteral("psearch pid"), [this] {
            pid->setText(validateMasterCode(this, pid->text(), QStringLiteral("CODE"), QStringLiteral("patient"),
                                            QStringLiteral("select * from patient "), QStringLiteral("CODE"),
                                            QStringLiteral("CODE`NAME"), {}, QStringLiteral("Choose the Patient")));
        });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void registerRoomStatusForms()
{
    registerForm(QStringLiteral("psearch"), {[](const QVariantMap&) -> QWidget* { return new psearch; }, {}});
    registerForm(QStringLiteral("vacant"), {[](const QVariantMap&) -> QWidget* { return new vacant; }, {}});
    // The vacant-rooms list: a new window fills the report viewer without being shown itself.
    mainProcedures().add(QStringLiteral("vacant.loaddata"), [](const QVariantList&) {
        // The window lives only for this call, so nothing started by loaddata may keep a pointer
        // to it after returning.
        vacant form;
        form.loaddata();
    });
    registerForm(QStringLiteral("rstatus"), {[](const QVariantMap&) -> QWidget* { return new rstatus; }, {}});
}

} // namespace vitalora
