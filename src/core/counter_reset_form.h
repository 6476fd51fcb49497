#pragma once
// resetcounters, "Reset Counters": asks twice whether the user may change the software's settings
// (xx "N" when not), then lists ten running counters (fg: "COUNTERS", "VALUES"). "&Change"
// (cmdchange) shows the series choice (Frame1 "SELECT", Option1_0 to Option1_9), the entry label
// (lblentry), the new value (Text1) and "&OK" (cmdok), which sets the chosen series after a
// question, offering to re-issue a number already handed out. "E&xit" (cmdexit) and Escape close.
// Rules: counter_reset.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class resetcounters : public QWidget {
    Q_OBJECT
public:
    explicit resetcounters(QWidget* parent = nullptr);

    // "N" when the user declined to open the window; read by the opener right after showing it.
    QString xx;

    QLabel* Label1;
    QTableWidget* fg;
    QPushButton* cmdchange;
    QPushButton* cmdexit;
    QGroupBox* Frame1;
    QList<QRadioButton*> Option1;
    QLabel* lblentry;
    QLineEdit* Text1;
    QPushButton* cmdok;

    void mshflexgridload();
    void FILLFG2();
    void change();
    void chooseSeries(int index);
    void ok();
    void closeForm();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    QString series_ = QStringLiteral("BIL");
    bool loaded_ = false;
    bool checking_ = false;
};

}  // namespace vitalora
