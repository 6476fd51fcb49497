#pragma once
// frmchangepanel, "Change Panel": a patient's registrations with their current panel; the ticked
// ones (Space, Enter or a click on a row; Ctrl+A ticks all, Ctrl+X none) are moved to the panel of
// the "New Panel" box, or off any panel when it is left blank, together with the patient's own
// panel, by "Change Panel For Selected Registration ". Finalised and cancelled registrations are
// named in a question before they change. "Cancel" clears the form. The ticks are the grid's own
// check marks. The rules are in panels/panel_change.h.

#include "panels/panel_change.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmchangepanel : public QWidget {
    Q_OBJECT
public:
    explicit frmchangepanel(QWidget* parent = nullptr);

    QLineEdit* txtpcode;
    QLabel* lblpname;
    QPushButton* cmdshow;
    QPushButton* cmdCancel;
    QLineEdit* txtpanel;
    QLabel* lblpanelname;
    QPushButton* cmdchangepanel;
    QTableWidget* fg1;

    // Toggles the tick of the row.
    void isCheckBox(int row);
    bool isTicked(int row) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initRegistrationGrid();
    void loadRegistrations();
    void changePanelForSelected();
    void clearChangePanel();
    void setPatientMode(bool patient);
    void tickAll(bool ticked);
    bool hasRegistration(int row) const;

    QList<PanelRegistration> registrations_;
    bool checking_ = false;
};

}  // namespace vitalora
