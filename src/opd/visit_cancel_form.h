#pragma once
// frmcancopd, "Cancel OPD": the visit type topdtype, the registration topdno and the visit
// tvisitno, each checked when the focus leaves it; "&Cancel Opd" (okbt) cancels the visit's charge
// and refunds it, "Cancel && &Print" (cancprt) also prints the "Cancel OPD" slip, "&Back" (Back)
// and Escape close. Opened by the procedure cancelOpd. The rules are in opd/visit_cancel.h.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmcancopd : public QWidget {
    Q_OBJECT
public:
    explicit frmcancopd(QWidget* parent = nullptr);

    QLineEdit* topdtype;
    QLineEdit* topdno;
    QLineEdit* tvisitno;
    QPushButton* okbt;
    QPushButton* cancprt;
    QPushButton* Back;

    // Cancels the chosen visit; done is True when it was cancelled.
    void prfrmcancopd(bool& done);
    void topdtype_Validate();
    void topdno_Validate();
    void tvisitno_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cancelVisit(bool print);
    QString visitType_;
    QString patientCode_;
    QString chargeCode_;
};

void registerVisitCancelForms();

}  // namespace vitalora
