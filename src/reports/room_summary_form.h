#pragma once
// frmroomsummary, "Room Summary": the admissions in their rooms on a date, grouped by room type.
// The print frame offers the output (screen, text preview, printer) with "&Print" and "&Close";
// F5 shows or hides the column widths ("Adjust Widths"); Esc closes. The rules are in
// reports/room_summary.h.

#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vitalora {

class ReportFormFrame;

class frmroomsummary : public QWidget {
    Q_OBJECT
public:
    explicit frmroomsummary(QWidget* parent = nullptr);

    // kinds: the output kind first (runReport's kinds).
    void printreport(const QList<int>& kinds);
    void printpending(QDateTime& date, int kind);

    QDateEdit* kvdate1;
    QGroupBox* PrintFrame1;
    QRadioButton* optScreen;
    QRadioButton* optPreview;
    QRadioButton* optPrinter;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;
    QGroupBox* Frame1;
    QLineEdit* troom;
    QLineEdit* tpno;
    QLineEdit* tname;
    QLineEdit* Tcons;
    QLineEdit* tadm;

private:
    ReportFormFrame* frame_ = nullptr;
};

void registerRoomSummaryForm();

} // namespace vitalora
