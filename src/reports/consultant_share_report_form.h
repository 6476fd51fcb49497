#pragma once
// frmrepo1, "Consultant Share Report" (the report's rules are in consultant_share_report.h): the
// period, "Type" (BOTH, IPD, OPD), "&Select Consultants" (widened by their units), the zero-share
// and zero-service boxes, "&Require Details" and "&Page Break", "Advanced" (order, cash or credit,
// panels with "Select Panel"), and under F5 the sixteen print widths. "&Show" builds the grid and
// locks the choices; "Cancel" empties it and unlocks them; "Pre&view" and "&Print" (shown with F3)
// print the statement on the report window or the text printer; the print frame lists the grid's
// lines. "E&xit" remembers the choices and closes; Escape closes without remembering.

#include "reports/consultant_share_report.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QWidget>

namespace vitalora {

class ZevPrintFrame;

class frmrepo1 : public QWidget {
    Q_OBJECT
public:
    explicit frmrepo1(QWidget* parent = nullptr);

    // Set before the form is shown: the headings name the bill clearing date as the basis.
    bool dateBasedonlastrcpdate = false;

    QLabel* Label1;
    QDateEdit* tdatefrom;
    QDateEdit* tdateto;
    QComboBox* Combo1;
    QPushButton* cmdselcons;
    QPushButton* cmdAdvanced;
    QCheckBox* ttshowzero;
    QCheckBox* chkzeroservice;
    QCheckBox* Check1;
    QCheckBox* chkPageBreak;
    QCheckBox* chkincludeunit;
    QPushButton* cmdshow;
    QPushButton* cmdcncel;
    QPushButton* cmdExit;
    QTableView* fg1;
    QFrame* Frame1;
    QPushButton* Command1;
    QPushButton* prncomm;
    ZevPrintFrame* PrintFrame1;
    QGroupBox* frameadvanced;
    QRadioButton* optReportOrderBillno;
    QRadioButton* optReportOrderPatientName;
    QRadioButton* optReportOrderEffectiveRegistrationNo;
    QRadioButton* optcashcreditall;
    QRadioButton* optCash;
    QRadioButton* optCredit;
    QRadioButton* optAllpatient;
    QRadioButton* optregular;
    QRadioButton* optselPAnel;
    QPushButton* cmdSelPAnel;
    QPushButton* cmdhide;
    QGroupBox* frameAdjustWidth;
    QLineEdit* kvlendate;
    QLineEdit* kvlenbillno;
    QLineEdit* kvlenRegno;
    QLineEdit* kvlenPatname;
    QLineEdit* kvlenServname;
    QLineEdit* kvlenChargeType;
    QLineEdit* kvlengross;
    QLineEdit* kvlencons;
    QLineEdit* kvlennet;
    QLineEdit* kvlenshare;
    QLineEdit* kvlensource;
    QLineEdit* kvlenPAnelCode;
    QLineEdit* kvreferBy;
    QLineEdit* kvlenBalance;
    QLineEdit* kvlenconsinch;
    QLineEdit* kvpagelen;

    QStringList selectedConsultants;
    QStringList selectedPanels;
    QString cutType;
    ShareRows shareRows;                        // sorted by the last Show
    ShareCollections collections;     // of the last Show

    ShareGridModel* gridModel() const { return model_; }
    // The choices as the form shows them.
    ShareReportChoices choices() const;

    void cmdselcons_Click();
    void cmdSelPAnel_Click();
    void cmdshow_Click();
    void cmdcncel_Click();
    void EnableDisable(bool bolstate);
    void AddUnitToCollection();
    void ntab();
    void loadresultgrid();
    void LoadFg(bool WITHCLEAROPTION);
    // The statement on the report window (preview) or the text printer.
    void PrintShareStatement(bool preview);
    // The print frame's request: the detail listing in the output kind of element 0.
    void printreport(const QList<qint16>& args);

protected:
    // The first showing: the title names the bill clearing date when the opener asked for it.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool shown_ = false;
    ShareGridModel* model_;
};

void registerShareReportForms();

}  // namespace vitalora
