#pragma once
// reppara: the parameter form of the standard reports. A launcher hands it the report's heading,
// method (proc) and flags; the form shows the inputs the flags ask for, one row each in a fixed
// order, remembers what was entered (form memory), the column widths (F5) and the paper (F7) per
// report, and runs the report method with one ReportRequest holding every shown input.

#include "data/collection.h"
#include "printing/report_column_definitions.h"
#include "reportkit/report_methods.h"
#include "reports/report_settings.h"
#include "ui/widget_declarations.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

namespace vitalora {

class ZevPrintFrame;

class reppara : public QWidget {
    Q_OBJECT
public:
    explicit reppara(QWidget* parent = nullptr);

    QString reportID;
    std::shared_ptr<repSettings> xrepsettings = std::make_shared<repSettings>();
    reportColumnList repcoll;
    QString heading;
    QString paras;
    QString proc;
    QString WhatIsThis;
    using Codes = std::shared_ptr<Collection<QString>>;
    static Codes newCodes();
    Codes colldpt, collpanel, collcasetype, collstatus, collectionPanels, collsource,
        collcasetypeNewForAdmissionRegister;
    bool syrqcashcred = false;
    int finalPaperSize = -1;
    int finalPaperOrient = -1;

    // The loading steps, run once after the launch values are set.
    void load();
    void setreportfields();
    void printreport(const QList<qint16>& kinds);
    void showREPPARAprintreport(int kind);
    // False when nothing ran (a refused date range, a method not in this version).
    bool getReport(bool parametersOnly, int kind);
    void showadjustwidths();
    void saveF5Widths();
    void LoadSavedPAperSettings();
    void saveF5Printer();
    void LoadPrinterProperties();
    // Lists the chosen codes with their names in the grid fg1, then their count.
    void loadfg1(const Collection<QString>& codes, const QString& table);

    // Every shown input by control name, and the collections, as the report method gets them.
    ReportRequest request(int kind, bool columnsOnly) const;

    // The shown input of the name (nullptr when this report does not show it).
    template <typename T> T* input(const QString& name) const { return findChild<T*>(name); }

    // One row of the form: what shows it and what it holds (report_parameter_rows.cpp).
    struct FieldRow;

    QLabel* lblheading;
    QLabel* lblWhatIsThis;
    QLabel* lblReportId;
    QGroupBox* frmadjustwidths;
    QCheckBox* chkextsp;
    QPushButton* cmdBack;
    QGroupBox* framePrinterSettings;
    QCheckBox* chkPapSize;
    QComboBox* cmbPaperSize;
    QComboBox* cmbOrient;
    QPushButton* cmdSaveSettings;
    ZevPrintFrame* PrintFrame1;
    QPushButton* Command3;
    QPushButton* cmdgridview;
    QLabel* lblprcname;
    QLabel* lblpapaersize;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Row building: each control is made the first time a row places it; a control placed again
    // moves to the later row and keeps the tab position that row gives it.
    QHBoxLayout* newRow();
    template <typename T> T* place(QHBoxLayout* row, const QString& name, bool takesTab);
    // A control inside the frame of that name, made the first time.
    template <typename T> T* inFrame(const QString& frame, const QString& name, bool takesTab);
    QLabel* label(QHBoxLayout* row, const QString& name, const QString& caption);
    void optionFrame(const QString& frame, const QString& caption, const QStringList& options, int selected,
                     int tabCount = -1);
    // A picker button in a frame, disabled until its option is chosen.
    QPushButton* frameButton(const QString& frame, const QString& name, const QString& caption, bool takesTab);
    void frameChecks(const QString& frame, const QString& caption, const QStringList& checks);
    void allOrSelected(const QString& frame, const QString& caption, const QString& all, const QString& selected,
                       const QString& button, bool buttonTakesTab);
    void checkRow(const QString& name, const QString& caption);
    void codeRow(const QString& labelName, const QString& caption, const QString& box);
    void listRow(const QString& labelName, const QString& caption, const QString& list);
    void buttonRow(const QString& name, const QString& caption);
    void rangeRow(const QString& fromLabel, const QString& fromCaption, const QString& fromBox, const QString& toLabel,
                  const QString& toBox);
    void describe();

    // The rows in their order, and the rows built by routines of their own.
    static const FieldRow fieldRows[];
    void rowAdmissionBillDischarge(const repSettings& f);
    void rowBillRegisterPanels(const repSettings& f);
    void rowCancellationDate(const repSettings& f);
    void rowPeriod(const repSettings& f);
    void rowAdditionalRoom(const repSettings& f);
    void rowPanel(const repSettings& f);
    void rowHours(const repSettings& f);
    void rowPeriodWithTime(const repSettings& f);
    void rowSinglePanel(const repSettings& f);
    void rowIcdRange(const repSettings& f);
    void rowConsultantRange(const repSettings& f);
    void rowDescription(const repSettings& f);
    void rowAllPatientsOrPanels(const repSettings& f);
    void rowSpecifiedTime(const repSettings& f);
    void rowCaseTypesAndDepartments(const repSettings& f);
    void rowAsOn(const repSettings& f);
    void rowPanels(const repSettings& f);
    void rowOpdOrIpd(const repSettings& f);
    void rowPanelConcessionChecks(const repSettings& f);
    void rowIpdType(const repSettings& f);
    void rowBillAmountFilter(const repSettings& f);
    void rowGroupingWith(const repSettings& f);

    // The options that swap the period for a range of bill or registration numbers.
    void rangeOptions();
    void checkNumberRange(QLineEdit* box);
    void checkCode(QLineEdit* box);

    QVBoxLayout* rows_ = nullptr;
    QList<QWidget*> tabOrder_;
    QList<QHBoxLayout*> rowLayouts_;
    QHBoxLayout* departmentRow_ = nullptr;   // the department picker's row, which the panel picker may join
    bool loading_ = false;
    bool checking_ = false;
    int openingWidth_ = 0;
};

// Opens a new parameter form for one report, modeless; returns at once.
void showReportParameters(const QString& heading, const QString& paras, const QString& proc,
                          std::shared_ptr<repSettings> settings, const QString& description);

// The launchers as main procedures and the parameter form by name.
void registerReportForms();

}  // namespace vitalora
