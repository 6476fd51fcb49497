#pragma once
// The admitted patient's documents printed on layout files: the cover page (frmregistration,
// "Form2", COVERP.RPT of the program folder) and the admission form (frmcrconsentform, "Admission
// Form", the file its opener names). Each time the report header (area "RH", section 1) is
// formatted, every text object whose text begins with "{" is replaced by the expansion of that
// template; other texts stay as they are.

#include "data/recordset.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class DYNFUNC;
class Report;
class ReportViewer;
class Section;

// Expands the "{" texts of the section; an object whose text cannot be read or set is skipped,
// any other failure ends the pass silently.
void expandSectionTemplates(Section& section, const Recordset* data, DYNFUNC& library);

// The variables the admission form hands to its templates, in order: REFFBY, consinch, age,
// RoomNo, ROOMTYP, PANEL.
QList<QPair<QString, QString>> admissionFormVariables(const QString& patno);

class frmregistration : public QWidget {
    Q_OBJECT
public:
    explicit frmregistration(QWidget* parent = nullptr);
    ~frmregistration() override;

    void preview();

    QLineEdit* Text1;
    QPushButton* cmdpreview;
    QPushButton* cmdExit;
    ReportViewer* CRViewer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void releaseReport();

    std::unique_ptr<Report> report_;
    Recordset rows_;
    bool checking_ = false;
};

class frmcrconsentform : public QWidget {
    Q_OBJECT
public:
    explicit frmcrconsentform(QWidget* parent = nullptr);
    ~frmcrconsentform() override;

    // Set by the opener before load().
    QString location;
    bool prev = true;
    const Recordset* rs = nullptr;
    QString patno;

    void load();
    void print();

    QPushButton* Command1;
    QPushButton* Command2;
    ReportViewer* CRViewer1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Report> report_;
};

void registerPatientDocumentForms();

} // namespace vitalora
