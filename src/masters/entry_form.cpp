/*
 * Builds an entry window at run time from field definitions and moves records between rs1 and the
 * generated controls. The opener fills the public members and then calls setTag(), whose first
 * call runs load(). Each field control carries its definition's key in its "tag" property, which
 * leads key and focus events back to that definition. The window is either browsing (fraButtons
 * shown) or editing (fraConfirm shown). The flags showing_, indisblget and closing_ keep the
 * form's own changes from being taken for the user's.
 */
#include "masters/entry_form.h"

#include "core/handler_guard.h"
#include "core/info_pages.h"
#include "data/app_state.h"
#include "data/connection.h"
#include "data/conversions.h"
#include "data/formatting.h"
#include "data/main_procedures.h"
#include "data/queries.h"
#include "masters/billable_masters.h"
#include "masters/code_masters.h"
#include "masters/comm_func.h"
#include "masters/entry_dialogs.h"
#include "masters/global_func.h"
#include "masters/item_list_masters.h"
#include "masters/master_hooks.h"
#include "masters/multi_update_form.h"
#include "masters/named_checks.h"
#include "masters/opened_forms.h"
#include "masters/payment_master.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/grid_cell_editor.h"
#include "ui/key_helpers.h"
#include "ui/recordset_grid.h"
#include "ui/search_list_form.h"
#include "ui/zev_num.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

namespace vitalora {

namespace {

const QColor kFocusColour(196, 200, 227);

int entryPx(double twips)
{
    // The fraction of a pixel is cut off, and the four numbers of a rectangle are converted
    // separately, so neighbouring edges can differ by a pixel.
    return int(twips / kTwipsPerPixel);
}

QRect pxRect(int left, int top, int width, int height)
{
    return QRect(entryPx(left), entryPx(top), entryPx(width), entryPx(height));
}

QRect pxRect(const TwipRect& r)
{
    return pxRect(r.left, r.top, r.width, r.height);
}

// Stored colours are 0x00BBGGRR.
QColor colourOf(qint64 value)
{
    // Red sits in the lowest byte: 0x000000FF gives pure red and 0x00FF0000 pure blue.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

qint64 valueOf(const QColor& colour)
{
    // The reverse of colourOf(); transparency is dropped. Red 255, green 128, blue 0 gives 255 +
    // 128 * 256 = 33023.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

void setSwatch(QLabel* swatch, qint64 value)
{
    // The number is kept in a property because the style sheet only paints it. fieldValue() and
    // chooseColour() read the property, so a colour set without this function would be shown but
    // not saved.
    swatch->setProperty("colourValue", value);
    swatch->setStyleSheet(QStringLiteral("background-color: %1").arg(colourOf(value).name()));
}

void setRichText(QTextEdit* box, const QString& rtf)
{
    // The box shows plain text only, while the full RTF stays in the "rtf" property. fieldValue()
    // reads the property, so text written straight into the box would not be picked up.
    box->setProperty("rtf", rtf);
    box->setPlainText(rtf.trimmed().startsWith(QStringLiteral("{\\rtf")) ? plainTextOfRtf(rtf) : rtf);
}

QFrame* band(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* frame = named(new QFrame(parent), name);
    frame->setGeometry(geometry);
    // Without this the frame would not paint the palette's window colour set below.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    frame->setPalette(p);
    return frame;
}

// A picture path is shown only when it names a file inside the program folder.
bool isProgramFolderFile(const QString& path)
{
    const QFileInfo file(path);
    // Runs before the canonical paths are taken, since canonicalFilePath() is empty for a file
    // that does not exist. It also turns down folders.
    if (!file.exists() || !file.isFile())
        return false;
    const QString folder = QDir(programFolder()).canonicalPath();
    // Canonical paths have ".." and symbolic links resolved, so the comparison is between real
    // locations. The added slash keeps a sibling folder from matching: "/app2/x.png" does not
    // start with "/app/".
    return !folder.isEmpty() && file.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
}

}  // namespace

dbformgrid::dbformgrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dbformgrid"));
    // By default the object outlives its window. An opener that wants it deleted on closing sets
    // the attribute itself, as openLetterMaster() does.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Entry"));
    resize(entryPx(11880), entryPx(8490));
    QFont f(QStringLiteral("Arial"));
    setFont(f);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kFocusColour);
    setPalette(p);

    Shape1 = band(this, "Shape1", pxRect(-120, 0, 12375, 855));
    Shape2 = band(this, "Shape2", pxRect(0, 7560, 11895, 975));
    lblstatusbar = named(new QLabel(QStringLiteral("STATUS BAR :"), Shape2), "lblstatusbar");
    lblstatusbar->move(entryPx(120), entryPx(120));
    STATUSLBL = named(new QLabel(Shape2), "STATUSLBL");
    STATUSLBL->setGeometry(entryPx(1680), entryPx(120), entryPx(7335), entryPx(255));

    fraButtons = named(new QFrame(this), "fraButtons");
    fraButtons->setGeometry(pxRect(0, 120, 9135, 615));
    // slot holds the address of the member pointer, so one loop can create the buttons and also
    // assign New, Edit and the rest.
    struct ButtonDef {
        QPushButton** slot;
        const char* caption;
        const char* name;
        const char* tip;
    };
    const ButtonDef buttons[] = {
        {&New, "&Add", "New", "Add a new record"},        {&Edit, "&Edit", "Edit", "Edit the existing record"},
        {&Back, "&Back", "Back", "Get the previous record"}, {&Next, "&Next", "Next", "Get the Next Record"},
        {&List, "&List", "List", "List all the records"},  {&Delete, "&Delete", "Delete", "Delete the current record"},
        {&Exit, "E&xit", "Exit", "Closes this screen"},    {&cmdPrint, "&Print", "cmdPrint", "Closes this screen"},
        {&cmdmulti, "&Grid View", "cmdmulti", "Closes this screen"},
    };
    int left = 0;
    for (const ButtonDef& b : buttons) {
        *b.slot = button(QString::fromLatin1(b.caption), b.name, fraButtons);
        (*b.slot)->setGeometry(pxRect(left, 0, 975, 615));
        (*b.slot)->setToolTip(QString::fromLatin1(b.tip));
        // Positions are fixed whether or not a button is shown: the ninth, cmdmulti, starts at 8 *
        // 975 = 7800, and hiding an earlier one leaves a gap.
        left += 975;
    }
    cmdmulti->hide();

    fraConfirm = named(new QFrame(this), "fraConfirm");
    fraConfirm->setGeometry(pxRect(960, 120, 6615, 615));
    OK = button(QStringLiteral("&OK"), "OK", fraConfirm);
    OK->setGeometry(pxRect(0, 0, 1575, 570));
    OK->setToolTip(QStringLiteral("Save the changes"));
    Cancel = button(QStringLiteral("&Cancel"), "Cancel", fraConfirm);
    Cancel->setGeometry(pxRect(1700, 0, 1575, 570));
    Cancel->setToolTip(QStringLiteral("Cancel changes"));

    frmtopHelp = named(new QFrame(this), "frmtopHelp");
    frmtopHelp->setGeometry(pxRect(9600, 120, 2295, 615));
    Labelhlp = named(new QLabel(QStringLiteral("F1:Help"), frmtopHelp), "Labelhlp");
    Labelhlp->move(0, 0);
    labelesc = named(new QLabel(QStringLiteral("Esc:Exit"), frmtopHelp), "labelesc");
    labelesc->move(entryPx(1100), 0);
    lblrccount = named(new QLabel(frmtopHelp), "lblrccount");
    lblrccount->setGeometry(0, entryPx(300), entryPx(2295), entryPx(255));

    fraList = named(new QFrame(this), "fraList");
    fraList->setGeometry(pxRect(9360, 840, 2900, 7300));
    fraList->setFrameShape(QFrame::Box);
    auto* listCaption = new QLabel(QStringLiteral("List "), fraList);
    listCaption->move(entryPx(75), 0);
    DataGrid1 = named(new QTableView(fraList), "DataGrid1");
    DataGrid1->setGeometry(pxRect(75, 200, 2745, 7030));
    // Bound to rs1 later by applyRecordListRule(). It has to be unbound whenever rs1 is reopened,
    // closed or destroyed, because the list reads its rows from there.
    listGrid_ = new RecordsetGrid(DataGrid1);

    MSHFlexGrid1 = named(new QTableWidget(this), "MSHFlexGrid1");
    MSHFlexGrid1->hide();
    Image1 = named(new QLabel(this), "Image1");
    Image1->hide();

    connect(New, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(Edit, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(Back, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(Next, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(List, &QPushButton::clicked, this, [this] { listClicked(); });
    connect(Delete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(Exit, &QPushButton::clicked, this, [this] { exitClicked(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { printClicked(); });
    connect(cmdmulti, &QPushButton::clicked, this, [this] { gridViewClicked(); });
    connect(OK, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { runHandler(this, QStringLiteral("Cancel"), [&] { cancel_Click(); }); });
    // Moving in the record list shows the record it moves to.
    connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // ready_ holds this back during load(), showing_ while showRecord() or a binding moves the
        // row itself, and the fraButtons test while a record is being edited. isHidden() is used
        // because isVisible() is also false while the window itself is not on screen.
        if (ready_ && !showing_ && !fraButtons->isHidden() && rs1.isOpen() && !rs1.eof() && !rs1.bof())
            runHandler(this, QStringLiteral("DataGrid1"), [&] { showRecord({}); });
    });
    installFormKeys(this);
    // The filter sits on the application, so it sees the events of other windows too;
    // eventFilter() first drops those from outside this form.
    qApp->installEventFilter(this);
}

dbformgrid::~dbformgrid()
{
    // Taken off before the members go, so that no event reaches a half-destroyed form. The list is
    // then released while rs1 still exists.
    qApp->removeEventFilter(this);
    listGrid_->bind(nullptr);
}

void dbformgrid::setTag(const QString& tag)
{
    // Stored before load(), so code reached from there can already read the tag.
    tag_ = tag;
    setProperty("tag", tag);
    if (!loaded_) {
        // Set before the call, so setTag() inside load() cannot start it a second time. Later
        // calls only change the tag, even if the first load failed.
        loaded_ = true;
        load();
    }
}

QString dbformgrid::tag() const
{
    return tag_;
}

// ---- construction ------------------------------------------------------------------------------

void dbformgrid::load()
{
    contcol.clear();
    checkboxcoun = 1;
    colorboxcoun = 1;
    setWindowTitle(formCAPTION);
    setWindowState(windowState() | Qt::WindowMaximized);

    if (showPrintButton)
        cmdPrint->show();
    cmdmulti->setVisible(showmultientryscreen);
    if (hideadd)
        New->hide();
    if (hideEDit)
        Edit->hide();
    if (!dbConnection().isOpen())
        msgBox(QStringLiteral("Sorry. Connection not responding"));

    const EntryQuery query = entryQuery(rsFields, tabname, WhereClause, deforder);
    // OPENRECORDSETFORM() opens rs1 from this fragment, so it must be set first. The loop below in
    // turn needs rs1 open to read the column types and sizes.
    openFragment_ = query.openQuery;
    currentOrder = query.currentOrder;
    OPENRECORDSETFORM();
    squery = query.squery;

    for (qsizetype i = 0; i < fldcoll.count(); ++i) {
        // Position and key are the same number, "0", "1" and so on. showRecord(), clearFields()
        // and the "tag" property depend on the keys running without a gap.
        const QString key = QString::number(i);
        const FldProps& field = fldcoll.item(key);
        const int column = rs1.fieldIndex(field.fldname);
        // A definition that names a column the query does not return stops the load here, before a
        // control without data could be built.
        if (column < 0)
            throw Error(3265, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                        field.fldname);
        contcol.add(controlDefinition(field, rs1.field(column).type, rs1.field(column).definedSize), key);
    }
    currform = this;
    addnew = false;

    // The layout needs the complete contcol. Its fields come back in the same order, so index i
    // below stands for both the placement and the definition.
    const EntryLayout layout = layoutFields(contcol, int(LEFTLABELWIDTH));
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
        buildField(QString::number(i), layout.fields.at(i));
    fraList->setVisible(!hidesidegrid);
    fitFieldsBesideTheList(layout);

    if (hasGrid) {
        const int top = layout.runningTop + 400;
        // With gridht set, the grid takes what is left of the form's height less a margin of 400:
        // 8490 with top at 5000 leaves 3090. The next line raises a result under 600 to 600.
        const int height = gridht ? int(this->height() * kTwipsPerPixel) - top - 400 : 2000;
        MSHFlexGrid1->setGeometry(pxRect(100, top, 9000, qMax(height, 600)));
        MSHFlexGrid1->show();
        rsGrid = Recordset();
        buildSideGrid();
        // The grid below the fields (the consultant's room-type rates) lies wholly above the status
        // bar: the form grows to hold it.
        const int below = MSHFlexGrid1->geometry().bottom() + entryPx(150) + Shape2->height();
        // The new height is at least a pixel over 8670 twips, because resizeme() does nothing up
        // to that height and would leave the status bar where it was.
        if (below > this->height())
            resize(width(), std::max(below, entryPx(8670) + 1));
    }
    fraConfirm->hide();
    if (rs1.isOpen() && rs1.recordCount() > 0)
        rs1.moveFirst();
    // From here on a move in the list shows its record. The moves made while building were
    // ignored, so the first record is shown explicitly.
    ready_ = true;
    showRecord({});
    // The field controls were created after fraList and therefore lie above it; raising it puts
    // the list back on top where they overlap.
    fraList->raise();
    if (newentry)
        addClicked();
}

void dbformgrid::buildField(const QString& key, const FieldPlacement& placement)
{
    // A reference into contcol, so the control, its index and the description label assigned at
    // the end stay with the stored definition.
    txprops& field = contcol.item(key);
    auto* label = new QLabel(field.CAPTION, this);
    label->setObjectName(QStringLiteral("Label0_%1").arg(placement.labelIndex));
    label->setFont(QFont(QStringLiteral("Tahoma")));
    label->setToolTip(field.CAPTION);
    label->setGeometry(pxRect(placement.label));
    label->setWordWrap(placement.labelWraps);
    controls_.insert(label->objectName(), label);

    QWidget* control = nullptr;
    switch (placement.kind) {
    case FieldKind::CheckBox: {
        auto* box = new QCheckBox(this);
        control = box;
        // One past the index just used, so the counter ends at the next free check box index;
        // colorboxcoun below works the same way.
        checkboxcoun = qint16(placement.index + 1);
        break;
    }
    case FieldKind::ColorBox: {
        auto* swatch = new QLabel(this);
        swatch->setAutoFillBackground(true);
        setSwatch(swatch, 0);
        control = swatch;
        colorboxcoun = qint16(placement.index + 1);
        break;
    }
    case FieldKind::Number: {
        auto* box = new ZevNum(this);
        box->setMaxLength(12);
        box->setAllowNegative(true);
        if (isDecimalType(field.datatype))
            box->setDecimals(6);
        box->setText(QString());
        control = box;
        break;
    }
    case FieldKind::Date: {
        auto* box = new QDateEdit(this);
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // Day zero of OLE Automation dates; the box accepts nothing earlier.
        box->setMinimumDate(QDate(1899, 12, 30));
        control = box;
        break;
    }
    case FieldKind::Combo: {
        auto* box = new QComboBox(this);
        // The list only offers values; text that is not in it can be typed as well.
        box->setEditable(true);
        const Recordset rows = openRecordset(SqlFragment(field.comboqry));
        Recordset list = rows;
        if (list.recordCount() > 0)
            for (list.moveFirst(); !list.eof(); list.moveNext())
                box->addItem(nullToText(list.value(0)));
        // Adding the first item to an empty combo box selects it, so the text is cleared to let
        // the field start blank.
        box->setEditText(QString());
        control = box;
        break;
    }
    case FieldKind::RichText: {
        auto* box = new QTextEdit(this);
        // Typing is blocked because the box holds only the plain text. A double click opens the
        // rich text editor instead, see eventFilter().
        box->setReadOnly(true);
        control = box;
        break;
    }
    case FieldKind::Text: {
        auto* box = new QLineEdit(this);
        // A length of zero or less means no limit is known; 32767 is the line edit's own default.
        box->setMaxLength(field.lenc > 0 ? field.lenc : 32767);
        QFont font(field.FONTNAME);
        if (field.iFontSize > 8)
            font.setPointSize(field.iFontSize);
        box->setFont(font);
        // Either sign is enough: the definition's flag, or a column name that isPasswordColumn()
        // recognises.
        if (field.isPassword || isPasswordColumn(field.csource))
            box->setEchoMode(QLineEdit::Password);
        control = box;
        break;
    }
    }
    control->setObjectName(controlArrayName(placement.kind) + QStringLiteral("_%1").arg(placement.index));
    control->setGeometry(pxRect(placement.control));
    control->setToolTip(field.tip);
    // fieldOf() reads this key to get from a control to its definition; without it the field gets
    // no checks, hooks or F3 lookup.
    control->setProperty("tag", key);
    if (field.helpid != 0 && placement.kind != FieldKind::ColorBox)
        control->setProperty("helpContextId", int(field.helpid));
    // Fields stay locked while browsing; enableFieldControls() opens them.
    control->setEnabled(false);
    controls_.insert(control->objectName(), control);
    // Holds input controls only. Captions and descriptions stay out, so they are never disabled
    // and their events do not go to fieldEvent().
    fieldControls_.append(control);
    field.sno = qint16(placement.index);
    field.cont = control;
    field.objType = control;

    if (placement.hasDescription) {
        auto* description = new QLabel(this);
        // The description takes the label index after the caption's: a caption Label0_5 is
        // followed by Label0_6.
        description->setObjectName(QStringLiteral("Label0_%1").arg(placement.labelIndex + 1));
        description->setGeometry(pxRect(placement.description));
        controls_.insert(description->objectName(), description);
        field.descrpcont = description;
    }
}

void dbformgrid::OPENRECORDSETFORM()
{
    if (!dbConnection().isOpen()) {
        msgBox(QStringLiteral("Connection not established properly."));
        return;
    }
    // The list is released first, since it must not read rs1 while the recordset is being
    // replaced.
    listGrid_->bind(nullptr);
    // Only the type "U" opens updatable rows; the others are read-only.
    openRecordset(rs1, openFragment_, adOpenKeyset, RSETTYPE == u"U" ? adLockOptimistic : adLockReadOnly);
    // An empty result skips the list rule, so the list stays unbound and recordCount keeps its
    // earlier value.
    if (rs1.recordCount() > 0) {
        rs1.moveFirst();
        recordCount = rs1.recordCount();
        applyRecordListRule();
    }
}

void dbformgrid::applyRecordListRule()
{
    // Binding moves the list's current row; that shows no record.
    const QScopedValueRollback<bool> quiet(showing_, true);
    // Long tables get no side list. With MAXREC at 500, 500 records are listed and 501 hide the
    // list.
    if (MAXREC < recordCount || !rs1.isOpen()) {
        DataGrid1->hide();
        listGrid_->bind(nullptr);
        return;
    }
    listGrid_->bind(&rs1);
    // Password columns stay in the model and are only hidden, so column numbers still match the
    // fields of rs1.
    for (int c = 0; c < rs1.fieldCount(); ++c)
        DataGrid1->setColumnHidden(c, isPasswordColumn(rs1.field(c).name));
    // The narrow list shows the code and the name first, then the column the records are ordered
    // by, whatever the table's own order of columns (a prefix column may stand before the name; the
    // room types are ordered by a number that may be blank).
    QHeaderView* header = DataGrid1->horizontalHeader();
    int visual = 0;
    for (const QString& wanted : {QStringLiteral("code"), QStringLiteral("name"), deforder.trimmed()}) {
        for (int c = 0; c < rs1.fieldCount() && !wanted.isEmpty(); ++c)
            if (rs1.field(c).name.compare(wanted, Qt::CaseInsensitive) == 0) {
                // visual is the next free place from the left. With columns prefix, code, name,
                // code moves to 0 and name to 1. If deforder is "code", its place 0 is below
                // visual 2, so it is not moved again.
                if (header->visualIndex(c) >= visual)
                    header->moveSection(header->visualIndex(c), visual++);
                break;
            }
    }
    DataGrid1->show();
}

// ---- the record display ------------------------------------------------------------------------

void dbformgrid::showRecord(const QString& code)
{
    showing_ = true;
    // The guard resets the flag on an exception too; left set, it would stop the list from showing
    // records.
    const auto done = qScopeGuard([this] { showing_ = false; });
    for (QPushButton* b : {Delete, Back, Next, Edit, List})
        b->setEnabled(true);
    Image1->hide();

    Recordset byCode;
    Recordset* source = &rs1;
    // For type "S" the record is read again by its code, and a blank code means the current row of
    // rs1. For other types rs1 itself supplies the values and the code argument is not used.
    if (RSETTYPE == u"S" && rs1.isOpen() && !rs1.eof()) {
        const QString wanted = code.trimmed().isEmpty() ? nullToText(rs1.value(QStringLiteral("code"))) : code;
        byCode = openRecordset(recordByCodeQuery(squery, WhereClause, wanted), adOpenKeyset);
        // byCode is declared outside this block so that the pointer stays valid for the rest of
        // the method.
        source = &byCode;
    }
    // Without a record, the buttons that need one are switched off. New is not among them, so a
    // first record can still be added.
    if (!source->isOpen() || source->eof() || source->bof()) {
        for (QPushButton* b : {Delete, Back, Next, Edit, List})
            b->setEnabled(false);
    } else {
        for (qsizetype i = 0; i < contcol.count(); ++i) {
            txprops& field = contcol.item(QString::number(i));
            const QVariant value = source->value(field.csource);
            QWidget* control = qobject_cast<QWidget*>(field.cont.data());
            switch (fieldKind(field)) {
            case FieldKind::CheckBox:
                static_cast<QCheckBox*>(control)->setChecked(qint64(toNumber(value)) != 0);
                break;
            case FieldKind::ColorBox:
                setSwatch(static_cast<QLabel*>(control), qint64(toNumber(value)));
                break;
            case FieldKind::Number:
                static_cast<ZevNum*>(control)->setText(toNumber(value));
                break;
            case FieldKind::Date:
                // An empty database value falls back to zeroDate().
                static_cast<QDateEdit*>(control)->setDate(toDateValue(value, zeroDate()).date());
                break;
            case FieldKind::Combo:
                static_cast<QComboBox*>(control)->setEditText(nullToText(value));
                break;
            case FieldKind::RichText:
                setRichText(static_cast<QTextEdit*>(control), nullToText(value));
                break;
            case FieldKind::Text: {
                auto* box = static_cast<QLineEdit*>(control);
                box->setText(nullToText(value));
                if (!field.mtable.isEmpty()) {
                    // refreshDecrip() takes no arguments, so the code is put into currval before
                    // the call.
                    field.currval = box->text();
                    field.refreshDecrip();
                }
                if (field.csource.toUpper() == u"PICPATH") {
                    const QString path = box->text().trimmed();
                    // Image1 was hidden at the top, so a blank path or one that is turned down
                    // leaves no picture from the previous record.
                    if (!path.isEmpty() && isProgramFolderFile(path)) {
                        Image1->setPixmap(QPixmap(path));
                        Image1->show();
                    }
                }
                break;
            }
            }
        }
        if (hasGrid) {
            // The rows for this record are fetched first; refrgrid() then brings them into the
            // grid.
            loadMasterSubGrid(this);
            refrgrid();
        }
    }
    // Runs with or without a record, so showing a record also locks the fields again after an
    // edit.
    disableFieldControls();
    lblrccount->setText(QStringLiteral("Total Entries: ") + QString::number(rs1.isOpen() ? rs1.recordCount() : 0));
    // Brings the list to the row of rs1. showing_ is still set, so this move does not call
    // showRecord() again.
    if (!DataGrid1->isHidden() && listGrid_->model()->recordset())
        listGrid_->showRecordsetRow();
}

void dbformgrid::enableFieldControls()
{
    for (QWidget* control : std::as_const(fieldControls_))
        control->setEnabled(true);
    // Masked passwords and rich text are edited only through their own ways.
    if (hasGrid)
        MSHFlexGrid1->setEnabled(true);
}

void dbformgrid::disableFieldControls()
{
    // Disabling the control that has the focus makes Qt move the focus away. While the flag is set
    // validateField() accepts, so locking the form cannot raise a check message.
    indisblget = true;
    for (QWidget* control : std::as_const(fieldControls_))
        control->setEnabled(false);
    if (!MSHFlexGrid1->isHidden())
        MSHFlexGrid1->setEnabled(false);
    indisblget = false;
}

void dbformgrid::clearFields()
{
    for (qsizetype i = 0; i < contcol.count(); ++i) {
        const txprops& field = contcol.item(QString::number(i));
        QWidget* control = qobject_cast<QWidget*>(field.cont.data());
        switch (fieldKind(field)) {
        case FieldKind::CheckBox: static_cast<QCheckBox*>(control)->setChecked(false); break;
        case FieldKind::ColorBox: setSwatch(static_cast<QLabel*>(control), 0); break;
        // A new record starts with 0 in numbers and today in dates, while the other kinds start
        // blank, unticked or with colour 0.
        case FieldKind::Number: static_cast<ZevNum*>(control)->setText(QStringLiteral("0")); break;
        case FieldKind::Date: static_cast<QDateEdit*>(control)->setDate(QDate::currentDate()); break;
        case FieldKind::Combo: static_cast<QComboBox*>(control)->setEditText(QString()); break;
        case FieldKind::RichText: setRichText(static_cast<QTextEdit*>(control), QString()); break;
        case FieldKind::Text: static_cast<QLineEdit*>(control)->clear(); break;
        }
    }
    if (hasGrid)
        resetSideGrid();
}

void dbformgrid::setStatus(const QString& text)
{
    STATUSLBL->setText(text);
}

void dbformgrid::showBrowsing(bool listFrame)
{
    addnew = false;
    fraConfirm->hide();
    fraButtons->show();
    // Only the frame comes back here. The table inside was hidden and unbound by showEditing() and
    // returns through applyRecordListRule().
    if (listFrame)
        fraList->setVisible(!hidesidegrid);
}

void dbformgrid::showEditing()
{
    fraList->hide();
    DataGrid1->hide();
    // Unbinding keeps the list from following or moving rs1 while a record is being edited.
    listGrid_->bind(nullptr);
    fraButtons->hide();
    fraConfirm->show();
}

// ---- field controls ----------------------------------------------------------------------------

QLineEdit* dbformgrid::Text0(int index) const
{
    // An unknown index gives nullptr, because the lookup yields a null pointer and the cast passes
    // it on. The accessors below behave alike, so callers have to test the result.
    return qobject_cast<QLineEdit*>(controls_.value(QStringLiteral("Text0_%1").arg(index)));
}
ZevNum* dbformgrid::kvTextBox0(int index) const
{
    return qobject_cast<ZevNum*>(controls_.value(QStringLiteral("kvTextBox0_%1").arg(index)));
}
QDateEdit* dbformgrid::kvDate0(int index) const
{
    return qobject_cast<QDateEdit*>(controls_.value(QStringLiteral("kvDate0_%1").arg(index)));
}
QComboBox* dbformgrid::Combo0(int index) const
{
    return qobject_cast<QComboBox*>(controls_.value(QStringLiteral("Combo0_%1").arg(index)));
}
QCheckBox* dbformgrid::Check0(int index) const
{
    return qobject_cast<QCheckBox*>(controls_.value(QStringLiteral("Check0_%1").arg(index)));
}
QLabel* dbformgrid::lblColor0(int index) const
{
    return qobject_cast<QLabel*>(controls_.value(QStringLiteral("lblColor0_%1").arg(index)));
}
QTextEdit* dbformgrid::RichTextBox1(int index) const
{
    return qobject_cast<QTextEdit*>(controls_.value(QStringLiteral("RichTextBox1_%1").arg(index)));
}
QLabel* dbformgrid::Label0(int index) const
{
    return qobject_cast<QLabel*>(controls_.value(QStringLiteral("Label0_%1").arg(index)));
}

txprops* dbformgrid::fieldOf(const QObject* control)
{
    if (!control)
        return nullptr;
    return contcol.find(control->property("tag").toString());
}

QVariant dbformgrid::fieldValue(const txprops& field) const
{
    // The reverse of the display in showRecord(): a ticked box gives 1, and a date comes back at
    // midnight. Colours and rich text are taken from their properties, because the widget only
    // shows a rendering of them.
    QWidget* control = qobject_cast<QWidget*>(field.cont.data());
    switch (fieldKind(field)) {
    case FieldKind::CheckBox: return static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0;
    case FieldKind::ColorBox: return control->property("colourValue").toLongLong();
    case FieldKind::Number: return toNumber(static_cast<ZevNum*>(control)->text());
    case FieldKind::Date: return localDateTime(static_cast<QDateEdit*>(control)->date(), QTime(0, 0));
    case FieldKind::Combo: return static_cast<QComboBox*>(control)->currentText();
    case FieldKind::RichText: return groupRtfUnderline(control->property("rtf").toString());
    case FieldKind::Text: return static_cast<QLineEdit*>(control)->text();
    }
    return {};
}

bool dbformgrid::validateField(QWidget* control)
{
    if (indisblget)
        return true;
    const txprops* field = fieldOf(control);
    if (!field || field->cvalidate.isEmpty())
        return true;
    const FieldKind kind = fieldKind(*field);
    // Checks run for text and number fields only; a cvalidate on another kind is passed over and
    // the field accepted.
    if (kind != FieldKind::Text && kind != FieldKind::Number)
        return true;
    // The result decides whether the focus may leave the field. Text fields and numbers search
    // different sets of check libraries.
    return runValidationCheck(field->cvalidate, currform, control,
                              kind == FieldKind::Text ? CheckLibraries::TextField : CheckLibraries::Both);
}

void dbformgrid::fieldEntered(QWidget* control)
{
    const txprops* field = fieldOf(control);
    if (!field)
        return;
    const FieldKind kind = fieldKind(*field);
    if (kind == FieldKind::Text) {
        // The bold face marks the text field being edited; fieldLeft() takes it off again.
        QFont f = control->font();
        f.setBold(true);
        control->setFont(f);
        runFieldHook(field->cwhen, currform, control, CheckLibraries::Both);
    } else if (kind == FieldKind::Number || kind == FieldKind::Date) {
        runFieldHook(field->cwhen, currform, control, CheckLibraries::GlobalOnly);
    }
}

void dbformgrid::fieldLeft(QWidget* control)
{
    const txprops* field = fieldOf(control);
    if (!field)
        return;
    const FieldKind kind = fieldKind(*field);
    if (kind == FieldKind::Text) {
        QFont f = control->font();
        f.setBold(false);
        control->setFont(f);
    }
    // cvalid runs once the field is really being left. fieldEvent() does not get here when
    // validateField() refuses.
    if (kind == FieldKind::Text || kind == FieldKind::Number || kind == FieldKind::Date)
        runFieldHook(field->cvalid, currform, control, CheckLibraries::GlobalOnly);
}

void dbformgrid::lookupKey(QLineEdit* box)
{
    const txprops* field = fieldOf(box);
    if (indisblget || !field || field->cvalidate.isEmpty())
        return;
    // This text replaces what was typed, and moving the focus makes the field's check run on it. A
    // field without a check returned above, because nothing would then put a proper value in its
    // place.
    box->setText(QStringLiteral("..x"));
    focusNextChild();
}

void dbformgrid::chooseColour(QLabel* swatch)
{
    const qint64 start = swatch->property("colourValue").toLongLong();
    // A cancelled chooser returns no colour and the swatch stays as it is.
    if (const std::optional<QColor> chosen = dialogs().chooseColour(colourOf(start)))
        setSwatch(swatch, valueOf(*chosen));
}

void dbformgrid::editRichField(QTextEdit* box)
{
    runHandler(this, QStringLiteral("RichTextBox1"),
               [&] { setRichText(box, editRichText(box->property("rtf").toString(), QStringLiteral("Rich Text Box"))); });
}

// ---- events ------------------------------------------------------------------------------------

bool dbformgrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !isAncestorOf(w))
        return false;
    if (fieldControls_.contains(w))
        return fieldEvent(w, event);
    // A double click in a text edit arrives at its viewport, not at the edit itself, so the field
    // is looked up through the parent.
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto* box = qobject_cast<QTextEdit*>(w->parentWidget()); box && fieldControls_.contains(box) && box->isEnabled()) {
            editRichField(box);
            return true;
        }
    if (auto* b = qobject_cast<QPushButton*>(w); b && b != Delete && b != cmdPrint && b != cmdmulti &&
                                                (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        QPalette p = b->palette();
        // On losing the focus the button takes the application's colour again, so a colour set on
        // a single button would not survive.
        p.setColor(QPalette::Button, event->type() == QEvent::FocusIn ? kFocusColour : QApplication::palette().color(QPalette::Button));
        b->setPalette(p);
    }
    return false;
}

bool dbformgrid::fieldEvent(QWidget* w, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F3) {
            const txprops* field = fieldOf(w);
            if (field && fieldKind(*field) == FieldKind::Text)
                lookupKey(static_cast<QLineEdit*>(w));
            // F3 is consumed in the other kinds of field as well, where it does nothing.
            return true;
        }
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // These keys are about to move the focus. A refused check swallows the key, so the
            // cursor stays in the field.
            if (!validateField(w))
                return true;
            // Tells the FocusOut that follows that the check has passed, so it does not run, or
            // show its message, twice.
            validated_ = w;
        }
        return false;
    }
    case QEvent::FocusIn:
        fieldEntered(w);
        return false;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The mark counts for one focus change only; it is cleared at once so that a later mouse
        // click out of the field is checked.
        const bool wasValidated = validated_ == w;
        validated_ = nullptr;
        // There is no check while the form closes, for a field that is being disabled, or when a
        // popup or another window takes the focus, since the user has not finished with the field
        // then.
        if (!closing_ && !wasValidated && w->isEnabled() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason && !validateField(w)) {
            // The focus cannot be taken back in the middle of Qt's own focus change, so this waits
            // for the event loop. Passing w as the context drops the call if the control is
            // destroyed first.
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
            return false;
        }
        fieldLeft(w);
        return false;
    }
    case QEvent::MouseButtonPress:
        if (auto* swatch = qobject_cast<QLabel*>(w); swatch && swatch->isEnabled()) {
            chooseColour(swatch);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void dbformgrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // While browsing, Escape closes at once. During an edit, Yes tries to save and No cancels
        // the edit; both then go on to close.
        if (fraConfirm->isVisible()) {
            if (askYesNo(QStringLiteral("Do you want to save data "))) {
                okClicked();
                // A refused or failed save keeps the form and the typed values.
                if (fraConfirm->isVisible())
                    return;
            } else {
                runHandler(this, QStringLiteral("Cancel"), [&] { cancel_Click(); });
            }
        }
        close();
        return;
    case Qt::Key_F1:
        helpKey();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void dbformgrid::helpKey()
{
    // With a topic set, F1 opens the page <program folder>/<helpfilename>/<helptopic>.htm and the
    // built-in text is not used.
    if (!helptopic.trimmed().isEmpty()) {
        const QString path = QDir(programFolder()).filePath(helpfilename);
        QDesktopServices::openUrl(QUrl::fromLocalFile(path + QStringLiteral("/") + helptopic + QStringLiteral(".htm")));
        return;
    }
    const QString crlf = QStringLiteral("\r\n");
    const QStringList lines{
        QStringLiteral("This screen is used to enter the required data "),
        QString(),
        QStringLiteral("Please press New Button if you want to add a NEW Record"),
        QStringLiteral("Use Next/BAck Button to move to next or previuos record"),
        QStringLiteral("Use List to select the record from the list of previously entered records"),
        QStringLiteral("To edit existing record you select the existing record and then press EDIT (You can choose the "
                       "previous record either moving through using Next/BAck Button or using the List Button to select "
                       "the record from the list"),
        QString(),
        QString(),
        QStringLiteral("Press Enter or {TAB} key to move to next field"),
        QStringLiteral("Press Shift+{TAB} to move to previous item"),
        QString(),
        QStringLiteral("Press Esc: to come out of this screen"),
    };
    frmdbformHelp help;
    // The general instructions come first and the form's own hlp text follows them.
    help.hlpstr = lines.join(crlf) + crlf + hlp;
    runModal(&help);
}

void dbformgrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeme();
}

void dbformgrid::fitFieldsBesideTheList(const EntryLayout& layout)
{
    // The form opens as wide as its fields with the record list to their right (the list keeps to
    // the right edge, resizeme): no field runs under the list, and no list past the window's edge.
    // The window shown in the main window is kept within its area (showModeless).
    if (hidesidegrid)
        return;
    // The grid is placed at 100 with a width of 9000, so its right edge is at 9100.
    int right = hasGrid ? 9100 : 0;
    for (const FieldPlacement& p : layout.fields) {
        right = std::max({right, p.label.left + p.label.width, p.control.left + p.control.width});
        if (p.hasDescription)
            right = std::max(right, p.description.left + p.description.width);
    }
    // The list's own place (9360, 2900 wide) is past the design width of 11880 already.
    const int listWidth = int(fraList->width() * kTwipsPerPixel);
    // Fields ending at 9000 give max(9200, 9360) = 9360; with a list of 2900 and the margin of 150
    // the window needs 12410.
    const int wanted = std::max(right + 200, 9360) + listWidth + 150;
    // The height is raised past 8670 as well, because resizeme() needs both sizes over its limits
    // before it moves the list to the right edge.
    if (wanted > int(width() * kTwipsPerPixel))
        resize(entryPx(wanted), std::max(height(), entryPx(8670) + 1));
}

void dbformgrid::resizeme()
{
    const int h = height() * kTwipsPerPixel;
    const int w = width() * kTwipsPerPixel;
    // Up to this size the positions from the constructor stay as they are.
    if (h <= 8670 || w <= 12120)
        return;
    // The order matters: the height of fraList is measured from the new top of Shape2, and that of
    // DataGrid1 from the new height of fraList.
    Shape2->move(0, height() - Shape2->height());
    Shape2->resize(width(), Shape2->height());
    fraList->move(width() - fraList->width() - entryPx(50), fraList->y());
    Shape1->resize(width(), Shape1->height());
    frmtopHelp->move(width() - frmtopHelp->width() - entryPx(100), frmtopHelp->y());
    fraList->resize(fraList->width(), Shape2->y() - fraList->y());
    DataGrid1->resize(DataGrid1->width(), fraList->height() - entryPx(50) - DataGrid1->y());
}

void dbformgrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        QWidget* focused = QApplication::focusWidget();
        // Remembers the field in use when the window loses activation, so that the user returns to
        // it; a focus outside this form is not kept.
        lastControl = focused && isAncestorOf(focused) ? focused : nullptr;
        return;
    }
    Form_Activate();
    if (!lastControl)
        return;
    // The remembered control may have been locked or hidden meanwhile. The side grid is tried
    // next, then the text field with index 1.
    if (lastControl->isEnabled() && lastControl->isVisible())
        lastControl->setFocus();
    else if (hasGrid && MSHFlexGrid1->isEnabled())
        MSHFlexGrid1->setFocus();
    else if (Text0(1) && Text0(1)->isEnabled())
        Text0(1)->setFocus();
}

void dbformgrid::Form_Activate()
{
    if (!newentry)
        return;
    if (!tmpnewvar) {
        // The "Initializing" window flashes once per new-entry form.
        QWidget tmpnew(nullptr, Qt::Tool);
        tmpnew.setObjectName(QStringLiteral("tmpnew"));
        tmpnew.setWindowTitle(QStringLiteral("Initializing"));
        new QLabel(QStringLiteral("Initializing...."), &tmpnew);
        tmpnew.show();
        tmpnew.hide();
    }
    tmpnewvar = true;
}

void dbformgrid::closeEvent(QCloseEvent* event)
{
    // Set first, so that the focus leaving a field during the close does not run its check and
    // pull the focus back.
    closing_ = true;
    try {
        // The list lets go of rs1 before it is closed. loaded_ stays true, so a later setTag()
        // does not fill a closed form again.
        listGrid_->bind(nullptr);
        rs1.close();
        fldcoll.clear();
        contcol.clear();
        gridProps.clear();
    } catch (const Error& e) {
        // A failure while releasing data is only logged; the window closes all the same.
        setCurrentError(e);
        writeLog(this, 1, QStringLiteral("While Unloading DBformgrid"), false);
    }
    event->accept();
}

// ---- openers -----------------------------------------------------------------------------------

void openLetterMaster(bool addNew, QWidget* returnControl)
{
    FieldList fields;
    FldProps code;
    code.CAPTION = QStringLiteral("code");
    code.fldname = QStringLiteral("code");
    code.key = true;
    code.tip = QStringLiteral("Enter code for the letter");
    // A check is given by name and looked up when the field is left, so a misspelt name is not
    // noticed by the compiler.
    code.cvalidate = QStringLiteral("chkunique");
    addFieldDef(fields, code);
    FldProps description;
    description.CAPTION = QStringLiteral("Description");
    description.fldname = QStringLiteral("descr");
    description.tip = QStringLiteral("Enter Description");
    addFieldDef(fields, description);
    FldProps detail;
    detail.CAPTION = QStringLiteral("Detail");
    detail.fldname = QStringLiteral("detail");
    detail.tip = QStringLiteral("Enter detail");
    detail.cvalid = QStringLiteral("letterwhen");
    addFieldDef(fields, detail);
    SelectList select;
    addSelectColumn(select, QStringLiteral("*"));

    auto* form = new dbformgrid;
    // Nothing here keeps the pointer after opening, so the window deletes itself when closed.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->fldcoll = fields;
    form->rsFields = select;
    form->deforder = QStringLiteral("code");
    form->hasGrid = false;
    form->Orders = QStringLiteral("code`descr");
    form->tabname = QStringLiteral("LETmas");
    form->formCAPTION = QStringLiteral("Letter Master");
    // The members above must be complete before setTag() in this function builds the form. The
    // form is touched again afterwards only if showMadeForm() returns true.
    if (showMadeForm(form, QStringLiteral("Letter Master load"), [form, addNew, returnControl] {
            form->setTag(QStringLiteral("LETTER mast"));
            if (addNew) {
                // Set before the new entry starts, so that the control to return to is already
                // known to it.
                form->newret = returnControl;
                form->doNewEntry();
            }
        }))
        form->setFocus();
}

void registerEntryForms()
{
    // The check libraries and masters must be registered before a form that refers to them by name
    // is used.
    registerGlobalFunc();
    registerCommFunc();
    registerBillableMasters();
    registerCodeMasters();
    registerItemListMasters();
    registerPaymentMaster();
    // The first function builds the dialog from the members passed in, and the second reads the
    // result back into a map. The help dialog below returns nothing, so its second function is
    // left empty.
    registerForm(QStringLiteral("frmrichtbox"), {[](const QVariantMap& members) -> QWidget* {
                                                     auto* form = new frmrichtbox;
                                                     form->textrtf = members.value(QStringLiteral("textrtf")).toString();
                                                     return form;
                                                 },
                                                 [](QWidget* form) {
                                                     return QVariantMap{{QStringLiteral("textrtf"),
                                                                         static_cast<frmrichtbox*>(form)->textrtf}};
                                                 }});
    registerForm(QStringLiteral("frmdbformHelp"), {[](const QVariantMap& members) -> QWidget* {
                                                       auto* form = new frmdbformHelp;
                                                       form->hlpstr = members.value(QStringLiteral("hlpstr")).toString();
                                                       return form;
                                                   },
                                                   {}});
    mainProcedures().add(QStringLiteral("openLetterMaster"), [](const QVariantList& arguments) {
        // value() gives an empty variant for an argument that was not passed, so a call without
        // arguments opens the master for browsing, with no control to return to.
        openLetterMaster(arguments.value(0).toBool(), qobject_cast<QWidget*>(arguments.value(1).value<QObject*>()));
    });
}

}  // namespace vitalora
