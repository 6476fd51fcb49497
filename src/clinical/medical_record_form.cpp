/*
 * Keeps the medical record of a discharged in-patient: dates, up to three ICD codes, result, and a
 * grid of consultants with figures by room type. Text1 holds the key; the browsing buttons put a
 * number there and mrdentry loads and shows that record. shown_ keeps the record as loaded, and
 * formRecord lays the form's values over it for checking and saving. The form is either browsing
 * or in entry, which is told by whether Save is hidden. roomTypes_ fixes the grid's columns, so
 * mshflexgridload must run before a record is loaded, shown or saved.
 */
#include "clinical/medical_record_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/zev_num.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace medical_record_form {

// A registration number no record has, so that "List" always opens the list.
constexpr char kListOpensAlways[] = "A";
// Consultant code, consultant name and number of patients come first. Room type i of roomTypes_
// stands in column 3 + i, so the third type is in column 5.
constexpr int kFixedColumns = 3;

// A cell that has not been written has no item in a QTableWidget; it reads as empty text.
QString gridText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->data(Qt::DisplayRole).toString() : QString();
}

// Creates the item on first use; the table then owns it. Existing items are changed in place.
void setGridText(QTableWidget* grid, int row, int column, const QString& text)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item)
        grid->setItem(row, column, item = new QTableWidgetItem);
    item->setData(Qt::EditRole, text);
}

// A QDateEdit cannot be blank, so the box starts at today's date until a record is shown.
QDateEdit* recordDateBox(QWidget* parent, const char* name, int x, int y)
{
    auto* box = place(new QDateEdit(parent), name, x, y, 120);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setDate(QDate::currentDate());
    return box;
}

// A missing date is shown as the zero date, because leaving the box alone would keep the date of
// the record shown before.
void showDate(QDateEdit* box, const QDateTime& value)
{
    box->setDate(value.isValid() ? value.date() : zeroDate().date());
}

}  // namespace medical_record_form

// Builds the widgets and their connections but loads no data; Form_Load does that. Positions
// assume a visible grid, and showGrid shifts them when it is hidden.
frmicd::frmicd(QWidget* parent) : QWidget(parent)
{
    using namespace medical_record_form;
    setObjectName(QStringLiteral("frmicd"));
    setWindowTitle(QStringLiteral("ICD"));
    resize(760, 560);
    caption("IPD No.", this, 16, 16);
    Text1 = edit(this, "Text1", 110, 16, 120);
    caption("No.Of Days", this, 250, 16);
    Text2 = edit(this, "Text2", 340, 16, 60);
    caption("Date of Admission", this, 16, 46, 120);
    kvdate1 = recordDateBox(this, "kvdate1", 140, 46);
    caption("Date Of Discharge", this, 270, 46, 120);
    kvDate2 = recordDateBox(this, "kvDate2", 390, 46);
    caption("Date Of Recovery", this, 520, 46, 110);
    kvDate3 = recordDateBox(this, "kvDate3", 630, 46);
    caption("Name", this, 16, 76, 50);
    lblpatname = place(new QLabel(this), "lblpatname", 70, 76, 220);
    caption("Age", this, 300, 76, 40);
    lblAge = place(new QLabel(this), "lblAge", 340, 76, 60);
    caption("Sex", this, 410, 76, 40);
    lblsex = place(new QLabel(this), "lblsex", 450, 76, 40);
    caption("Address", this, 500, 76, 60);
    lbladd = place(new QLabel(this), "lbladd", 560, 76, 190);
    fg2 = place(new QTableWidget(1, kFixedColumns, this), "fg2", 16, 106, 728, 200);
    fg2->verticalHeader()->hide();
    fg2->setSelectionMode(QAbstractItemView::SingleSelection);
    icdLabel_ = caption("ICD No.", this, 16, 320, 60);
    const char* codeNames[] = {"TEXT3", "Text4", "Text5"};
    const char* nameNames[] = {"Text6", "Text7", "Text8"};
    for (int slot = 0; slot < 3; ++slot) {
        codeBoxes[slot] = edit(this, codeNames[slot], 80, 320 + slot * 28, 100);
        nameBoxes[slot] = edit(this, nameNames[slot], 190, 320 + slot * 28, 300);
        // The filter is what makes leaving one of these boxes run its check; see eventFilter.
        codeBoxes[slot]->installEventFilter(this);
        nameBoxes[slot]->installEventFilter(this);
    }
    resultLabel_ = caption("Result", this, 510, 320, 50);
    Combo1 = place(new QComboBox(this), "Combo1", 570, 320, 170);
    // Being editable, the box can show a stored result that is not among the listed ones;
    // setCurrentText would ignore such a text in a fixed list.
    Combo1->setEditable(true);
    Command1 = button(QStringLiteral("Save"), "Command1", this);
    Command9 = button(QStringLiteral("Cancel"), "Command9", this);
    Command1->setGeometry(250, 420, 100, 30);
    Command9->setGeometry(370, 420, 100, 30);
    Command3 = button(QStringLiteral("Add"), "Command3", this);
    Command4 = button(QStringLiteral("Edit"), "Command4", this);
    Command5 = button(QStringLiteral("Back"), "Command5", this);
    Command6 = button(QStringLiteral("Next"), "Command6", this);
    Command8 = button(QStringLiteral("List"), "Command8", this);
    Command7 = button(QStringLiteral("Delete"), "Command7", this);
    Command2 = button(QStringLiteral("Exit"), "Command2", this);
    // Seven buttons 96 wide at steps of 104: the last starts at 16 + 6 × 104 = 640 and ends at
    // 736, inside the window's 760.
    int x = 16;
    for (QPushButton* b : {Command3, Command4, Command5, Command6, Command8, Command7, Command2}) {
        b->setGeometry(x, 480, 96, 30);
        x += 104;
    }

    auto* editor = new GridCellEditor(fg2);
    GridColumnEditor consultant;
    consultant.kind = CellEditorKind::FreeText;
    // Runs on the consultant code before it is stored. value is changed in place, so the cell
    // receives the code that validateMasterCode hands back, and the name beside it is set or
    // emptied to match. The edit is accepted in every case.
    consultant.check = [this](const QModelIndex& index, QVariant& value) {
        runHandler(this, QStringLiteral("frmicd tb_Validate"), [this, &index, &value] {
            value = validateMasterCode(this, value.toString(), QStringLiteral("code"), QStringLiteral("CONSMAST"),
                                       QStringLiteral("select * from CONSMAST"), QStringLiteral("code"),
                                       QStringLiteral("code`name"));
            setGridText(fg2, index.row(), 1,
                        value.toString().isEmpty()
                            ? QString()
                            : lookupByCode(value.toString(), QStringLiteral("CONSMAST"), nullptr, nullptr,
                                           QStringLiteral("Name")));
        });
        return true;
    };
    editor->setColumn(0, consultant);
    connect(editor, &GridCellEditor::cellEdited, this,
            [this](const QModelIndex& index) { gridStored(index.row(), index.column()); });
    fg2->installEventFilter(this);
    Text1->installEventFilter(this);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { closeFormWindow(this); });
    installFormKeys(this);
    closeOnEscape(this);
}

// Rereads the room types and rebuilds the columns from them, leaving one empty row. Whatever was
// in the grid is lost, so callers fill it afterwards.
void frmicd::mshflexgridload()
{
    using namespace medical_record_form;
    roomTypes_ = medicalRecordRoomTypes();
    fg2->clearContents();
    fg2->setRowCount(1);
    fg2->setColumnCount(kFixedColumns + roomTypes_.size());
    QStringList captions{QStringLiteral("Consultant Code"), QStringLiteral("Consultant Name"),
                         QStringLiteral("No. Of Patient")};
    for (const RecordRoomType& type : roomTypes_)
        captions.append(type.name);
    fg2->setHorizontalHeaderLabels(captions);
    fg2->setColumnWidth(0, px(1500));
    fg2->setColumnWidth(1, px(2500));
    fg2->setColumnWidth(2, px(1000));
    auto* editor = GridCellEditor::of(fg2);
    // The editors are set again on every call because the number of room types, and with it the
    // number of columns, may have changed. Column 2 takes a number too but keeps its own width.
    for (int c = 2; c < fg2->columnCount(); ++c) {
        if (c >= kFixedColumns)
            fg2->setColumnWidth(c, px(1200));
        GridColumnEditor number;
        number.kind = CellEditorKind::FreeText;
        number.create = [](QWidget* parent) -> QWidget* { return new ZevNum(parent); };
        editor->setColumn(c, number);
    }
}

// Brings the form back to browsing on the first record. It also runs after a save and after the
// delete question, so the record just saved is not necessarily the one shown.
void frmicd::Form_Load()
{
    mshflexgridload();
    Combo1->clear();
    Combo1->addItems(medicalRecordResults());
    Combo1->setCurrentIndex(0);
    Command1->hide();
    Command9->hide();
    enable_buttoNS();
    setEntryInputs(false, false);
    fg2->setEnabled(true);
    Text1->clear();
    shown_ = MedicalRecord();
    const QString first = firstMedicalRecord();
    // With no records the message appears and mrdentry goes on with an empty number, which leaves
    // an empty grid.
    if (first.isEmpty())
        msgBox(QStringLiteral("This is the Last Record"));
    Text1->setText(first);
    mrdentry();
    // The grid is hidden when syicdfgrid is yes, and that is also the default when the setting is
    // absent.
    showGrid(!isYes(getTuning(QStringLiteral("syicdfgrid"), QStringLiteral("Y"))));
}

// Shows or hides the grid and closes the space it leaves. With a height of 200, hiding moves the
// ICD boxes from y 320 to 120 and Save and Cancel from 420 to 320; showing reverses it.
void frmicd::showGrid(bool shown)
{
    fg2->setVisible(shown);
    // The moves are relative, so a second call with the same state must stop here; otherwise each
    // Form_Load would shift the boxes further.
    if (shown == gridShown_)
        return;
    gridShown_ = shown;
    const int up = shown ? -fg2->height() : fg2->height();
    QList<QWidget*> block{icdLabel_, resultLabel_, Combo1};
    for (int slot = 0; slot < 3; ++slot)
        block << codeBoxes[slot] << nameBoxes[slot];
    for (QWidget* w : block)
        w->move(w->x(), w->y() - up);
    for (QWidget* w : std::initializer_list<QWidget*>{Command1, Command9})
        w->move(w->x(), w->y() - up / 2);
}

// enabled opens the entry fields, number the registration number: Add opens both, Edit just the
// fields, browsing neither. The leave checks skip disabled boxes, so this also decides which
// checks can run.
void frmicd::setEntryInputs(bool enabled, bool number)
{
    Text1->setEnabled(number);
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, codeBoxes[0], codeBoxes[1], codeBoxes[2], Combo1, kvDate3})
        w->setEnabled(enabled);
    // ICD names stay closed until icdCode_Validate meets an unknown code and opens the one beside
    // it. Admission and discharge dates are for display.
    for (QLineEdit* name : nameBoxes)
        name->setEnabled(false);
    kvdate1->setEnabled(false);
    kvDate2->setEnabled(false);
}

// Covers the browsing buttons and Exit. Save and Cancel are shown and hidden by the callers, which
// must do both for the mode to be consistent.
void frmicd::enable_buttoNS()
{
    for (QPushButton* b : {Command2, Command3, Command4, Command5, Command6, Command7, Command8})
        b->show();
}

void frmicd::disable_buttons()
{
    for (QPushButton* b : {Command2, Command3, Command4, Command5, Command6, Command7, Command8})
        b->hide();
}

bool frmicd::inEntryMode() const
{
    // isHidden reports an explicit hide, so the answer is right even while the window itself is
    // not on screen, where isVisible would be false.
    return !Command1->isHidden();
}

// Rebuilds the grid before filling it, then keeps one row more than the record has: two
// consultants give three rows, the last free for a new entry. The names are looked up from the
// codes.
void frmicd::showLines(const MedicalRecord& record)
{
    using namespace medical_record_form;
    mshflexgridload();
    fg2->setRowCount(record.lines.size() + 1);
    for (int r = 0; r < record.lines.size(); ++r) {
        const ConsultantRow& row = record.lines[r];
        setGridText(fg2, r, 0, row.ccode);
        setGridText(fg2, r, 1, lookupByCode(row.ccode, QStringLiteral("CONSMAST"), nullptr, nullptr,
                                            QStringLiteral("Name")));
        setGridText(fg2, r, 2, row.nop);
        for (int d = 0; d < row.days.size(); ++d)
            setGridText(fg2, r, kFixedColumns + d, row.days[d]);
    }
}

void frmicd::showRecord(const MedicalRecord& record)
{
    // Kept before the boxes are filled, since formRecord later needs the loaded times, kept lines
    // and any field that has no box.
    shown_ = record;
    Text2->setText(record.nod);
    for (int slot = 0; slot < 3; ++slot) {
        const QString code = slot == 0 ? record.icd1 : slot == 1 ? record.icd2 : record.icd3;
        codeBoxes[slot]->setText(code);
        // The names of the codes shown, never those of another record.
        nameBoxes[slot]->setText(code.trimmed().isEmpty() ? QString() : icdName(code));
    }
    Combo1->setCurrentText(record.result);
    medical_record_form::showDate(kvdate1, record.doa);
    medical_record_form::showDate(kvDate2, record.dod);
    medical_record_form::showDate(kvDate3, record.dor);
    showLines(record);
}

// Loads whatever number stands in Text1. The patient labels are emptied first, so that an empty
// number or a failed load does not leave another patient's particulars on view.
void frmicd::mrdentry()
{
    for (QLabel* l : {lblpatname, lblAge, lblsex, lbladd})
        l->clear();
    const QString patno = Text1->text().trimmed();
    if (patno.isEmpty()) {
        showLines(MedicalRecord());
        return;
    }
    showRecord(loadMedicalRecord(patno, roomTypes_));
    const MedicalPatient p = medicalRecordPatient(patno);
    lblpatname->setText(p.name);
    lbladd->setText(p.address);
    lblAge->setText(p.age);
    lblsex->setText(p.sex);
}

// Runs when the number box is left during Add. The number must be a discharged in-patient
// registration; one that already has a record brings up that record, and any other starts a new
// one.
void frmicd::Text1_Validate()
{
    // Choosing from the list can take the focus from Text1 and bring this method in again;
    // validating_ stops that. A disabled box means browsing or Edit, where the number is not open
    // to change.
    if (validating_ || !Text1->isEnabled())
        return;
    validating_ = true;
    runHandler(this, QStringLiteral("frmicd Text1_Validate"), [this] {
        Text1->setText(validateMasterCode(
            this, Text1->text(), QStringLiteral("patno"), QStringLiteral("bills"),
            QStringLiteral("select BILLS.patno, pcode, name, age, sex, phone1, addr1, cons, admission, discharge, "
                           "disdate from BILLS left join PATIENT on BILLS.pcode = PATIENT.code where typ = 'I' and "
                           "discharge = 'Y'"),
            QStringLiteral("patno"), QStringLiteral("patno`pcode`name")));
        const QString patno = Text1->text().trimmed();
        if (patno.isEmpty())
            return;
        if (hasMedicalRecord(patno)) {
            mrdentry();
            return;
        }
        const MedicalRecord fresh = newMedicalRecord(patno);
        showRecord(fresh);
        const MedicalPatient p = medicalRecordPatient(patno);
        lblpatname->setText(p.name);
        lbladd->setText(p.address);
        lblAge->setText(p.age);
        lblsex->setText(p.sex);
        // A new record's result is the registration's discharge status.
        Combo1->setEnabled(false);
    });
    // Reached after a failed handler as well, which the Save and Delete handlers also count on; if
    // the flag stayed set, the number would no longer be checked.
    validating_ = false;
}

// A known code gets its name shown and an empty one clears the name. An unknown code opens the
// name box, so that typing a name and leaving it adds the code through icdName_Validate.
void frmicd::icdCode_Validate(int slot)
{
    if (!codeBoxes[slot]->isEnabled())
        return;
    runHandler(this, QStringLiteral("frmicd TEXT3_Validate"), [this, slot] {
        const QString code = codeBoxes[slot]->text().trimmed();
        if (!code.isEmpty() && icdExists(code)) {
            codeBoxes[slot]->setText(validateMasterCode(this, code, QStringLiteral("code"), QStringLiteral("icdmast"),
                                                        QStringLiteral("select * from icdmast"),
                                                        QStringLiteral("code"), QStringLiteral("code`name")));
            nameBoxes[slot]->setText(icdName(codeBoxes[slot]->text()));
            return;
        }
        if (code.isEmpty()) {
            nameBoxes[slot]->clear();
            return;
        }
        msgBox(QString::fromLatin1(kIcdMissing));
        nameBoxes[slot]->setEnabled(true);
    });
}

// Adds the unknown code with the name typed. An empty refusal text means it may be added; after a
// refusal the box stays open, and the next leave tries again.
void frmicd::icdName_Validate(int slot)
{
    if (!nameBoxes[slot]->isEnabled())
        return;
    runHandler(this, QStringLiteral("frmicd Text6_Validate"), [this, slot] {
        const QString refusal = icdAddRefusal(codeBoxes[slot]->text(), nameBoxes[slot]->text());
        if (!refusal.isEmpty()) {
            msgBox(refusal);
            return;
        }
        addIcdCode(codeBoxes[slot]->text(), nameBoxes[slot]->text());
        msgBox(QString::fromLatin1(kIcdAdded));
        // Closing the box ends the adding: later leaves return at once and do not add the code a
        // second time.
        nameBoxes[slot]->setEnabled(false);
    });
}

MedicalRecord frmicd::formRecord() const
{
    using namespace medical_record_form;
    // Starts from the loaded record so that values without a box on the form are carried through a
    // save.
    MedicalRecord record = shown_;
    record.patno = Text1->text().trimmed();
    record.nod = Text2->text();
    record.icd1 = codeBoxes[0]->text();
    record.icd2 = codeBoxes[1]->text();
    record.icd3 = codeBoxes[2]->text();
    record.result = Combo1->currentText();
    // The boxes give a date without a time, so a changed date is taken at the start of its day.
    record.doa = kvdate1->date().startOfDay();
    record.dod = kvDate2->date().startOfDay();
    record.dor = kvDate3->date().startOfDay();
    // The time of day of the stored admission and discharge stays as it was.
    if (shown_.doa.isValid() && shown_.doa.date() == kvdate1->date())
        record.doa = shown_.doa;
    if (shown_.dod.isValid() && shown_.dod.date() == kvDate2->date())
        record.dod = shown_.dod;
    // The rows are rebuilt from the grid, blank ones included, so the spare last row goes along
    // too. days gets one entry per room-type column, in the order of roomTypes_.
    record.lines.clear();
    for (int r = 0; r < fg2->rowCount(); ++r) {
        ConsultantRow row;
        row.ccode = gridText(fg2, r, 0);
        row.nop = gridText(fg2, r, 2);
        for (int c = kFixedColumns; c < fg2->columnCount(); ++c)
            row.days.append(gridText(fg2, r, c));
        // keptLines is not in the grid and is found again by consultant code. A row whose code was
        // changed to one not loaded starts without any, and blank codes are not matched.
        for (const ConsultantRow& loaded : shown_.lines)
            if (loaded.ccode.trimmed() == row.ccode.trimmed() && !row.ccode.trimmed().isEmpty())
                row.keptLines = loaded.keptLines;
        record.lines.append(row);
    }
    return record;
}

// Checks, saves and returns to browsing; the result tells whether the save went through. On a
// refusal or a failure the form stays in entry with the user's input untouched.
bool frmicd::Command1_Click()
{
    const MedicalRecord record = formRecord();
    const QString refusal = medicalRecordRefusal(record);
    if (!refusal.isEmpty()) {
        msgBox(refusal);
        Text1->setFocus();
        return false;
    }
    // Stores a cell still open in its editor. The form is read again for the save below, because
    // the record taken above does not contain that cell.
    if (auto* editor = GridCellEditor::of(fg2))
        editor->commit();
    bool saved = false;
    runHandler(this, QStringLiteral("frmicd Command1_Click"), [this, &saved] {
        saveMedicalRecord(formRecord(), roomTypes_);
        // Reached when the save has returned normally; a failure inside the handler leaves saved
        // false, so neither "DONE" nor the reload follows.
        saved = true;
    });
    if (saved) {
        msgBox(QStringLiteral("DONE"));
        runHandler(this, QStringLiteral("frmicd Form_Load"), [this] { Form_Load(); });
    }
    return saved;
}

// Starts an empty entry. The number box has to be enabled before it can take the focus at the end,
// and leaving it then runs Text1_Validate.
void frmicd::Command3_Click()
{
    disable_buttons();
    setEntryInputs(true, true);
    Command1->show();
    Command9->show();
    for (QLineEdit* box : {Text1, Text2, codeBoxes[0], codeBoxes[1], codeBoxes[2]})
        box->clear();
    kvDate3->setDate(QDate::currentDate());
    // Without this, formRecord would carry fields, times and kept lines of the record shown before
    // into the new one.
    shown_ = MedicalRecord();
    fg2->setEnabled(true);
    fg2->clearContents();
    fg2->setRowCount(1);
    Text1->setFocus();
}

void frmicd::Command4_Click()
{
    // The record shown is the one edited.
    if (Text1->text().trimmed().isEmpty())
        return;
    // The number stays locked, so the save goes to the record on view. mrdentry reads it afresh,
    // and editing begins from the stored values.
    disable_buttons();
    setEntryInputs(true, false);
    Command1->show();
    Command9->show();
    fg2->setEnabled(true);
    runHandler(this, QStringLiteral("frmicd Command4_Click"), [this] { mrdentry(); });
}

// Goes to the neighbour before the number in Text1. At the first record the number is left as it
// is and the same record is loaded again after the message.
void frmicd::Command5_Click()
{
    runHandler(this, QStringLiteral("frmicd Command5_Click"), [this] {
        const QString previous = neighbourMedicalRecord(Text1->text(), false);
        if (previous.isEmpty())
            msgBox(QStringLiteral("This is the First Record"));
        else
            Text1->setText(previous);
        mrdentry();
    });
}

// The same step forwards; the flag passed to neighbourMedicalRecord is what sets the direction.
void frmicd::Command6_Click()
{
    runHandler(this, QStringLiteral("frmicd Command6_Click"), [this] {
        const QString next = neighbourMedicalRecord(Text1->text(), true);
        if (next.isEmpty())
            msgBox(QStringLiteral("This is the Last Record"));
        else
            Text1->setText(next);
        mrdentry();
    });
}

void frmicd::Command7_Click()
{
    const bool yes = askYesNo(QStringLiteral("Do you really want to delete this record"), {}, 2);
    // Starts true so that answering No also ends in Form_Load, which shows the first record. It
    // turns false for the deletion itself, and a failed one leaves the record on view without the
    // message or the reload.
    bool done = true;
    if (yes) {
        done = false;
        runHandler(this, QStringLiteral("frmicd Command7_Click"), [this, &done] {
            deleteMedicalRecord(Text1->text());
            done = true;
        });
        if (done)
            msgBox(QStringLiteral("Record Deleted"));
    }
    if (done)
        runHandler(this, QStringLiteral("frmicd Form_Load"), [this] { Form_Load(); });
}

// Passes a number that matches nothing, which makes the list open, then loads the record picked
// there.
void frmicd::Command8_Click()
{
    runHandler(this, QStringLiteral("frmicd Command8_Click"), [this] {
        Text1->setText(validateMasterCode(this, QString::fromLatin1(medical_record_form::kListOpensAlways),
                                          QStringLiteral("patno"), QStringLiteral("mrdm"),
                                          QStringLiteral("select * from mrdm"), QStringLiteral("patno"),
                                          QStringLiteral("patno`icd1")));
        mrdentry();
    });
}

// Ends the entry without writing or reloading anything. The grid is closed here and opened again
// by Add, Edit or Form_Load.
void frmicd::Command9_Click()
{
    Command1->hide();
    Command9->hide();
    setEntryInputs(false, false);
    fg2->setEnabled(false);
    enable_buttoNS();
}

// Keeps a free row at the bottom: an edit in row 0 of a one-row grid makes it two rows, while an
// edit in row 0 of three changes nothing. The focus goes back to the grid so that keyboard entry
// can continue.
void frmicd::gridStored(int row, int column)
{
    Q_UNUSED(column);
    if (row >= fg2->rowCount() - 1)
        fg2->setRowCount(row + 2);
    fg2->setFocus();
}

bool frmicd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Command9 is Cancel and Command2 is Exit. The leave has to pass for both buttons before a
        // check runs, since a check could put up a message or a list while the user is abandoning
        // the entry.
        if (isCheckedLeave(focus, Command9) && isCheckedLeave(focus, Command2)) {
            if (watched == Text1)
                Text1_Validate();
            for (int slot = 0; slot < 3; ++slot) {
                if (watched == codeBoxes[slot])
                    icdCode_Validate(slot);
                if (watched == nameBoxes[slot])
                    icdName_Validate(slot);
            }
        }
    }
    // F6 empties the current row after a question and does not remove it, so the row count stays
    // the same. The focus is returned because the question took it, and the key goes no further
    // whatever the answer.
    if (watched == fg2 && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        const bool yes = askYesNo(QStringLiteral("Want to Delete the Row"), {}, 2);
        fg2->setFocus();
        if (yes && fg2->currentRow() >= 0)
            for (int c = 0; c < fg2->columnCount(); ++c)
                medical_record_form::setGridText(fg2, fg2->currentRow(), c, QString());
        return true;
    }
    // Focus events are passed on after the checks, so the boxes still do their own handling of
    // losing the focus.
    return QWidget::eventFilter(watched, event);
}

void registerMedicalRecordForms()
{
    // The opener's arguments are not used. Form_Load is handed over separately from the creation,
    // as the constructor leaves the form without data.
    registerForm(QStringLiteral("frmicd"), {[](const QVariantMap&) -> QWidget* {
                                                auto* form = new frmicd;
                                                return form;
                                            },
                                            {},
                                            loadOf(&frmicd::Form_Load)});
}

}  // namespace vitalora
