#pragma once
// acctformopd, "Accounts Section": the OPD billing counter. The patient kind is asked first
// (getpattype), then the patient code or OPD card, the services in the grid fg1 (edited in place:
// service code, amount or rate, quantity, consultant, concession %), concession (F4, Ctrl+F4
// department-wise), payment mode (F7), panel and referrer (F9), receipt and bill numbers (F8).
// "&Save" (F11), "Save && Draft &Print" (F12), "Save && Pre&View" and "Save && &WindowsPrint" save,
// then print the receipt or the bill; "&Cancel" starts afresh, "E&xit" and Esc close (Esc asks
// first while the grid holds lines); "Settings", "Printing Settings" and "Mandatory Fields" for
// managers. Opened with oldentry and patno or rectno
// it corrects or reprints a saved bill. The rules and the save are in opd/opd_billing.h.

#include "opd/opd_billing.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class Connection;

class GridCellEditor;

class acctformopd : public QWidget {
    Q_OBJECT
public:
    explicit acctformopd(QWidget* parent = nullptr);
    ~acctformopd() override;

    // Set by the opener before load().
    QString CASHCREDIT = QStringLiteral("CASH");
    bool fexit = false;
    bool oldentry = false;
    QString rectno;
    QString billno;
    QString patno;

    // The window's load (run by the opener).
    void load();
    // Resets for a new bill and asks the patient kind; False when the user chose "&Exit" or no
    // kind (the window is then closed by its caller).
    bool blankload();
    void blankload1();
    void PRVLOADDATA();
    void mshflexgridload();
    void updtamt();
    bool savebill();
    void printRcpt(bool prev);
    void ResizeForm();
    // The patient details in their column right of the service details.
    void placePatientDetails();

    QDateTimeEdit* tdate;
    QLabel* Lopdno;
    QLineEdit* topdno;
    QLabel* lblpcode;
    QLineEdit* tpcode;
    QPushButton* expat;
    QPushButton* gobt;
    QLineEdit* tbillno;
    QLineEdit* trcptno;
    QLineEdit* tpatname;
    QLabel* CASHCREDCAP;
    QLabel* RCTNO;
    QLabel* PATNOCAPT;
    QLabel* LABCAP;
    QLabel* panelnamecap;

    QGroupBox* Frame2;
    QComboBox* cmbpre;
    QLineEdit* tname;
    QComboBox* TSEX;
    QLineEdit* tage;
    QLineEdit* tmons;
    QLineEdit* tdays;
    QLineEdit* taddr1;
    QLineEdit* taddr2;
    QLineEdit* taddr3;
    QLineEdit* tphone1;
    QLineEdit* tphone2;
    QLineEdit* tpanel;
    QLabel* lpanelname;
    QLineEdit* tpanelid;
    QLineEdit* trefby;
    QLabel* Lrefby;
    QLineEdit* tsurgery;
    QPushButton* Command3;

    QGroupBox* Frame5;
    QLineEdit* txtpanel;
    QLabel* lpanel;
    QLineEdit* tpanelid1;
    QLineEdit* teffpanel;
    QLabel* LEffPanel;
    QLineEdit* txtref;
    QLineEdit* LREF;

    QGroupBox* Frame1;
    QTableWidget* fg1;
    QLineEdit* ttotamt;
    QLabel* lblservicetaxamount;
    QLineEdit* tnetp;
    QLineEdit* PaidAmt;
    QLabel* Balcap;
    QFrame* Frame7;
    QRadioButton* ocash;
    QRadioButton* ocredit;
    QFrame* Frame6;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;

    QGroupBox* Frame4;
    QLineEdit* tconsdescr;
    QLineEdit* Text6;
    QLabel* Label17;
    QLineEdit* tconsa;
    QLineEdit* tconsp;

    QGroupBox* Frame3;
    QLineEdit* Text1;
    QLabel* paytype;
    QLineEdit* Text5;
    QLineEdit* Text2;
    QDateEdit* TEXT3;
    QLineEdit* Text4;
    QLineEdit* Text7;

    QGroupBox* Frame8;
    QCheckBox* chkpname;
    QCheckBox* chkpage;
    QCheckBox* chkphone1;
    QCheckBox* chkphone2;
    QCheckBox* chkpanel;
    QCheckBox* chkpanelid;
    QCheckBox* chkservice;
    QCheckBox* chkpaddress;
    QPushButton* Command5;
    QPushButton* Command6;
    QLabel* lblMandatory;

    QPushButton* okbt;
    QPushButton* saveprin;
    QPushButton* prevbutt;
    QPushButton* Command1;
    QPushButton* cancbt;
    QPushButton* exitcomm;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The role under which a rate cell holds its amount (its text is the amount style's).
    static constexpr int kRateRole = Qt::UserRole;

    // A code checked against its master (the search list when it is not there); panelCode: a panel in use.
    static QString validated(QObject* form, const QString& code, const char* keyField, const char* table,
                             const char* listQuery, const char* orderField, const char* columns,
                             const char* title = "Search form", const char* condition = nullptr,
                             Connection* connection = nullptr);
    static QString panelCode(QObject* form, const QString& code, const char* title);
    OpdBill& gather();
    // Shows the bill in the boxes: an amount a rule put since the last showing, any other field as
    // the bill holds it.
    void scatter();
    void scatterGrid();
    // A blank bill's money boxes as it starts (nothing worked out yet): "0" in the net payable, the
    // amount paid and the tax, the others empty.
    void showBlankAmounts();
    void leave(QObject* field);
    void focusIn(QObject* field);
    bool serviceEntered(int row, QVariant& value);
    bool consultantEntered(int row, QVariant& value);
    void commitCellEdit();
    void deleteGridRow();
    void addGridRow();
    void saveAndPrint(QPushButton* button);
    void go();
    void cancelBill();
    // blankload after a bill was saved or cancelled, as a handler: the window closes when the
    // clerk leaves at the question.
    void clearForNextBill();
    void existingPatients();
    void storeMandatoryFields();
    void panelIdCheck();
    void searchPatientByName();
    void deptConcessionDialog();
    void showRefusal(const Refusal& refusal);
    void placeInFrame(int frameHeightTwips);
    void setColour();
    void closeForm();

    OpdBill bill_;
    OtherHospitalLink link_;
    GridCellEditor* editing_ = nullptr;
    int rowToRevisit = 0;
    bool checking_ = false;
    bool closing_ = false;
};

// Registers acctformopd (members oldentry, rectno, patno) with the other OPD windows.
void registerOpdBillingForms();

} // namespace vitalora
