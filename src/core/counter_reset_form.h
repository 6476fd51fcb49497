#pragma once
// resetcounters, "Reset Counters": asks twice whether the user may change the software's settings
// (xx "N" when not), then lists the running counters (fg: "COUNTERS", "VALUES"): the ten main
// series, then every other series the COUNTER table holds. "&Change" (cmdchange) shows the series
// choice (Frame1 "SELECT", Option1_0 to Option1_9 for the main series, Option1_10 on for the
// others, in the grid's order), the entry label (lblentry), the new value (Text1) and "&OK"
// (cmdok), which sets the chosen series after a question, offering to re-issue a number already
// handed out. "E&xit" (cmdexit) and Escape close. Rules: counter_reset.h.

#include "core/counter_reset.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class resetcounters : public QWidget {
    Q_OBJECT
public:
    explicit resetcounters(QWidget* parent = nullptr);
    // The window's load (run by the opener): both questions asked, then the series read. Declined:
    // xx is "N" and nothing is shown.
    void Form_Load();

    // "N" when the user declined to open the window.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An option for the series, in the grid's order.
    void addOption(const CounterSeries& s);
    // Places the choice right of the grid and fits the window around both.
    void layOut();

    QString series_ = QStringLiteral("BIL");
    QList<CounterSeries> series_list_;   // the series of Option1, by index
    bool checking_ = false;
};

}  // namespace vitalora
