#pragma once
// frmpanelrtypservrate, "Panel Room Wise Service Rate": one panel's general rate and rate per room
// type for every service of one department. "S&how" loads the grid, "&Save" saves what changed
// after a question and clears the form, "&Cancel" clears it, "E&xit" and Escape close. A rate cell
// holds a number, "FREE" (0), "F" (no rate of its own) or nothing. No menu item opens it; it is
// registered by name. The rules are those of the rate list (panels/rate_list.h).

#include "panels/rate_list.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;

class frmpanelrtypservrate : public QWidget {
    Q_OBJECT
public:
    explicit frmpanelrtypservrate(QWidget* parent = nullptr);

    QLineEdit* tdept;
    QLabel* deptname;
    QLineEdit* tpanel;
    QLabel* panelname;
    QLabel* captionlbl;
    QTableWidget* fg1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

    void mshflexgridload();
    void show_();
    void save();
    void reset();
    QWidget* txt() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridCellEditor* editing_;
    RateListGrid grid_;
    bool checking_ = false;
};

}  // namespace vitalora
