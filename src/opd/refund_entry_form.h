#pragma once
// The two money-entry windows, opened by showRefundForm and showCreditNoteForm:
//
// formrefpay, "Refund Form": the registration tpatno (its money statement in lblbal), the refund
// number trcpt (reserved at load while SYIPSHRCPNO is Y, else drawn by the save: Label4 says so),
// amount tamt, mode ttyp (the cheque frame Frmchq for any mode but C), date tpaydt, description
// tdescr; "&Ok" (Command1) saves, says the number saved and hides, "Ba&ck" (Command2) leaves,
// "Save && &Print" (Command3) and "Pre&view" (Command4) save and print the refund voucher.
//
// frmcrnote, "Credit Note": the same boxes with the department tdept (only the user's billing
// departments); the note number is reserved from CRN at load; "&Back" is Command2.
//
// A window left without a save gives its reserved number back. The rules and the save are in
// opd/refund_entry.h.

#include "data/sql_fragment.h"
#include "opd/refund_entry.h"
#include "ui/widget_declarations.h"

#include <QDateTime>
#include <QWidget>

namespace vitalora {

class Recordset;

// What both windows share: the boxes, the buttons and the save protocol.
class MoneyEntryWindow : public QWidget {
    Q_OBJECT
public:
    // Members set by the opener before the window loads.
    bool newentry = true;
    QString billno;
    QString patno;
    QString pcode;
    double ttamt = 0;
    bool quit = true;

    QLineEdit* trcpt;
    QLineEdit* tpatno;
    QLineEdit* tamt;
    QLineEdit* ttyp;
    QDateTimeEdit* tpaydt;
    QLineEdit* tdescr;
    // The cheque frame and its boxes, hidden while the mode takes no cheque.
    QGroupBox* Frmchq;
    QLineEdit* tchqno;
    QDateEdit* tchqdt;
    QLineEdit* tbank;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    // Says why a stored entry opened read-only (cancelled, or no entry of this kind); hidden
    // otherwise.
    QLabel* lblreadonly;

    // The window's load (run by the opener): a new entry reserves its number, a stored one is read
    // (oldentry).
    void Form_Load();
    // Loads the stored entry billno. A cancelled entry, or a number that is no entry of this kind,
    // opens read-only, saying so: nothing can be typed or saved.
    void oldentry();
    // Checks and writes; True when written.
    bool savepayment();
    // The number reserved for a new entry goes back to its series when the window closes unsaved.
    void giveNumberBack();

    bool tpatno_Validate();
    bool ttyp_Validate();
    bool trcpt_Validate();

protected:
    MoneyEntryWindow(MoneyDocument document, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The registration typed was looked up (accepted: found, with the values asked; row: its row of
    // BILLS with the columns of keptBillColumns, when it was found as typed); true when its bill is
    // finalized.
    virtual bool afterRegistration(bool accepted, const QStringList& values, Recordset* row) = 0;
    // The columns of BILLS that the look-up of the registration reads for afterRegistration.
    virtual QString keptBillColumns() const { return {}; }
    virtual void loadNew() = 0;
    virtual void fillFromRow(const Recordset& row) = 0;
    virtual void gatherMore(MoneyEntry& entry) const = 0;
    virtual SqlFragment registrationList() const = 0;
    void buttonSave(bool print, bool preview);
    void showCheque(bool shown);
    // Makes the cheque frame, hidden.
    void makeChequeFrame();
    // The cheque date into its box; an invalid date leaves it as it was.
    void setChequeDate(const QDate& date);
    void openReadOnly(const QString& reason);

    MoneyDocument document_;
    QString series_;
    QString reserved_;       // the number reserved by this window
    UndecidedSave undecided_{QStringLiteral("PAYMENT")};   // a save whose outcome the server has not told yet
    QString told_;   // that save found saved at the next Ok: told in place of the saved message
    QString prevcounter;     // the series value before it
    QDateTime olddate;
    bool linktarget = false;
    bool released_ = false;
};

// "Refund Form".
class formrefpay : public MoneyEntryWindow {
    Q_OBJECT
public:
    explicit formrefpay(QWidget* parent = nullptr);

    QString ipopd;
    QLabel* lblbal;
    QLabel* Label4;

protected:
    bool afterRegistration(bool accepted, const QStringList& values, Recordset* row) override;
    QString keptBillColumns() const override;
    void loadNew() override;
    void fillFromRow(const Recordset& row) override;
    void gatherMore(MoneyEntry& entry) const override;
    SqlFragment registrationList() const override;

private:
    bool shownumber = true;
};

// "Credit Note".
class frmcrnote : public MoneyEntryWindow {
    Q_OBJECT
public:
    explicit frmcrnote(QWidget* parent = nullptr);

    QString ipdopd;
    QString typex;
    QString PTYPE;
    QString wherecl;
    QLineEdit* tdept;

    bool tdept_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool afterRegistration(bool accepted, const QStringList& values, Recordset* row) override;
    void loadNew() override;
    void fillFromRow(const Recordset& row) override;
    void gatherMore(MoneyEntry& entry) const override;
    SqlFragment registrationList() const override;

private:
    QString regtype;
};

void registerRefundEntryForms();

}  // namespace vitalora
