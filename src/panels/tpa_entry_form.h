#pragma once
// frmTPA, "TPA Entries": the pre-authorisation record of an insured patient. Above the tabs the
// number tadmno "Adm No." and the date admdate; the tabs SSTab1 "&Patient Details", "&Insurance
// Details", "Clinical &Notes", "Past &History" (the disease grid fg1 and the treatment grid fg2)
// and "Prop &Expense" (the expense grid FG3); the buttons "&SAVE", "&CANCEL", "&DELETE" (no
// action), "E&XIT", and on the first tab "Print Blank Format" (the claim form, frmTPAPrint) and
// "Print TPA Format" (no action). Enter moves on, Esc closes, F2 selects the next tab, F3 in the
// number or the patient code opens its search list. Rules and save: tpa_entry.h.

#include "panels/tpa_entry.h"
#include "ui/widget_declarations.h"

#include <QHash>
#include <QWidget>

namespace vitalora {

class frmTPA : public QWidget {
    Q_OBJECT
public:
    explicit frmTPA(QWidget* parent = nullptr);

    // The opening steps: today's date, the first tab, the prefix, sex and claim lists, the grids
    // filled from their masters. Also what SAVE and CANCEL do to open the form again empty.
    void openEmpty();
    // Fills the patient fields from the patient master (nothing changes for an unknown code).
    void patinfo(QString& code);
    // The entry as the controls hold it.
    TpaEntry gathered() const;
    // Accepting the number in tadmno (leaving it, or after F3): its entry loaded, the box disabled.
    void acceptNumber();
    bool save();

    QLineEdit* tadmno;
    QDateEdit* admdate;
    QTabWidget* SSTab1;
    QPushButton* savebtn;
    QPushButton* cancelbtn;
    QPushButton* delbtn;
    QPushButton* xitbtn;
    QPushButton* cmdPrintBlankForm;
    QPushButton* Command1;
    QLineEdit* tpanel;
    QLabel* panelname;
    QLineEdit* tpanelid;
    QComboBox* PreComboemp;
    QLineEdit* TempName;
    QComboBox* EmpSex;
    QLineEdit* empAge;
    QLineEdit* Trelation;
    QLineEdit* Tpatcode;
    QComboBox* preCombo;
    QLineEdit* tpname;
    QComboBox* Sexcombo;
    QLineEdit* ageYr;
    QLineEdit* ageMn;
    QLineEdit* ageDy;
    QComboBox* fpreCombo;
    QLineEdit* Fname;
    QLineEdit* taddr1;
    QLineEdit* taddr2;
    QLineEdit* tcity;
    QLineEdit* tstate;
    QLineEdit* Treligion;
    QLineEdit* tphone1;
    QLineEdit* tphone2;
    QLineEdit* TPincode;
    QLineEdit* tnation;
    QLineEdit* tocc;
    QLineEdit* Tcons;
    QLabel* Consname;
    QDateEdit* ProbAdmDate;
    QLineEdit* RoomCat;
    QLabel* Rtypename;
    QLineEdit* TDuration;
    QComboBox* TClaimType;
    QLabel* lblMLCNo;
    QLineEdit* tMLCNo;
    QFrame* Matfrm;
    QLineEdit* TLMP;
    QLineEdit* TEDD;
    QLineEdit* Tchildno;
    QLineEdit* tgravia;
    QLineEdit* tpara;
    QLineEdit* TL;
    QFrame* Frame4;
    QLineEdit* TNInscomp;
    QLineEdit* TNauthno;
    QLineEdit* TNclaimno;
    QLineEdit* TNFileno;
    QLineEdit* TNpolicyno;
    QLineEdit* TNamt;
    QDateEdit* TNvalidDate;
    QFrame* Frame3;
    QLineEdit* TOInscomp;
    QLineEdit* TOauthno;
    QLineEdit* TOclaimno;
    QLineEdit* TOfileno;
    QLineEdit* TOpolicyno;
    QLineEdit* TOamt;
    QDateEdit* TOvalidDate;
    QLineEdit* Tpcomp;
    QLineEdit* TInvRep;
    QLineEdit* TCliFind;
    QLineEdit* Tmedi;
    QLineEdit* tProvDiag;
    QLineEdit* Tproc;
    QLineEdit* tsurgery;
    QLineEdit* tanesthesia;
    QDateEdit* sympdate;
    QDateEdit* diagdate;
    QTableWidget* fg1;
    QTableWidget* fg2;
    QTableWidget* FG3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Kind { Text, Number, Date, Prefix, Sex, Claim };
    struct Bound {
        QWidget* control;
        Kind kind;
    };
    void buildPatientTab(QWidget* tab);
    void buildInsuranceTab(QWidget* tab);
    void buildNotesTab(QWidget* tab);
    QTableWidget* lineGrid(QWidget* parent, const char* name, const QStringList& headings, bool yesNo);
    void fillGrids(const QList<TpaLine>& lines);
    QList<TpaLine> gridLines() const;
    void lineEdited(QTableWidget* grid, int row, int column);
    void showValues(const QHash<QString, Bound>& bound, const TpaValues& values);
    TpaValues readValues(const QHash<QString, Bound>& bound) const;
    void showClaimType();
    void checkCode(QLineEdit* box);
    void findEntry();
    void findPatient();
    void focusTab(int index);

    QHash<QString, Bound> header_;    // TPAMAST columns (lower case) and their controls
    QHash<QString, Bound> patient_;   // PATIENT columns
    QString proposed_;                // the number proposed, drawn from the series at save
    bool storedBefore_ = false;       // the number accepted is a stored entry's
    UndecidedSave undecided_{QStringLiteral("TPAMAST")};   // a save whose outcome the server has not told yet
    bool checking_ = false;
};

void registerTpaEntryForm();

}  // namespace vitalora
