/*
 * Builds the room summary form and turns its boxes into one report run. A click on the print
 * button makes an output kind of the chosen option, printreport takes that kind and the day in the
 * date box, and printpending sets the moment, reads the widths and hands over to printRoomSummary.
 * The widths are read from the boxes at the run, so a change counts even when their frame is
 * hidden again.
 */
#include "reports/room_summary_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "printing/report_runs.h"
#include "reportkit/report_form_frame.h"
#include "reports/room_summary.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vitalora {

frmroomsummary::frmroomsummary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmroomsummary"));
    setWindowTitle(QStringLiteral("Room Summary"));
    setFixedSize(520, 330);

    place(new QLabel(QStringLiteral("ROOM SUMMARY"), this), "Label2", 12, 10, 200);
    place(new QLabel(QStringLiteral("Date"), this), "Label1", 12, 44, 60);
    kvdate1 = place(new QDateEdit(QDate::currentDate(), this), "kvdate1", 80, 44, 120);
    kvdate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    kvdate1->setCalendarPopup(true);

    PrintFrame1 = place(new QGroupBox(QStringLiteral("Output"), this), "PrintFrame1", 12, 80, 240, 130);
    optScreen = place(new QRadioButton(QStringLiteral("Screen"), PrintFrame1), "optScreen", 10, 22, 100);
    optPreview = place(new QRadioButton(QStringLiteral("Preview"), PrintFrame1), "optPreview", 10, 46, 100);
    optPrinter = place(new QRadioButton(QStringLiteral("Printer"), PrintFrame1), "optPrinter", 10, 70, 100);
    // The three options share one parent, so Qt keeps a single one chosen. With Preview checked
    // from the start, the click handler can test Screen and Printer and take the remaining case as
    // Preview.
    optPreview->setChecked(true);
    cmdPrint = place(button(QStringLiteral("&Print"), "cmdPrint", PrintFrame1), "cmdPrint", 120, 22, 100, 28);
    cmdClose = place(button(QStringLiteral("&Close"), "cmdClose", PrintFrame1), "cmdClose", 120, 60, 100, 28);

    place(new QLabel(QStringLiteral("F5: Adjust Report Widths Esc. To Exit"), this), "Label6", 12, 220, 300);
    place(new QLabel(QStringLiteral("Whats this :::: "), this), "Label11", 12, 250, 100);
    auto* help = place(new QLabel(QStringLiteral("This report gives the complete details of number of all the Rooms and "
                                                 "thier status at that time with details of patient in the room and "
                                                 "also about the  consultant. "),
                                  this),
                       "Label10", 110, 250, 400, 60);
    help->setWordWrap(true);

    Frame1 = place(new QGroupBox(QStringLiteral("Adjust Widths"), this), "Frame1", 270, 40, 240, 180);
    int y = 22;
    // Each tuple gives the member to fill, the caption, the object name and the starting width.
    // The starting widths equal the defaults of RoomSummaryWidths. The rows are 30 pixels apart,
    // so the boxes stand at y 22, 52, 82, 112 and 142.
    for (auto [target, text, name, start] : {std::tuple{&troom, "Room", "troom", "15"},
                                             {&tpno, "REGN No.", "tpno", "10"},
                                             {&tname, "Patient Name", "tname", "15"},
                                             {&Tcons, "Consultant", "Tcons", "15"},
                                             {&tadm, "ADMISSION", "tadm", "15"}}) {
        auto* label = new QLabel(QString::fromLatin1(text), Frame1);
        label->setGeometry(10, y, 110, 22);
        *target = edit(Frame1, name, 130, y, 60);
        (*target)->setText(QString::fromLatin1(start));
        y += 30;
    }
    Frame1->hide();

    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        printreport({optScreen->isChecked()    ? reportKind::Viewer
                     : optPrinter->isChecked() ? reportKind::TextPrint
                                               : reportKind::TextPreview});
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // The second argument is null because this form has its own print buttons, where usercollrep
    // passes a ZevPrintFrame.
    frame_ = new ReportFormFrame(this, nullptr, Frame1);
    frame_->remember = false;
}

void frmroomsummary::printreport(const QList<int>& kinds)
{
    QDateTime date = kvdate1->date().startOfDay();
    // An empty list gives kind 0 here, not an access out of range. The date is a local variable
    // because printpending writes to it.
    printpending(date, kinds.value(0));
}

void frmroomsummary::printpending(QDateTime& date, int kind)
{
    runHandler(this, QStringLiteral("frmroomsummary printpending"), [&] {
        // Moves the caller's date to the end of its day: 5 March 00:00 becomes 5 March 23:59. The
        // report itself is handed the day alone.
        date = roomSummaryMoment(date.date());
        // The result is kept in a variable so that it lives until the report has run.
        const auto wait = dialogs().showWait(QStringLiteral("CALCULATING"), QString());
        RoomSummaryWidths widths;
        widths.room = toNumber(troom->text());
        widths.pno = toNumber(tpno->text());
        widths.pname = toNumber(tname->text());
        widths.cons = toNumber(Tcons->text());
        widths.admission = toNumber(tadm->text());
        printRoomSummary(date.date(), kind, widths);
    });
}


void registerRoomSummaryForm()
{
    registerForm(QStringLiteral("frmroomsummary"),
                 {[](const QVariantMap&) -> QWidget* { return new frmroomsummary; }, {}});
}

} // namespace vitalora
