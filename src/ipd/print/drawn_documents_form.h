#pragma once
// The windows of the drawn IPD documents (rules: windows_documents.h) and the admission document
// chooser.
//   frmcrystalreceipt, "IPD Receipt": the receipt in its viewer CRViewer1 at 100 per cent, printed
//     from the viewer. Opened by name with patno, rectno, preview and fortext; it builds the receipt
//     as it opens and does not open at all when that refuses (the message said why).
//   crysadmissionform, "Admission Report": the admission form of ipdno in CRViewer1, the same way.
//   frmadconst, "Admission Form": the IPD number (tpatno, checked when left, the patient's name in
//     patname), the document list Combo1 (shown, not passed on: every entry prints the admission
//     form), "&Print" (Command1), "Pre&view" (Command2), "E&xit" (Command3), "Set Header/Footer"
//     (cmdheader: the 'ACF' template editor) and "Setting" (cmdSetting: the admission settings).
//     Enter moves on as Tab does; Escape closes it.

#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class Report;
class ReportViewer;

class frmcrystalreceipt : public QWidget {
    Q_OBJECT
public:
    explicit frmcrystalreceipt(QWidget* parent = nullptr);
    ~frmcrystalreceipt() override;

    // Builds the receipt and gives it to the viewer; FLAG false (and a message) when it cannot.
    // preview and fortext are the caller's and are not used.
    void showIPDcrystalreciept(QString& patno, const QString& rectno, bool preview, const QString& fortext);

    bool FLAG = true;
    Report* report() const { return report_.get(); }
    ReportViewer* CRViewer1 = nullptr;

private:
    std::unique_ptr<Report> report_;
};

class crysadmissionform : public QWidget {
    Q_OBJECT
public:
    explicit crysadmissionform(QWidget* parent = nullptr);
    ~crysadmissionform() override;

    // Builds the admission form of ipdno; false (and a message) when it cannot.
    bool BuildAdmissionReport();

    QString ipdno;
    Report* report() const { return report_.get(); }
    ReportViewer* CRViewer1 = nullptr;

private:
    std::unique_ptr<Report> report_;
};

class frmadconst : public QWidget {
    Q_OBJECT
public:
    explicit frmadconst(QWidget* parent = nullptr);

    void printAdmissionDocument(bool preview);
    // The check when the IPD number is left.
    void checkIpdNumber();

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* tpatno = nullptr;
    QLabel* patname = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdheader = nullptr;
    QPushButton* cmdSetting = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checking_ = false;
};

// The help text of the 'ACF' template editor: its placeholders and an example.
QString admissionTemplateHelp();

void registerWindowsDocumentForms();

}  // namespace vitalora
