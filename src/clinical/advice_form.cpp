#include "clinical/advice_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace advice_form {

constexpr int kAdviceColumns = 11;
constexpr int kRemarksColumn = 10;
constexpr char kDeleteRowQuestion[] = "Are you Sure You want to delete the Row";

QString adviceCell(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : QString();
}

void setAdviceCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item)
        grid->setItem(row, column, item = new QTableWidgetItem);
    item->setData(Qt::EditRole, text);
}

QString nameOf(const QString& code, const char* table)
{
    return lookupByCode(code, QString::fromLatin1(table), nullptr, nullptr, QStringLiteral("Name")).trimmed();
}

}  // namespace advice_form

frmadvice::frmadvice(QWidget* parent) : QWidget(parent)
{
    using namespace advice_form;
    setObjectName(QStringLiteral("frmadvice"));
    setWindowTitle(QStringLiteral("Doctor's Advice Form"));
    resize(760, 520);
    auto* title = place(new QLabel(QStringLiteral("Doctor's Prescriptions"), this), "Label1", 200, 8, 360, 36);
    QFont big = title->font();
    big.setPointSize(18);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    place(new QLabel(QStringLiteral("Patient's Regn. No."), this), "Label2", 16, 56, 130);
    Text1 = edit(this, "Text1", 150, 56, 120);
    patname = place(new QLabel(this), "patname", 290, 56, 400);
    fg1 = place(new QTableWidget(1, kAdviceColumns, this), "fg1", 16, 90, 728, 330);
    Command1 = button(QStringLiteral("&Cancel"), "Command1", this);
    Frame1 = place(new QGroupBox(QStringLiteral("Remarks"), this), "Frame1", 200, 200, 360, 160);
    remtxt = place(new QPlainTextEdit(Frame1), "remtxt", 10, 20, 340, 130);
    Frame1->hide();
    Command2 = button(QStringLiteral("&Save"), "Command2", this);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    int x = 200;
    for (QPushButton* b : {Command1, Command2, Command3}) {
        b->setGeometry(x, 440, 100, 30);
        x += 120;
    }
    fg1->verticalHeader()->hide();
    fg1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* editor = new GridCellEditor(fg1);
    GridColumnEditor date;
    date.kind = CellEditorKind::Date;
    editor->setColumn(0, date);
    for (int c : {1, 2, 4, 6, 7, 8, 9}) {
        GridColumnEditor text;
        text.kind = CellEditorKind::FreeText;
        text.check = [this](const QModelIndex& index, QVariant& value) {
            return txtCheck(index.row(), index.column(), value);
        };
        editor->setColumn(c, text);
    }
    connect(editor, &GridCellEditor::cellEdited, this,
            [this](const QModelIndex& index) { GRIDFOCUS(index.row(), index.column()); });
    fg1->installEventFilter(this);
    Text1->installEventFilter(this);
    remtxt->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

void frmadvice::mshflexgridload()
{
    using namespace advice_form;
    fg1->clearContents();
    fg1->setRowCount(1);
    fg1->setHorizontalHeaderLabels({"Date", "Time", "Cons.", "C. Name", "Drugs", "D. Name", "Dose", "Route", "Freq.",
                                    "Staff", "remarks"});
    const int widths[kAdviceColumns] = {1200, 700, 1000, 1500, 1000, 1500, 800, 1000, 800, 1500, 0};
    for (int c = 0; c < kAdviceColumns; ++c)
        fg1->setColumnWidth(c, px(widths[c]));
    fg1->setColumnHidden(kRemarksColumn, true);
}

void frmadvice::Form_Load()
{
    Text1->clear();
    Text1->setEnabled(true);
    patname->clear();
    Frame1->hide();
    mshflexgridload();
    loaded_ = AdviceRecord();
    Text1->setFocus();
}

void frmadvice::Text1_Validate()
{
    if (validating_ || !Text1->isEnabled())
        return;
    validating_ = true;
    runHandler(this, QStringLiteral("frmadvice Text1_Validate"), [this] {
        Text1->setText(validateMasterCode(
            this, Text1->text(), QStringLiteral("patno"), QStringLiteral("bills"),
            QStringLiteral("select patno, name from bills, patient where patient.code = bills.pcode and typ = 'I'"),
            QStringLiteral("patno"), QStringLiteral("patno`name")));
        const QString pcode = lookupField(QStringLiteral("patno"), Text1->text(), QStringLiteral("bills"),
                                          QStringLiteral("pcode"));
        patname->setText(advice_form::nameOf(pcode, "patient"));
        // The lines typed from now on belong to this registration alone.
        if (!Text1->text().trimmed().isEmpty())
            Text1->setEnabled(false);
        loaddata();
    });
    validating_ = false;
}

void frmadvice::loaddata()
{
    using namespace advice_form;
    mshflexgridload();
    loaded_ = loadAdvice(Text1->text());
    fg1->setRowCount(loaded_.lines.size() + 1);
    for (int r = 0; r < loaded_.lines.size(); ++r) {
        const AdviceLine& l = loaded_.lines[r];
        const QString cells[kAdviceColumns] = {l.date, l.time, l.ccode, nameOf(l.ccode, "CONSMAST"), l.mcode,
                                               nameOf(l.mcode, "MEDIMAST"), l.dose, l.route, l.frequency, l.staff,
                                               l.remarks};
        for (int c = 0; c < kAdviceColumns; ++c)
            setAdviceCell(fg1, r, c, cells[c]);
    }
}

bool frmadvice::txtCheck(int row, int column, QVariant& value)
{
    using namespace advice_form;
    runHandler(this, QStringLiteral("frmadvice txt_Validate"), [this, row, column, &value] {
        if (column == 1) {
            const std::optional<QString> checked = chktime(value.toString(), QTime::currentTime());
            if (!checked)
                msgBox(QString::fromLatin1(kTimeFormatIncorrect));
            value = checked.value_or(QString());
        } else if (column == 2) {
            value = validateMasterCode(this, value.toString(), QStringLiteral("code"), QStringLiteral("consmast"),
                                       QStringLiteral("select * from consmast"), QStringLiteral("code"),
                                       QStringLiteral("code`name"));
            setAdviceCell(fg1, row, 3, nameOf(value.toString(), "consmast"));
        } else if (column == 4) {
            CodeLookup lookup;
            lookup.code = value.toString();
            lookup.keyField = QStringLiteral("code");
            lookup.table = QStringLiteral("medimast");
            lookup.listQuery = SqlFragment(QStringLiteral("select * from medimast"));
            lookup.orderField = QStringLiteral("code");
            lookup.orderChoices = QStringLiteral("code`name");
            lookup.callingForm = this;
            lookup.multiSelect = true;
            lookup.selectedCodes = std::make_shared<Collection<QString>>();
            value = validateCode(lookup);
            setAdviceCell(fg1, row, 5, nameOf(value.toString(), "medimast"));
            // Further medicines picked go to the rows below, with this line's date, time and consultant.
            int target = row + 1;
            for (const auto& entry : *lookup.selectedCodes) {
                if (target >= fg1->rowCount() - 1)
                    fg1->setRowCount(target + 2);
                for (int c = 0; c <= 3; ++c)
                    setAdviceCell(fg1, target, c, adviceCell(fg1, target - 1, c));
                setAdviceCell(fg1, target, 4, entry.value);
                setAdviceCell(fg1, target, 5, nameOf(entry.value, "medimast"));
                ++target;
            }
        } else if (row > 0 && value.toString().trimmed().isEmpty()) {
            value = adviceCell(fg1, row - 1, column);
        }
    });
    return true;
}

void frmadvice::GRIDFOCUS(int row, int column)
{
    using namespace advice_form;
    if (column == 0) {
        const QVariant stored = fg1->item(row, 0) ? fg1->item(row, 0)->data(Qt::EditRole) : QVariant();
        QDateTime when = stored.toDateTime();
        if (!when.isValid() && stored.typeId() == QMetaType::QDate)
            when = stored.toDate().startOfDay();
        setAdviceCell(fg1, row, 0, when.isValid() ? clinicalDateText(when) : stored.toString());
    }
    if (row >= fg1->rowCount() - 1)
        fg1->setRowCount(row + 2);
    if (column == 2 || column == 4)
        fg1->setCurrentCell(row, column + 2);
    else if (column == 9 || column == kRemarksColumn)
        fg1->setCurrentCell(row + 1, adviceCell(fg1, row + 1, 0).trimmed().isEmpty() ? 0 : 6);
    else
        fg1->setCurrentCell(row, column + 1);
    fg1->setFocus();
}

void frmadvice::openRemarks()
{
    if (fg1->currentRow() < 0)
        return;
    Frame1->show();
    Frame1->raise();
    remtxt->setPlainText(advice_form::adviceCell(fg1, fg1->currentRow(), advice_form::kRemarksColumn));
    remtxt->setFocus();
}

void frmadvice::storeRemarks()
{
    if (!Frame1->isVisible())
        return;
    Frame1->hide();
    if (fg1->currentRow() >= 0)
        advice_form::setAdviceCell(fg1, fg1->currentRow(), advice_form::kRemarksColumn, remtxt->toPlainText());
    fg1->setFocus();
}

AdviceRecord frmadvice::gridRecord() const
{
    using namespace advice_form;
    AdviceRecord record = loaded_;
    record.patno = Text1->text().trimmed();
    record.lines.clear();
    for (int r = 0; r < fg1->rowCount(); ++r) {
        auto c = [this, r](int column) { return adviceCell(fg1, r, column); };
        record.lines.append({c(0), c(1), c(2), c(4), c(6), c(7), c(8), c(9), c(kRemarksColumn)});
    }
    return record;
}

bool frmadvice::Command2_Click()
{
    if (Text1->text().trimmed().isEmpty()) {
        msgBox(QString::fromLatin1(kAdviceRegnNo));
        return false;
    }
    if (auto* editor = GridCellEditor::of(fg1))
        editor->commit();
    storeRemarks();
    bool saved = false;
    runHandler(this, QStringLiteral("frmadvice Command2_Click"), [this, &saved] {
        saveAdvice(gridRecord());
        saved = true;
    });
    if (saved) {
        msgBox(QString::fromLatin1(kAdviceSaved));
        Form_Load();
    }
    return saved;
}

void frmadvice::Command1_Click()
{
    Form_Load();
}

bool frmadvice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (isCheckedLeave(focus, Command3) && isCheckedLeave(focus, Command1))
            Text1_Validate();
    }
    if (watched == remtxt && event->type() == QEvent::FocusOut)
        storeRemarks();
    if (watched == fg1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F6) {
            const bool yes = askYesNo(QString::fromLatin1(advice_form::kDeleteRowQuestion), {}, 2);
            fg1->setFocus();
            if (yes && fg1->currentRow() >= 0)
                for (int c = 0; c < advice_form::kAdviceColumns; ++c)
                    advice_form::setAdviceCell(fg1, fg1->currentRow(), c, QString());
            return true;
        }
        if (key->key() == Qt::Key_F7) {
            openRemarks();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerAdviceForms()
{
    registerForm(QStringLiteral("frmadvice"), {[](const QVariantMap&) -> QWidget* {
                                                   auto* form = new frmadvice;
                                                   return form;
                                               },
                                               {},
                                               loadOf(&frmadvice::Form_Load)});
}

}  // namespace vitalora
