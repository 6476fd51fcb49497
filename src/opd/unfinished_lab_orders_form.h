#pragma once
// "Lab orders without bill lines": the lab orders that a save over two databases committed in the
// laboratory's database while the hospital's bill lines were never written (the program ended,
// the hospital's COMMIT failed). Each is finished by a person: "Write its bill lines" writes the
// lines its journal entry holds, dated as the first save; "Cancel the order" cancels it in the
// laboratory. A refusal of the money door is shown and the order stays listed. Each order shows
// its patient's name as the laboratory's order holds it, and a new bill's order that was never
// saved has its numbers marked void. Opened after the
// login when there is any; it opens on nothing otherwise.

#include "ui/widget_declarations.h"

#include "data/outcome_journal.h"

#include <QWidget>

namespace vitalora {

class frmlaborders : public QWidget {
    Q_OBJECT
public:
    explicit frmlaborders(QWidget* parent = nullptr);

    QTableWidget* fg1;
    QPushButton* cmdWrite;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;

    // Lists the orders again; false when none is left.
    bool loaddata();

private:
    void writeLines();
    void cancelOrder();
    const JournalEntry* current() const;

    QList<JournalEntry> orders_;
};

void registerUnfinishedLabOrdersForm();

}  // namespace vitalora
