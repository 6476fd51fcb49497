#pragma once
// unanopd, "OPD": the older OPD visit window of one OPD type (OPDType, set by the opener). Each
// clearing asks New, Old or Cancel in FRMNOPD ("Select  <type name>", "&New", "&Old", "&Cancel");
// a new visit draws its OPD number, a revisit finds its card by OPD number, numbers the visit and
// shows the re-registration banner after the card's expiry. Buttons "&Save", "Save && &Print",
// "Save && Pre&view" and "&Cancel" (which gives a drawn OPD number and patient code back). Opened by
// the procedures opdVisitType1 to opdVisitType5; closed by the opener when CANcme is True after the
// first clearing. The rules are in opd/opd_visit_type.h.

#include "opd/opd_visit_type.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QWidget>

namespace vitalora {

// The New/Old/Cancel choice: retval 1, 2 or 3; 0 when closed without a choice.
class FRMNOPD : public QDialog {
    Q_OBJECT
public:
    explicit FRMNOPD(QWidget* parent = nullptr);

    QString opdname;
    qint16 retval = 0;

    QPushButton* cmdnew;
    QPushButton* cmdold;
    QPushButton* cmdcancel;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(qint16 value);
};

class unanopd : public QWidget {
    Q_OBJECT
public:
    explicit unanopd(QWidget* parent = nullptr);
    ~unanopd() override;

    // Public members.
    QString OPDType = QStringLiteral("1");
    QString nval;
    bool CANcme = false;
    bool newentry = true;

    QLabel* Label5;
    QLineEdit* topdno;
    QLabel* lbvstno;
    QLabel* Lblreregis;
    QGroupBox* frmBill;
    QDateTimeEdit* tdate;
    QLineEdit* tpcode;
    QLineEdit* tpatname;
    QLineEdit* TSEX;
    QLineEdit* tage;
    QLineEdit* tmons;
    QLineEdit* tdays;
    QLineEdit* Tcons;
    QLineEdit* tconsname;
    QLineEdit* tpanelcode;
    QLineEdit* thsno;
    QLineEdit* THSTYPE;
    QLineEdit* tamt;
    QDateEdit* TEXPDATE;
    QPushButton* savebt;
    QPushButton* saveprnt;
    QPushButton* saveprev;
    QPushButton* canc;

    // The window's load (run by the opener): the type, its colours, the dates and the first
    // clearing.
    void load();
    // The clearing for the next visit: New, Old or Cancel asked, a new visit's number drawn.
    void blankload();
    void enablelowernew();
    void incpdno();
    void GETRATEAMT();
    QString uniqrcptno() const;
    // True when the visit was written; False when a check refused it (or the save failed: the
    // user was told and nothing was written).
    bool saveopd();
    void printopdcardols(bool preview);

    // What the window holds, for its opener and tests.
    bool isNewVisit() const { return newVisit_; }
    bool isReRegistration() const { return reRegistration_; }
    bool isExistingPatient() const { return existingPatient_; }
    int visitNo() const { return visitNo_; }
    qint16 visitChoice() const { return visitChoice_; }
    const OpdTypeInfo& opdType() const { return type_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    UndecidedSave undecided_{QStringLiteral("PAYMENT")};   // a visit whose outcome the server has not told yet
    void leave(QObject* field);
    void enter(QObject* field);
    void revisitLookup();
    void patientCodeCheck();
    void patientSearch();
    void consultantCheck();
    void panelCheck();
    void applyExpiryRule();
    void cancelVisit();
    void giveNumbersBack();
    void saveAndPrint(int print);   // 0 none, 1 preview, 2 printer
    OpdVisitEntry entry() const;
    void fillPatient(const QStringList& values);
    void closeWindow();

    OpdTypeInfo type_;
    bool newVisit_ = false;
    qint16 visitChoice_ = 0;
    bool firstLoad_ = true;
    bool existingPatient_ = false;
    QString prevOpdCounter_;
    QString drawnPatientCode_;
    QString prevPatientCounter_;
    int visitNo_ = 0;
    QString consultantDays_;
    std::optional<QDate> cardExpiry_;
    bool reRegistration_ = false;
    bool checking_ = false;
    bool closing_ = false;
};

// Registers unanopd, FRMNOPD, FRMRPOPD and frmpatsearch with the form opener.
void registerOpdVisitTypeForms();

}  // namespace vitalora
