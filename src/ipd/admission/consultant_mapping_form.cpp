/*
 * Edits the consultant mapping in a three-column grid, which holds the changes until the window
 * closes. fillfg loads the rows, checkCode validates a code typed into a row without one, F6
 * blanks a row, and closeEvent saves whatever rows() reads back. Writing a cell from code raises
 * itemChanged just as typing does, so filling_ is set around such writes to keep them from
 * starting checkCode.
 */
#include "ipd/admission/consultant_mapping_form.h"

#include "core/handler_guard.h"
#include "data/collection.h"
#include "data/text_utils.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vitalora {

frmopdipd::frmopdipd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmopdipd"));
    setWindowTitle(QStringLiteral("Consultant Ordering With OPD"));
    resize(620, 460);
    auto* layout = new QVBoxLayout(this);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->verticalHeader()->hide();
    layout->addWidget(fg1);
    Command1 = button(QStringLiteral("E&xit"), "Command1", this);
    layout->addWidget(Command1, 0, Qt::AlignRight);
    connect(Command1, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    // Only the code column is checked; an OPD code typed in column 2 stays as typed until saving
    // turns it into a number.
    connect(fg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == 0)
            runHandler(this, QStringLiteral("frmopdipd txt"), [&] { checkCode(item); });
    });
    fg1->installEventFilter(this);
    closeOnEscape(this);
}

// Both callers set filling_ first, so a row being added is not taken for typing.
void frmopdipd::addRow(const ConsultantMapping& m)
{
    const int r = fg1->rowCount();
    fg1->insertRow(r);
    const QString texts[] = {m.code, m.name, m.opdCode};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        // The name is read-only in every row, and the code is editable only where there is none
        // yet. The OPD code can be edited in all rows.
        if (c == 1 || (c == 0 && !m.code.trimmed().isEmpty()))
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        fg1->setItem(r, c, item);
    }
}

void frmopdipd::fillfg()
{
    filling_ = true;
    // clear() drops the headings along with the items, which is why they are set again below.
    fg1->clear();
    fg1->setRowCount(0);
    fg1->setColumnCount(3);
    fg1->setHorizontalHeaderLabels(
        {QStringLiteral("Consultant Code"), QStringLiteral("Consultant Name"), QStringLiteral("Consultant Opd Code")});
    fg1->setColumnWidth(0, 100);
    fg1->setColumnWidth(1, 333);
    fg1->setColumnWidth(2, 133);
    for (const ConsultantMapping& m : loadConsultantMappings())
        addRow(m);
    // The blank last row is where a further consultant's code can be typed.
    addRow({});
    filling_ = false;
}

// Returns blank rows as well, both the last one and those emptied with F6; saveConsultantMappings
// skips them for want of a code.
QList<ConsultantMapping> frmopdipd::rows() const
{
    QList<ConsultantMapping> rows;
    const auto text = [this](int r, int c) { return fg1->item(r, c) ? fg1->item(r, c)->text() : QString(); };
    for (int r = 0; r < fg1->rowCount(); ++r)
        rows.append({text(r, 0), text(r, 1), text(r, 2)});
    return rows;
}

// Validates the typed code against CONSMAST, offering a list without the consultants already in
// the other rows, then writes back the code that validateCode returns and the consultant's name.
void frmopdipd::checkCode(QTableWidgetItem* item)
{
    QStringList inGrid;
    // The row under check is left out, or its own typed code would be excluded from the list.
    for (int r = 0; r < fg1->rowCount(); ++r)
        if (r != item->row() && fg1->item(r, 0))
            inGrid.append(fg1->item(r, 0)->text().trimmed());
    CodeLookup lookup;
    lookup.code = item->text();
    lookup.keyField = QStringLiteral("code");
    lookup.table = QStringLiteral("consmast");
    QString placeholders;
    QVariantList values;
    // One placeholder goes in per value, in the same order: two other rows give "?, ?" with two
    // bound codes.
    for (const QString& code : inGrid) {
        placeholders += placeholders.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        values.append(code);
    }
    // With no other row the condition is dropped, since standard SQL does not allow an empty "not
    // in ()".
    lookup.listQuery = inGrid.isEmpty() ? SqlFragment(QStringLiteral("select code, name from CONSMAST"))
                                        : SqlFragment(QStringLiteral("select code, name from CONSMAST where code not in (") +
                                                          placeholders + QStringLiteral(")"),
                                                      values);
    lookup.orderField = QStringLiteral("code");
    lookup.orderChoices = QStringLiteral("code`name");
    lookup.fetchFields = true;
    lookup.fields = std::make_shared<Collection<QVariant>>();
    lookup.fields->add(QStringLiteral("name"));
    lookup.callingForm = this;
    const QString code = validateCode(lookup);
    filling_ = true;
    item->setText(code);
    // The collection went in with one entry, the field name, so a second entry means that values
    // were fetched. The name is the second backquote-separated token of that entry.
    if (lookup.fields->count() > 1)
        fg1->item(item->row(), 1)->setText(
            nthToken(2, lookup.fields->item(2).toString(), QStringLiteral("`")));
    if (!code.isEmpty()) {
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // A new blank row is added only when the last one was filled; refilling a row emptied in
        // the middle adds none.
        if (item->row() == fg1->rowCount() - 1)
            addRow({});
    }
    filling_ = false;
}

bool frmopdipd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fg1 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        const int r = fg1->currentRow();
        if (r >= 0 && askYesNo(QStringLiteral("Do you want to delete this Row"), {}, 2)) {
            filling_ = true;
            for (int c = 0; c < 3; ++c)
                fg1->item(r, c)->setText(QString());
            // The code cell had become read-only once it held a code, so it has to be made
            // editable again before another can be typed.
            fg1->item(r, 0)->setFlags(fg1->item(r, 0)->flags() | Qt::ItemIsEditable);
            filling_ = false;
        }
        fg1->setFocus();
        // F6 is consumed even when the question is declined or no row is current.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Saves on every close, changed or not, with the whole grid as the new content of the table.
void frmopdipd::closeEvent(QCloseEvent* event)
{
    runHandler(this, QStringLiteral("frmopdipd save"), [this] { saveConsultantMappings(rows()); });
    QWidget::closeEvent(event);
}

void registerConsultantMappingForm()
{
    // The constructor leaves the grid empty; fillfg is registered as the form's load step.
    registerForm(QStringLiteral("frmopdipd"), {[](const QVariantMap&) -> QWidget* {
                                                   auto* form = new frmopdipd;
                                                   return form;
                                               },
                                               {},
                                               loadOf(&frmopdipd::fillfg)});
}

} // namespace vitalora
