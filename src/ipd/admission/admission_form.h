#pragma once
// frmnewipdreg, "New IPD Registration": a new in-patient admission, or (newentry false) the edit of
// a stored one whose IPD number the user types. "&Ok" checks, asks and saves, then closes;
// "Pre&view" and "Draft &Print " save and then hand the admission form to its printer; "&Cancel"
// and Esc close and give an unused IPD number back. "..." lets the user type an existing patient's
// code; "Change " (managers, when the admission time is fixed) unlocks the time. F2 next tab, F5 the
// mandatory-field panel, F6 the patient's photo from the
// camera (webcam_form.h), or from a picture file when no camera is present, F7 the admission tuning window. The rules,
// the checks and the save are in ipd/admission/admission.h.

#include "ipd/admission/admission.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmnewipdreg : public QWidget {
    Q_OBJECT
public:
    explicit frmnewipdreg(QWidget* parent = nullptr);

    bool newentry = true;  // set by the opener before load()

    void load();
    void blankload();
    bool ValidData();
    // The save; false when refused or failed (the window then stays open with the entry).
    bool saveipd();
    void save_image();
    void load_images();
    void loadFixedField();
    // The "..." search: an existing patient's code, its details copied into the patient fields.
    void ShowPatientDetails();
    void FillReligionList();
    void FillNationalityList();

    QLineEdit* tpatno;
    QLabel* Label1;
    QLabel* lblIPHELP;
    QDateTimeEdit* tadmtime;
    QPushButton* Command5;
    QLineEdit* tpcode;
    QPushButton* Command4;
    QComboBox* pre;
    QLineEdit* tpatname;
    QComboBox* Cbosex;
    QLineEdit* tage;
    QLineEdit* tmon;
    QLineEdit* tday;
    QComboBox* FCOMBO;
    QLineEdit* TxtFname;
    QLineEdit* Txtocc;
    QComboBox* Cbostatus;
    QLineEdit* txthusband;
    QLineEdit* taddr1;
    QLineEdit* taddr2;
    QLineEdit* taddr3;
    QLineEdit* Txtrphone;
    QLineEdit* Txtophone;
    QComboBox* cmbreligion;
    QComboBox* cmbnation;
    QLineEdit* tdept;
    QTabWidget* SSTab1;
    QLineEdit* trefby;
    QLabel* labrefby;
    QLineEdit* tconsin;
    QLabel* labconsinch;
    QLineEdit* troomno;
    QLabel* labroomno;
    QLineEdit* tpanel;
    QLineEdit* tpanelid;
    QLineEdit* txtsurgeon;
    QLabel* Lblsurgeon;
    QLineEdit* txtmlcno;
    QLineEdit* tcasetype;
    QLineEdit* Text1;
    QLabel* Label29;
    QLineEdit* TxtWitness;
    QLineEdit* txtWrel;
    QLineEdit* txtwadd;
    QLabel* Image1;
    QRadioButton* ocash;
    QRadioButton* ocredit;
    QPushButton* cmdSetting;
    QPushButton* cmdpreview;
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;
    QLabel* lblphoto;
    QGroupBox* frmman;
    QCheckBox* chkpname;
    QCheckBox* chkpage;
    QCheckBox* chkphone1;
    QCheckBox* chkphone2;
    QCheckBox* chkpanel;
    QCheckBox* chkpanelid;
    QCheckBox* chkpaddress;
    QCheckBox* chkguard;
    QCheckBox* chkrel;
    QCheckBox* chknat;
    QCheckBox* chkdept;
    QCheckBox* chkrefby; // "Refer By": always required, ticked and disabled
    QPushButton* Command7;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    IpdAdmission& gather();
    void scatter();
    void showRefusal(const Refusal& refusal);
    void leave(QObject* field);
    void loadEdited();
    void checkConsultant(QLineEdit* field, QLabel* name, bool referringAllowed);
    void checkRoom();
    void saveAndClose(int printing);  // 0 none, 1 preview, 2 draft print
    void giveNumberBack();
    void existingPatientCode();
    void takePhoto();
    void storeMandatoryFields();
    void closeForm();

    IpdAdmission adm_;
    bool releaseIpdOnClose_ = false;
    bool checking_ = false;
};

// The search behind a patient-code box: validateCode over PATIENT (the list ordered by name) asking
// for the fields; the box takes the code and is marked busy ("OP") meanwhile. The chosen patient's
// joined values (a back-quote before each), or nothing when no patient was chosen.
std::optional<QString> searchPatientByCode(QLineEdit* codeBox, const QStringList& fields, QObject* form);

void registerIpdForms();

} // namespace vitalora
