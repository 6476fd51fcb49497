#pragma once
// frmcustrep (caption "customize your report"): the report style of the paged viewer. Combo1
// offers "Standard", "Diffrentiator", "Tabular", "Professional" and "Custom" (the detail controls
// work under "Custom" only); Combo2 the fonts; the boxes "Vertical lines", "Horizontal lines",
// "Highlighted", "Diffrentiate alternate rows"; the border buttons Command3 to Command6 (top,
// left, bottom, right); margins Text1, Text2, TEXT3, Text4; a sample report that follows them;
// "&Restore default", "&Ok" (saves the one style row through report_style.h) and "&Cancel".

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmcustrep : public QWidget {
    Q_OBJECT
public:
    explicit frmcustrep(QWidget* parent = nullptr);
    // The window's load (run by the opener): the stored style under "Custom".
    void load();

    void setstandard();
    void setdiffren();
    void settabular();
    void setprofessional();
    void setcustom();
    void changefont(const QString& name);
    void dispsetting(bool enabled);
    void save();

    QComboBox *Combo1, *Combo2;
    QCheckBox *chkvline, *chkhline, *Chkhglight, *Chkdiff;
    QPushButton *Command3, *Command4, *Command5, *Command6;
    QLineEdit *Text1, *Text2, *TEXT3, *Text4;
    QPushButton *Cmdrestore, *cmdOK, *cmdCancel;
    QFrame *Line12, *Line13, *Line14, *Line24;   // left, top, right, bottom border of the sample

private:
    void applyStyle(int position);
    void selectArial();
    void showSample();
    QList<QLabel*> sampleLabels_;
    QList<QFrame*> verticalLines_, rowLines_, highlightBands_, alternateBands_;
    bool custom_ = false;
};

void registerReportStyleForm();

}  // namespace vitalora
