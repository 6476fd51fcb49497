#pragma once
// frmadvancebook, "Advance Booking": a planned admission booked with its advance receipt. The
// booking number (series APT) and receipt number (ACR) are drawn when their fields are entered
// and then locked; a patient code (PAT) is drawn when its empty field is entered, or an existing
// patient is found with F3 or by typing the code. "&Ok" checks, saves in one transaction and
// closes; "&Cancel" and Esc close. The rules and the save are in ipd/admission/advance_booking.h.

#include "ipd/admission/advance_booking.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmadvancebook : public QWidget {
    Q_OBJECT
public:
    explicit frmadvancebook(QWidget* parent = nullptr);

    void load();
    void blankload();
    void ValidData(bool& valid);
    void saveipd();

    QLineEdit* tpatno;
    QDateEdit* tbdate;
    QLineEdit* tpcode;
    QLineEdit* tpatname;
    QListWidget* TSEX;
    QLineEdit* tage;
    QLineEdit* tmon;
    QLineEdit* tday;
    QLineEdit* taddr1;
    QLineEdit* taddr2;
    QLineEdit* taddr3;
    QLineEdit* tpanel;
    QLineEdit* trefby;
    QLabel* labrefby;
    QLineEdit* tconsin;
    QLabel* labconsinch;
    QDateEdit* tadmission;
    QLineEdit* trcptno;
    QLineEdit* tamt;
    QLineEdit* ttyp;
    QGroupBox* Frmchq;
    QDateEdit* tchqdt;
    QLabel* lblchqno;
    QLineEdit* tchqno;
    QLineEdit* tbank;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AdvanceBooking& gather();
    void scatter();
    void leave(QObject* field);
    void findPatient();
    void checkConsultant(QLineEdit* field, QLabel* name);
    void closeForm();

    AdvanceBooking booking_;
    bool checking_ = false;
};

void registerAdvanceBookingForm();

} // namespace vitalora
