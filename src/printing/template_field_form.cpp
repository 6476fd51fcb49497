/*
 * Lets the user pick a template token by double-clicks and puts it into another form's text box.
 * FG1H_DblClick takes the row number as the category and fills the second list from
 * templateCategoryFields; FG2H_DblClick reads the token from that list, passes it through frmalign
 * when asked, and inserts it into calltext. The caller sets calltext before the user picks. The
 * dialogs hold no token syntax of their own: building and wrapping are calls into template_fields.
 */
#include "printing/template_field_form.h"

#include "core/handler_guard.h"
#include "printing/template_fields.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace vitalora {

namespace {

const QColor kReadCategory(0, 255, 0);   // a table category that was listed

// The order must match the header labels set in FG1H_DblClick; FG2H_DblClick finds the token
// through ColumnSyntax.
enum FieldColumn { ColumnCaption, ColumnSyntax, ColumnType, ColumnSpare };

}  // namespace

// ---- FRMSET

FRMSET::FRMSET(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FRMSET"));
    setWindowTitle(QStringLiteral("Customized Bill Print Setting"));
    setFixedSize(536, 262);
    FG1H = named(new QTableWidget(this), "FG1H");
    FG1H->setGeometry(8, 8, 113, 209);
    FG1H->horizontalHeader()->hide();
    FG1H->verticalHeader()->hide();
    FG1H->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG2H = named(new QTableWidget(this), "FG2H");
    FG2H->setGeometry(125, 8, 401, 209);
    FG2H->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG2H->setSelectionBehavior(QAbstractItemView::SelectRows);
    Command1 = button(QStringLiteral("OK"), "Command1", this);
    Command1->setGeometry(228, 224, 80, 30);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    // The row and column of the signal are dropped, because both handlers ask their list for its
    // current row.
    connect(FG1H, &QTableWidget::cellDoubleClicked, this, [this] { FG1H_DblClick(); });
    connect(FG2H, &QTableWidget::cellDoubleClicked, this, [this] { FG2H_DblClick(); });
    FG1HLOAD();
}

// The rows keep the order of templateFieldCategories, since FG1H_DblClick uses the row number as
// the category number.
void FRMSET::FG1HLOAD()
{
    const QStringList& categories = templateFieldCategories();
    FG1H->setColumnCount(1);
    FG1H->setColumnWidth(0, 1000 / 15);
    FG1H->setRowCount(int(categories.size()));
    for (int r = 0; r < categories.size(); ++r)
        FG1H->setItem(r, 0, new QTableWidgetItem(categories[r]));
}

// Appends below the last row. The four columns must exist already, which FG1H_DblClick sees to
// before its first call.
void FRMSET::addFg2Hvalue(const QString& caption, const QString& syntax, const QString& type)
{
    const int row = FG2H->rowCount();
    FG2H->setRowCount(row + 1);
    FG2H->setItem(row, ColumnCaption, new QTableWidgetItem(caption));
    FG2H->setItem(row, ColumnSyntax, new QTableWidgetItem(syntax));
    FG2H->setItem(row, ColumnType, new QTableWidgetItem(type));
    FG2H->setItem(row, ColumnSpare, new QTableWidgetItem);
}

void FRMSET::FG1H_DblClick()
{
    // clear() empties the cells and headers but keeps the row count, so the rows are dropped as
    // well; otherwise addFg2Hvalue would append below blank ones.
    FG2H->clear();
    FG2H->setRowCount(0);
    FG2H->setColumnCount(4);
    FG2H->setHorizontalHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Syntax"), QStringLiteral("type"), {}});
    // Widths are in twips, 15 to a pixel: 2500 gives 166 pixels and 500 gives 33.
    for (const auto& [column, twips] : {std::pair{ColumnCaption, 2500}, std::pair{ColumnSyntax, 2500},
                                        std::pair{ColumnType, 500}, std::pair{ColumnSpare, 500}})
        FG2H->setColumnWidth(column, twips / 15);
    // This is -1 when no row is current; isTableCategory then answers false and the field list is
    // empty, so the item lookup below is not reached.
    const int category = FG1H->currentRow();
    runHandler(this, QStringLiteral("FRMSET FG1H_DblClick"), [&] {
        if (isTableCategory(category))
            FG1H->item(category, 0)->setBackground(kReadCategory);
        // The whole field list is built before the first row is added, so an error while reading
        // the schema leaves the list empty, not half filled.
        for (const TemplateField& f : templateCategoryFields(category))
            addFg2Hvalue(f.caption, f.syntax, f.type);
    });
}

void FRMSET::FG2H_DblClick()
{
    // Without a current row or a text box to write to, the double-click does nothing.
    const int row = FG2H->currentRow();
    if (row < 0 || !calltext)
        return;
    const QTableWidgetItem* cell = FG2H->item(row, ColumnSyntax);
    QString token = cell ? cell->text() : QString();
    if (askYesNo(QStringLiteral("DO You Want to Align the text"))) {
        // The token travels in and out through cval. "Cancel" leaves it as it was, so the bare
        // token is still inserted.
        frmalign align;
        align.cval = token;
        runModal(&align);
        token = align.cval;
    }
    // The text goes in at the cursor and replaces a selection if there is one.
    calltext->insertPlainText(token);
}

// ---- frmalign

frmalign::frmalign(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmalign"));
    setWindowTitle(QStringLiteral("Choose Alignment"));
    setFixedSize(360, 220);
    auto* lengthLabel = new QLabel(QStringLiteral("Length"), this);
    lengthLabel->setGeometry(16, 16, 80, 24);
    kvlen = named(new QLineEdit(QStringLiteral("0"), this), "kvlen");
    kvlen->setGeometry(100, 16, 80, 24);
    auto* note = new QLabel(QStringLiteral("(Length include length of caption)"), this);
    note->setGeometry(186, 16, 170, 24);
    auto* captionLabel = new QLabel(QStringLiteral("Caption"), this);
    captionLabel->setGeometry(16, 48, 80, 24);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setGeometry(100, 48, 244, 24);
    auto* frame = new QGroupBox(QStringLiteral("Alignment"), this);
    frame->setGeometry(16, 82, 328, 80);
    Option1_0 = named(new QRadioButton(QStringLiteral("Left"), frame), "Option1_0");
    Option1_0->setGeometry(12, 30, 90, 24);
    // Radio buttons in one group box exclude each other, so with this one checked there is always
    // a choice, and ok() can treat "neither right nor center" as left.
    Option1_0->setChecked(true);
    Option1_1 = named(new QRadioButton(QStringLiteral("Right"), frame), "Option1_1");
    Option1_1->setGeometry(116, 30, 90, 24);
    Option1_2 = named(new QRadioButton(QStringLiteral("Center"), frame), "Option1_2");
    Option1_2->setGeometry(220, 30, 90, 24);
    Command1 = button(QStringLiteral("Ok"), "Command1", this);
    Command1->setGeometry(160, 176, 88, 30);
    Command2 = button(QStringLiteral("Cancel"), "Command2", this);
    Command2->setGeometry(256, 176, 88, 30);
    connect(Command1, &QPushButton::clicked, this, [this] { ok(); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::hide);
    installFormKeys(this);
}

void frmalign::showEvent(QShowEvent* event)
{
    // cval is set after construction, so the title can only be made when the dialog is shown.
    setWindowTitle(QStringLiteral("Setting for ") + cval);
    QDialog::showEvent(event);
}

void frmalign::ok()
{
    const TokenAlignment alignment = Option1_1->isChecked()   ? TokenAlignment::Right
                                     : Option1_2->isChecked() ? TokenAlignment::Center
                                                              : TokenAlignment::Left;
    // The width goes over as typed, because alignToken does the number conversion and the limits.
    // cval is replaced before hiding, so the caller finds the wrapped token there.
    cval = alignToken(cval, kvlen->text(), Text1->text(), alignment);
    hide();
}

}  // namespace vitalora
