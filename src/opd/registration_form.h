#pragma once
// frmnewOPD, "OPD Registration": one out-patient visit (the patient, new or found with "...", the
// speciality, consultants, panel, charge, concession and payment). "&Ok" (F11) saves, tells the
// OPD and receipt numbers saved and closes; "&Print " (F12) and "Pre&view" (F8) save, print or
// preview the OPD card (and, when set, the receipt or bill) and open a fresh window; "&Cancel"
// starts afresh; "E&xit" and Esc close. F4 concession, F5 remarks, F6 mandatory-field rules, F7
// payment mode; F2/F3 credit/cash when the Cash/Credit options are on. The rules, the checks and
// the save are in opd/registration.h.

#include "opd/registration.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmnewOPD : public QWidget {
    Q_OBJECT
public:
    explicit frmnewOPD(QWidget* parent = nullptr);

    // Set by the opener before load().
    bool PREVENTRY = false;
    QString patno;
    bool newentry = true;
    QString prvscreenreceiptno;
    QString prvscreenopdno;

    // The load sequence: rules, settings, lists, status line, a stored registration or the
    // server's time, the locks.
    void load();

    bool ValidData();
    bool saveopd();
    void updtallamts(bool updtpaidamt);
    // Opens the OPD card and, when syopcdrecse is Y and the user agrees, the receipt or the bill.
    void Print_Preview(bool& prv, bool& reqretform, QWidget* winfrm = nullptr);
    // A fresh registration window whose status line names the registration just saved.
    void ShowAgian(bool showrecpform, QWidget* retfrm, const QString& prvscreenrectno, const QString& prvscreenpatno);

    QLineEdit* tpatno;
    QLabel* lblIPHELP;
    QDateTimeEdit* tadmtime;

    QGroupBox* Frame2;
    QLineEdit* tpcode;
    QPushButton* cmdPatno;
    QComboBox* pre;
    QLineEdit* tpatname;
    QComboBox* FCOMBO;
    QLineEdit* TxtFname;
    QComboBox* Cbosex;
    QLineEdit* tage;
    QLineEdit* tmon;
    QLineEdit* tday;
    QLineEdit* taddr1;
    QLineEdit* taddr2;
    QLineEdit* taddr3;
    QLineEdit* Txtocc;
    QLineEdit* Txtrphone;
    QLineEdit* Txtophone;

    QGroupBox* FRM3;
    QFrame* Frame7;
    QRadioButton* ocash;
    QRadioButton* ocredit;
    QLabel* lblcashopd;
    QLabel* lblcrditopd;
    QLineEdit* tdept;
    QLineEdit* trefby;
    QLabel* labrefby;
    QLineEdit* tpanel;
    QLabel* lblpanelname;
    QLineEdit* tconsin;
    QLabel* labconsinch;
    QLineEdit* tpanelidno;
    QLabel* lblpanelbillsno;
    QLineEdit* txtConsCharge;
    QLineEdit* txtTotal;
    QLabel* lblservicetaxamount;
    QLineEdit* txtnet;
    QLineEdit* lblPaidAmt;
    QLineEdit* txtBalAmt;
    QLineEdit* tbillno;
    QLineEdit* trectno;

    QGroupBox* Frame4;
    QLineEdit* tconsa;
    QLineEdit* tconsp;
    QLineEdit* tconsdescr;
    QLineEdit* txtconsauth;
    QLabel* Label33;

    QGroupBox* Frame3;
    QLineEdit* TXT1;
    QLabel* paytype;
    QLineEdit* Text2;
    QDateEdit* TEXT3;
    QLineEdit* Text4;
    QLineEdit* txtpaidamt;
    QLineEdit* Text7;

    QGroupBox* frameremarks;
    QPlainTextEdit* txtnremark;
    QPushButton* cmdHideRemark;

    QGroupBox* frameman;
    QCheckBox* chkpage;
    QCheckBox* chkphone1;
    QCheckBox* chkpanel;
    QCheckBox* chkpanelid;
    QCheckBox* chkpaddress;
    QCheckBox* chkguard;
    QCheckBox* chkdept;
    QPushButton* Command7;

    QFrame* frmstatusbar;
    QLabel* lblstatusbar;

    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command2;
    QPushButton* cmdExit;
    QPushButton* cmdSetting;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's fields into the registration, and back.
    OpdRegistration& gather();
    void scatter();
    void leave(QObject* field);
    void pickPatient();
    void chooseCashCredit(bool credit);
    void storeMandatoryFields();
    void saveAndPrint(bool preview);
    void showRefusal(const Refusal& refusal);
    void closeForm();

    OpdRegistration reg_;
    bool checking_ = false;
};

// Registers the patient search and patient card windows, the billing counter and frmnewOPD (members PREVENTRY, patno, newentry,
// prvscreenreceiptno, prvscreenopdno).
void registerOpdForms();

// A new OPD card window for the registration, shown without blocking (one per call); says so when
// the card window is not built yet.
void showOpdCardPrint(const QString& patno, bool prev);

} // namespace vitalora
