#include "clinical/clinical_record_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace vitalora {

namespace clinical_record_form {

constexpr const char* kTabCaptions[kClinicalTabs] = {"C&linical Data", "&Intake", "&Outtake", "&Medicines",
                                                     "Clinical &Notes"};
constexpr const char* kGridNames[kClinicalTabs] = {"fg1", "fg2", "FG3", "FG4", "fg5"};
constexpr char kDeleteRowQuestion[] = "Are You Sure you want to delete the row ";

QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : QString();
}

void setCell(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item)
        grid->setItem(row, column, item = new QTableWidgetItem);
    item->setData(Qt::EditRole, text);
}

}  // namespace clinical_record_form

frmclinicalrecord::frmclinicalrecord(QWidget* parent) : QWidget(parent)
{
    using namespace clinical_record_form;
    setObjectName(QStringLiteral("frmclinicalrecord"));
    setWindowTitle(QStringLiteral("Clinical Records"));
    resize(px(11880), px(8490));
    auto* title = place(new QLabel(QStringLiteral("Clinical Records"), this), "Label1", px(3800), px(100), px(4300), 40);
    QFont big = title->font();
    big.setPointSize(24);
    big.setBold(true);
    big.setUnderline(true);
    title->setFont(big);
    caption("Regn. No.", this, px(240), px(900));
    Text1 = edit(this, "Text1", px(240) + 90, px(900), px(1500));
    patinfo = place(new QLabel(this), "patinfo", px(4300), px(800), px(5535), px(1095));
    patinfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SSTab1 = place(new QTabWidget(this), "SSTab1", px(240), px(2040), px(10335), px(4575));
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        grids[tab] = named(new QTableWidget(1, 2), kGridNames[tab]);
        SSTab1->addTab(grids[tab], QString::fromLatin1(kTabCaptions[tab]));
        setUpGrid(tab);
    }
    fg1 = grids[0];
    fg2 = grids[1];
    FG3 = grids[2];
    FG4 = grids[3];
    fg5 = grids[4];
    Command2 = button(QStringLiteral("&Save"), "Command2", this);
    Command1 = button(QStringLiteral("&Cancel"), "Command1", this);
    Command3 = button(QStringLiteral("E&xit"), "Command3", this);
    int x = px(1200);
    for (QPushButton* b : {Command2, Command1, Command3}) {
        b->setGeometry(x, px(6900), px(1300), px(450));
        x += px(1500);
    }
    Label4 = place(new QLabel(QStringLiteral("Imp: Please Make The Heads in The Clinic Master So That Data Is Saved "
                                             "And in Type Box Enter The Char. underlined"),
                              this),
                   "Label4", px(6200), px(6800), px(5400), px(900));
    Label4->setWordWrap(true);

    Text1->installEventFilter(this);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

void frmclinicalrecord::setUpGrid(int tab)
{
    QTableWidget* grid = grids[tab];
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->setWordWrap(true);
    auto* editor = new GridCellEditor(grid);
    // Escape in an open cell closes the form at once, as it does on the grid.
    editor->setEscapeGoesOn(true);
    // After the cell editor's own filter, so that F2 and F6 reach the form first.
    grid->installEventFilter(this);
    GridColumnEditor date;
    date.kind = CellEditorKind::Date;
    editor->setColumn(0, date);
    GridColumnEditor time;
    time.kind = CellEditorKind::FreeText;
    time.check = [](const QModelIndex&, QVariant& value) {
        const std::optional<QString> checked = chktime(value.toString(), QTime::currentTime());
        if (!checked)
            msgBox(QString::fromLatin1(kTimeFormatIncorrect));
        value = checked.value_or(QString());
        return true;
    };
    editor->setColumn(1, time);
    connect(editor, &GridCellEditor::cellEdited, this,
            [this, tab](const QModelIndex& index) { cellStored(tab, index.row(), index.column()); });
}

void frmclinicalrecord::mshflexgridload()
{
    using namespace clinical_record_form;
    const auto heads = clinicalHeads();
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        QTableWidget* grid = grids[tab];
        grid->clearContents();
        grid->setRowCount(1);
        QStringList captions{QStringLiteral("DATE"), QStringLiteral("TIME")};
        for (const ClinicHead& head : heads[tab])
            captions.append(head.name.toUpper());
        if (tab == Medicines)
            captions.append(QStringLiteral("DRUGS NAME"));
        grid->setColumnCount(captions.size());
        grid->setHorizontalHeaderLabels(captions);
        grid->setColumnWidth(0, px(tab == ClinicalData ? 1200 : 1500));
        grid->setColumnWidth(1, px(tab == Medicines || tab == Notes ? 1200 : 800));
        auto* editor = GridCellEditor::of(grid);
        for (int c = 2; c < captions.size(); ++c) {
            const int width = tab == ClinicalData ? 2200
                              : tab == Medicines  ? (c == 2 ? 1500 : 5000)
                              : tab == Notes      ? 6500
                                                  : 7000;
            grid->setColumnWidth(c, px(width));
            GridColumnEditor value;
            value.kind = CellEditorKind::FreeText;
            // The intake, outtake and clinical notes take several lines (Enter a new line).
            value.note = c == 2 && (tab == Intake || tab == Outtake || tab == Notes);
            if (tab == Medicines && c == 2)
                value.check = [this](const QModelIndex& index, QVariant& v) { return medicinePick(index.row(), v); };
            editor->setColumn(c, value);
        }
    }
    loaded_ = ClinicalRecord();
    for (int tab = 0; tab < kClinicalTabs; ++tab)
        loaded_.grids[tab].heads = heads[tab];
}

void frmclinicalrecord::Form_Load()
{
    SSTab1->setCurrentIndex(0);
    Text1->clear();
    Text1->setEnabled(true);
    patinfo->clear();
    mshflexgridload();
    Text1->setFocus();
    firstTabClick = true;
}

void frmclinicalrecord::Text1_Validate()
{
    if (validating_ || !Text1->isEnabled())
        return;
    validating_ = true;
    runHandler(this, QStringLiteral("frmclinicalrecord Text1_Validate"), [this] {
        CodeLookup lookup;
        lookup.code = Text1->text();
        lookup.keyField = QStringLiteral("PATNO");
        lookup.table = QStringLiteral("BILLS");
        lookup.listQuery = SqlFragment(QStringLiteral(
            "select PATNO, NAME from BILLS, PATIENT where typ = 'I' and (discharge is null or discharge <> 'Y') and "
            "PATIENT.CODE = BILLS.PCODE group by PATNO, NAME"));
        lookup.orderField = QStringLiteral("PATNO");
        lookup.orderChoices = QStringLiteral("PATNO`Name");
        lookup.condition = SqlFragment(QStringLiteral("(DISCHARGE is null or DISCHARGE <> 'Y')"));
        lookup.callingForm = this;
        Text1->setText(validateCode(lookup));
        const QStringList lines = clinicalPatientLines(Text1->text());
        if (!lines.isEmpty()) {
            patinfo->setText(lines.join(QStringLiteral("\r\n")));
            Text1->setEnabled(false);
        }
        loaddata();
    });
    validating_ = false;
}

void frmclinicalrecord::loaddata()
{
    using namespace clinical_record_form;
    mshflexgridload();
    if (Text1->text().trimmed().isEmpty())
        return;
    loaded_ = loadClinicalRecord(Text1->text());
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        QTableWidget* grid = grids[tab];
        const QList<ClinicalRow>& rows = loaded_.grids[tab].rows;
        grid->setRowCount(rows.size() + 1);
        for (int r = 0; r < rows.size(); ++r) {
            setCell(grid, r, 0, rows[r].date);
            setCell(grid, r, 1, rows[r].time);
            for (int v = 0; v < rows[r].values.size(); ++v)
                setCell(grid, r, 2 + v, rows[r].values[v]);
            if (tab == Medicines)
                setCell(grid, r, 3,
                        lookupByCode(rows[r].values.value(0), QStringLiteral("MEDIMAST"), nullptr, nullptr,
                                     QStringLiteral("Name")));
        }
    }
}

bool frmclinicalrecord::medicinePick(int row, QVariant& value)
{
    // A pick that fails leaves the cell empty, never the unchecked text.
    QString picked;
    runHandler(this, QStringLiteral("frmclinicalrecord medicine"), [this, row, &value, &picked] {
        const QString patno = Text1->text().trimmed();
        CodeLookup lookup;
        lookup.code = value.toString();
        lookup.keyField = QStringLiteral("MCODE");
        lookup.table = QStringLiteral("PRESCRIPTION");
        // Only what was prescribed to this patient.
        lookup.listQuery = SqlFragment(
            QStringLiteral("select PRESCRIPTION.MCODE, MEDIMAST.NAME, DOSE, ROUTE, FREQUENCY, REMARKS from "
                           "PRESCRIPTION inner join MEDIMAST on MEDIMAST.CODE = PRESCRIPTION.MCODE where "
                           "PRESCRIPTION.patno = ?"),
            {patno});
        lookup.orderField = QStringLiteral("MCODE");
        lookup.orderChoices = QStringLiteral("MCODE`NAME");
        lookup.condition = SqlFragment(QStringLiteral("patno = ?"), {patno});
        lookup.callingForm = this;
        picked = validateCode(lookup);
    });
    value = picked;
    clinical_record_form::setCell(
        FG4, row, 3, lookupByCode(picked, QStringLiteral("MEDIMAST"), nullptr, nullptr, QStringLiteral("Name")));
    return true;
}

void frmclinicalrecord::cellStored(int tab, int row, int column)
{
    using namespace clinical_record_form;
    QTableWidget* grid = grids[tab];
    if (column == 0) {
        const QVariant stored = grid->item(row, 0) ? grid->item(row, 0)->data(Qt::EditRole) : QVariant();
        QDateTime when = stored.toDateTime();
        if (!when.isValid() && stored.typeId() == QMetaType::QDate)
            when = stored.toDate().startOfDay();
        setCell(grid, row, 0, when.isValid() ? clinicalDateText(when) : stored.toString());
    }
    // A row of the first three grids given a value without a date takes today's date (never a time
    // on the zero date).
    if (tab <= Outtake && cellText(grid, row, 0).trimmed().isEmpty())
        setCell(grid, row, 0, clinicalDateText(QDate::currentDate().startOfDay()));
    if (row >= grid->rowCount() - 1)
        grid->setRowCount(row + 2);
    if (tab == Intake || tab == Outtake) {
        if (column == 0)
            grid->setCurrentCell(row, 1);
        else
            grid->setCurrentCell(row + 1, 0);
    }
    if (tab == Intake || tab == Outtake || tab == Notes)
        grid->resizeRowToContents(row);
    grid->setFocus();
}

void frmclinicalrecord::DELrowentry(int tab)
{
    using namespace clinical_record_form;
    QTableWidget* grid = grids[tab];
    const bool yes = askYesNo(QString::fromLatin1(kDeleteRowQuestion), {}, 2);
    grid->setFocus();
    if (!yes || grid->currentRow() < 0)
        return;
    for (int c = 0; c < grid->columnCount(); ++c)
        setCell(grid, grid->currentRow(), c, QString());
}

ClinicalRecord frmclinicalrecord::gridRecord() const
{
    using namespace clinical_record_form;
    ClinicalRecord record = loaded_;
    record.patno = Text1->text().trimmed();
    for (int tab = 0; tab < kClinicalTabs; ++tab) {
        const QTableWidget* grid = grids[tab];
        const int values = loaded_.grids[tab].heads.size();
        QList<ClinicalRow>& rows = record.grids[tab].rows;
        rows.clear();
        for (int r = 0; r < grid->rowCount(); ++r) {
            ClinicalRow row{cellText(grid, r, 0), cellText(grid, r, 1), {}};
            for (int v = 0; v < values; ++v)
                row.values.append(cellText(grid, r, 2 + v));
            rows.append(row);
        }
    }
    return record;
}

bool frmclinicalrecord::Command2_Click()
{
    bool saved = false;
    if (Text1->text().trimmed().isEmpty()) {
        msgBox(QString::fromLatin1(kFirstEnterRegnNo));
        if (Text1->isEnabled())
            Text1->setFocus();
        return false;
    }
    // An edit still open is stored first.
    for (QTableWidget* grid : grids)
        if (auto* editor = GridCellEditor::of(grid))
            editor->commit();
    runHandler(this, QStringLiteral("frmclinicalrecord Command2_Click"), [this, &saved] {
        saveClinicalRecord(gridRecord());
        saved = true;
    });
    if (saved) {
        msgBox(QString::fromLatin1(kRecordSaved));
        clearRecord();
    }
    return saved;
}

void frmclinicalrecord::Command1_Click()
{
    clearRecord();
}

void frmclinicalrecord::clearRecord()
{
    runHandler(this, QStringLiteral("frmclinicalrecord clear"), [this] { Form_Load(); });
}

void frmclinicalrecord::SSTab1_Click()
{
    if (SSTab1->currentIndex() == 0 && firstTabClick) {
        firstTabClick = false;
        return;
    }
    trySetFocus(grids[SSTab1->currentIndex()]);
}

bool frmclinicalrecord::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (isCheckedLeave(focus, Command3) && isCheckedLeave(focus, Command1))
            Text1_Validate();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        for (int tab = 0; tab < kClinicalTabs; ++tab)
            if (watched == grids[tab]) {
                if (key->key() == Qt::Key_F6) {
                    DELrowentry(tab);
                    return true;
                }
                if (key->key() == Qt::Key_F2) {
                    keyPressEvent(const_cast<QKeyEvent*>(key));
                    return true;
                }
            }
    }
    return QWidget::eventFilter(watched, event);
}

void frmclinicalrecord::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        SSTab1->setCurrentIndex((SSTab1->currentIndex() + 1) % kClinicalTabs);
        return;
    }
    QWidget::keyPressEvent(event);
}

void registerClinicalRecordForms()
{
    registerForm(QStringLiteral("frmclinicalrecord"), {[](const QVariantMap&) -> QWidget* {
                                                           auto* form = new frmclinicalrecord;
                                                           return form;
                                                       },
                                                       {},
                                                       loadOf(&frmclinicalrecord::Form_Load)});
}

}  // namespace vitalora
