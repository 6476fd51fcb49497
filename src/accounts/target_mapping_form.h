#pragma once
// frmmaptargetcodes, "Mapping Of Depts. with Ledger Account": one row per department with its
// ledger code of the target accounts database; only the ledger column is edited, through the
// grid's cell editor, and a code is taken from the target's ledger list. F6 erases a row's code.
// Nothing in the menu opens it: it is opened by its name.

#include "data/connection.h"
#include "ui/widget_declarations.h"

#include <QWidget>
#include <memory>

namespace vitalora {

class frmmaptargetcodes : public QWidget {
    Q_OBJECT
public:
    explicit frmmaptargetcodes(QWidget* parent = nullptr);
    ~frmmaptargetcodes() override;
    // The window's load (run by the opener).
    void load();

    QTableWidget* fg1;
    QPushButton* Command1;
    QPushButton* Command2;

    // True when the target database opened on load; without it no ledger code can be entered.
    bool targetLinked() const { return linked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();
    bool checkLedger(int row, QVariant& value);

    std::unique_ptr<Connection> target_;
    bool linked_ = false;
};

}  // namespace vitalora
