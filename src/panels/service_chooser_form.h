#pragma once
// FRMdPT, "Choose Services": the caller hands a recordset of services (code, name, rate; ordered
// by code) in rs2 and an empty collection in retcoll and shows the form modally; a click or Enter on
// a row ticks it ("*" in the last column) or unticks it, and retcoll always holds the ticked
// services (servcls records under their codes, in the order ticked); a double-click ticks as its
// click does. Type-ahead on the code or, with "Name" (which sorts the rows by name), on the name,
// from the top row down (Label1 shows the text); "&Ok", F10 and Escape close, the ticks kept. No
// menu item or form opens it; it is registered by name.

#include "data/collection.h"
#include "data/recordset.h"
#include "ui/record_classes.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class FRMdPT : public QWidget {
    Q_OBJECT
public:
    explicit FRMdPT(QWidget* parent = nullptr);

    Recordset rs2;
    std::shared_ptr<Collection<servcls>> retcoll;
    QString searchby = QStringLiteral("code");
    QString prkey;

    QTableWidget* MSHFlexGrid1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* Command1;
    QLabel* Label1;
    QLabel* Label2;

    // Binds the grid to rs2 (the form's load; the caller sets rs2 first).
    void load();
    // Ticks or unticks the current row.
    void chkkey();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeAhead(int key);
};

}  // namespace vitalora
