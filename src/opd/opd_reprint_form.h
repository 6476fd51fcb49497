#pragma once
// FRMRPOPD, "Reprint OPD": the OPD type topdtype, the OPD number topdno and the visit number
// tvisitno, each checked when the focus leaves it (a value not found opens its search list);
// "&Print OPD" (okbt) prints the visit's OPD card on the text printer and closes, "&Back" (Back)
// and Escape close. Only first visits and revisits can be named: a re-registration visit is not
// among the visits offered. Opened by the procedure reprintOpd.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class FRMRPOPD : public QWidget {
    Q_OBJECT
public:
    explicit FRMRPOPD(QWidget* parent = nullptr);

    QLabel* lblheading;
    QLineEdit* topdtype;
    QLineEdit* topdno;
    QLineEdit* tvisitno;
    QPushButton* okbt;
    QPushButton* Back;

    void topdtype_Validate();
    void topdno_Validate();
    void tvisitno_Validate();
    void printOpd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString reprintTypeCode_;
    bool checking_ = false;
};

void registerReprintOpdForm();

}  // namespace vitalora
