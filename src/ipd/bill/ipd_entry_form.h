#pragma once
// ipdfrm, "IPD Entry": the running bill of one in-patient registration, opened under its edit mark.
// Several may be open at once, each a new modeless window. "&Go" opens the number in "Regd no"
// (Text1), "&Search" picks one; eight pages ("&General", "&Admission info", "&Room(s)", "&Services
// Availed", "&Payment Details", "&Discharge Status", "Discharge Notes", "Pac&kages Taken") show the
// header, the grids and the bill summary. "&Save and Continue" saves and stays, "&Done && Proceed"
// saves a discharged bill and closes its discharge fields, "&Ok" checks, saves, sets the room
// status, prints and closes; "&Cancel" and Esc close, giving reserved numbers back; "&Delete"
// removes an unbilled registration; the lock button protects stored lines. Closing clears the
// edit mark this window holds. The bill and its rules are in ipd/ipd_bill*.h; the grids are views
// over the bill (ipd/bill/ipd_bill_grid_model.h).

#include "data/undecided_save.h"
#include "ipd/bill/ipd_bill.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class BillGridModel;
struct Refusal;

class ipdfrm : public QWidget {
    Q_OBJECT
public:
    explicit ipdfrm(QWidget* parent = nullptr);
    ~ipdfrm() override;

    QString ipdno;    // set by the opener before load()
    QString consauth; // the concession authority (kept in the bill; mirrored here for the dialogs)

    // The room grid's columns, fixed at load.
    int roomServCodeCol = room_col::RoomNo;
    int roomServstartdateCol = room_col::Date;
    int roomServenddateCol = room_col::Vacant;
    int roomServAmtCol = room_col::Charges;
    int roomServdiscCol = room_col::Discount;
    int ROOMSERVCONSCOL = room_col::Consultant;
    int ROOMSERVrateCOL = room_col::Rate;
    int ROOMSERVUSERNAMECOL = room_col::User;
    int ROOMSERVOLDENTRYCOL = room_col::OldEntry;
    int ROOMSERVPackcodeCOL = room_col::Package;
    int ROOMSERVpackstdateCOL = room_col::PackStart;
    int ROOMSERVpackendateCOL = room_col::PackEnd;
    int ROOMSERVqtyCOL = room_col::Days;

    // The window's load (run by the opener): a registration given (ipdno) is checked and its bill
    // opened.
    void load();
    void oldIPD();
    void newIPD();
    void disableallbutons();
    void gobt_Click();
    // The save; false when refused or failed (every message shown already).
    bool billsave();
    void savecont_Click();
    bool chknewentry();
    void okbt_Click();
    void procBill_Click();
    void delbt_Click();
    void SRCH_Click();
    void cmdUnlock_Click();
    void TabStrip1_Click(int tab);
    void Lbltaxblechage_Click();
    // The number check on leaving Text1; false refuses the number.
    bool Text1_Validate();

    // Rooms and discharge (ipd_entry_rooms.cpp).
    void TrnsRoom_Click();
    void undotrns_Click();
    void cmdrefrate_Click();
    // Leaving the admission room, the surgeon and the relationship fields.
    void troomno_Validate();
    void tsurcharge_Validate();
    void Twrelation_LostFocus();
    // Refuses a change of days by a user without the right (message); the rates come back empty.
    QString getRoomrates();
    void thalfday_Click();
    void tdisch_Click();
    void tdisdttime_GotFocus();
    void tdisdttime_LostFocus();
    QDateTime dischargeTimeOnEntry;

    // Packages (ipd_entry_packages.cpp).
    void loadpackage(int row, bool isnew, const QString& code, const QDate& from, const QDate& to,
                     const QString& consultant);
    void tpackage_Validate();

    // An edit of a service-grid cell (ipd_entry_services.cpp).
    void MSHFlexGrid1_Edit(int row, int column, const QVariant& value);
    // The grid columns a user may edit: "Service Name" only where the setting allows it.
    void setServiceEditableColumns();

    // The bill the window shows; the grids are views over it. Call refreshFromBill after changing it.
    IpdBill& bill() { return bill_; }
    void refreshFromBill();
    // The window's fields into the bill.
    IpdBill& gather();

    bool newRegistration = false;
    bool formLoading = true;
    bool recordsUnlocked = false;
    bool cancelPressed = false;
    bool canChangeAdmissionTime = true;
    bool canChangeRoomRate = true;
    bool canChangeServiceName = false;
    bool askServiceConsultant = false;
    bool showDischarged = true;
    bool billNoEditable = false;
    QString reservedIpdNo;
    QString ipdCounterBefore;
    QString reservedBillNo;
    QString billCounterBefore;

    QLineEdit* Text1;
    QPushButton* gobt;
    QPushButton* SRCH;
    QPushButton* okbt;
    QPushButton* savecont;
    QPushButton* cancbt;
    QPushButton* delbt;
    QPushButton* cmdUnlock;
    QTabBar* TabStrip1;

    QGroupBox* frmBill;
    QDateTimeEdit* tbdttime;
    QLineEdit* tpcode;
    QLineEdit* tpname;
    QLineEdit* Tccode;
    QLineEdit* tcname;
    QLineEdit* Tdisease;
    QLineEdit* tpanel;
    QLineEdit* tpanelid;
    QLineEdit* txtInsCompCode;
    QLineEdit* txtInsCompName;
    QLineEdit* tpolicyno;
    QPushButton* cmdAttachment;

    QGroupBox* frmAdm;
    QDateTimeEdit* tadmdttime;
    QLineEdit* troomno;
    QLineEdit* troomcharges;
    QLineEdit* Txtroomcat;
    QLineEdit* tdept;
    QLineEdit* Text2;
    QLabel* sname;
    QLineEdit* tcasetype;
    QLineEdit* tpackage;
    QLabel* lblpackage;
    QDateTimeEdit* tpackdatefrom;
    QDateTimeEdit* tpackdateto;
    QLineEdit* tconscharge;
    QLabel* lblconsname;
    QLineEdit* tsurcharge;
    QLabel* lblsurname;
    QLineEdit* twt;
    QLineEdit* thyp;
    QLineEdit* Tdiab;
    QLineEdit* Tallergy;
    QLineEdit* Tprocedure;
    QLineEdit* twitness;
    QLineEdit* Twaddress;
    QLineEdit* Twrelation;

    QGroupBox* frmRoom;
    QTableView* MSHFlexGridRoom;
    QCheckBox* thalfday;
    QPushButton* TrnsRoom;
    QPushButton* undotrns;
    QPushButton* cmdrefrate;

    QGroupBox* frmdet;
    QTableView* MSHFlexGrid1;
    QLabel* lbamtser;

    QGroupBox* frmPay;
    QTableView* MSHFlexGridPay;
    QPushButton* addPay;
    QPushButton* prinrcpt;

    QGroupBox* Frmdis;
    QLineEdit* tothser;
    QLineEdit* troomfac;
    QLineEdit* troomrent;
    QLineEdit* ttotamt;
    QLineEdit* tconsp;
    QLineEdit* tconsa;
    QLineEdit* tdptcons;
    QLineEdit* tnetp;
    QLineEdit* TPAID;
    QLineEdit* tcrnote;
    QLineEdit* trefamt;
    QLineEdit* tbal;
    QLabel* lblservicetaxamount;
    QPushButton* Lbltaxblechage;
    QLabel* lblconsp;
    QLabel* lblconsa;
    QCheckBox* tdisch;
    QDateTimeEdit* tdisdttime;
    QLineEdit* tnodays;
    QLineEdit* tdisby;
    QLineEdit* tbillno;
    QLabel* lblbillno;
    QDateTimeEdit* tbilldate;
    QLabel* lblbilldate;
    QPushButton* procBill;
    QCheckBox* chkbillprint;
    QCheckBox* tsum;
    QCheckBox* chkconsshare;
    QGroupBox* Frame1;
    QRadioButton* optwinprint;
    QRadioButton* optdraftprint;
    QPushButton* cmdaddpay;
    QPushButton* cmdprvpayment;
    QPushButton* cmdprevpaymentlist;
    QPushButton* mnushowrefunds;
    QPushButton* btnshwcrnote;
    QPushButton* btncrnote;
    QPushButton* rfnd;
    QPushButton* consdet;
    QPushButton* mnudptcons;

    QGroupBox* frmsumm;
    QDateTimeEdit* topdttime;
    QLineEdit* tdiscussion;
    QPlainTextEdit* tdissumm;
    QLineEdit* twtdis;
    QLineEdit* tpatstatus;
    QLineEdit* tcommbill;

    QGroupBox* frmPackage;
    QTableView* MSHFlexGridPAckAGE;
    QPushButton* cmdPAck;
    QPushButton* cmddelpack;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The number check and the opening of the bill, as Text1_Validate and gobt_Click run them.
    bool checkRegistration(bool& openNow);
    void openBill();
    void scatter();
    QList<std::pair<QString IpdBill::*, QLineEdit*>> textFields() const;
    void showRefusal(const Refusal& refusal);
    void showTotals();
    void leave(QObject* field);
    void enter(QObject* field);
    void refreshPayments();
    void openPaymentForm(const QString& ptype, bool withBalance);
    void notBuilt(const QString& what);
    bool takeOverMark(const struct EditMark& mark);
    void closeWindow();
    void connectRooms();
    void connectServices();
    void connectRoomGrid();
    void lookupLeft(QObject* field);
    void connectPackages();
    bool functionKey(QKeyEvent* event);
    void showDischargeState(bool discharged);

    IpdBill bill_;
    QString refusedNumber_; // the number the check refused last, which "&Go" does not open
    bool billOpen_ = false; // "&Go" has opened the bill: the window holds one bill
    BillGridModel* serviceModel_;
    BillGridModel* roomModel_;
    BillGridModel* packageModel_;
    BillGridModel* paymentModel_;
    QList<QGroupBox*> frames_;
    bool checking_ = false;
    bool closed_ = false;
    UndecidedSave undecided_{QStringLiteral("BILLS")};   // a save whose outcome the server has not told yet
    bool dischargeBusy_ = false;
};

void registerIpdEntryForm();

} // namespace vitalora
