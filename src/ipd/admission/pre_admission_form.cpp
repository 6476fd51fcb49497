/*
 * Builds the pre-admission window and carries its contents to and from a PreAdmissionRecord.
 * Tables pair a text field's object name with a column: the constructor creates widgets from them,
 * gather reads the widgets into a record to save, and scatter shows a stored one. Leaving a
 * watched field runs leave, which loads a record, fills in the patient or consultant, or switches
 * dependent fields. load must follow construction, as it adds the estimate rows. checking_ keeps
 * focus checks from nesting, and undecided_ carries a save of unknown outcome to the next save or
 * the close.
 */
#include "ipd/admission/pre_admission_form.h"

#include "billing/counters.h"
#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/recordset.h"
#include "data/settings_store.h"
#include "data/ui_ports.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vitalora {

namespace {

// Every text field of the window: its name, the column it is saved to, and whether it is
// multi-line. The patient's columns are written for a new patient only.
struct TextField {
    // Becomes the widget's object name, by which fieldText and setFieldText find it. A name that
    // matches no widget gives empty text and no error.
    const char* name;
    // Key of the text in PreAdmissionRecord::texts. Two fields with the same column would
    // overwrite each other there, as one map serves both prebills and PATIENT.
    const char* column;
    bool multiLine = false;
};

// clang-format off
const TextField kPatientFields[] = {
    {"txtpcode", "pcode"}, {"txtpname", "name"}, {"Txtyear", "age"}, {"Txtmonth", "mons"}, {"Txtday", "days"},
    {"TxtFname", "gname"}, {"Txtaddr1", "addr1"}, {"Txtaddr2", "addr2"}, {"Txtcity", "city"},
    {"Txtstate", "state"}, {"Txtpin", "pin"}, {"Txtphone1", "phone1"}, {"Txtphone2", "phone2"},
    {"txtreligion", "religion"}, {"txtnation", "nation"}, {"Txtoccup", "occ"}};
const TextField kPolicyFields[] = {
    {"Txtcompany", "company"}, {"Txtauthno", "Authno"}, {"Txtclaimno", "claimno"}, {"Txtfileno", "fileno"},
    {"Txtpolicyno", "policyno"}, {"txtamt", "amt"},
    {"Txtpcompany", "Pcompany"}, {"Txtpauthno", "PAuthno"}, {"Txtpclaimno", "Pclaimno"}, {"Txtpfileno", "Pfileno"},
    {"Txtppolicyno", "Ppolicyno"}, {"Txtpamt", "Pamt"},
    {"Txtroomcat", "Rcategory"}, {"Txtdurat", "duration"}, {"txtmlcno", "MLCno"}, {"TxtLMP", "LMP"},
    {"TxtEDD", "EDD"}};
const TextField kClinicalFields[] = {
    {"Txtpcomp", "pcompl", true}, {"Txtcdetails", "cdetails", true}, {"Txtsigns", "signs", true},
    {"Txtsymptom1", "symptom1"}, {"Txtduration1", "symdurat1"}, {"Txtsymptom2", "symptom2"}, {"Txtduration2", "symdurat2"},
    {"Txtsymptom3", "symptom3"}, {"Txtduration3", "symdurat3"}, {"Txtsymptom4", "symptom4"}, {"Txtduration4", "symdurat4"},
    {"Txtsymptom5", "symptom5"}, {"Txtduration5", "symdurat5"}, {"Txtsymptom6", "symptom6"}, {"Txtduration6", "symdurat6"},
    {"Txtcfind", "cfinds", true}};
const TextField kNotes2Fields[] = {
    {"Txtoccdet", "occdet", true}, {"Txttreatdet", "treatdet", true}, {"Txtprodiag", "diag", true},
    {"Txtproptreat", "proptreat", true}};
const TextField kHistoryFields[] = {
    {"Txtpredis", "predis", true}, {"Txtpredisduration", "pdisdur"}, {"Txtinvestrep", "investrep", true},
    {"Txtpinvest", "pinvest", true}, {"Txtlastdoc", "lastdoc"}, {"Txtmedhist", "medhist", true},
    {"Txthyper", "hypert"}, {"Txtdiabet", "diabet"}, {"Txtasthma", "asthma"}, {"Txtcad", "cardiac"},
    {"Txtchronic", "chronic"}};
// clang-format on

template <size_t N>
void forEachField(const TextField (&fields)[N], const std::function<void(const TextField&)>& step)
{
    for (const TextField& f : fields)
        step(f);
}

// A new table has to be added here, since gather and the constructor's fieldIn reach the fields
// through this function. scatter names its tables one by one and needs the addition too.
void forAllFields(const std::function<void(const TextField&)>& step)
{
    forEachField(kPatientFields, step);
    forEachField(kPolicyFields, step);
    forEachField(kClinicalFields, step);
    forEachField(kNotes2Fields, step);
    forEachField(kHistoryFields, step);
}

QWidget* textField(const TextField& f, QWidget* parent)
{
    QWidget* w = nullptr;
    if (f.multiLine) {
        auto* box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setTabChangesFocus(true);
        w = box;
    } else {
        w = new QLineEdit(parent);
    }
    w->setObjectName(QString::fromLatin1(f.name));
    return w;
}

QComboBox* comboBox(const char* name, const QStringList& items, QWidget* parent)
{
    auto* box = named(new QComboBox(parent), name);
    // An editable box accepts text that is not among its items, which is what lets
    // ClearPreAdmission empty it with setCurrentText.
    box->setEditable(true);
    box->addItems(items);
    return box;
}

QDateEdit* dateField(const char* name, QWidget* parent)
{
    auto* box = named(new QDateEdit(parent), name);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

// Puts the named field of the window in the form layout under its caption.
void row(QFormLayout* layout, const char* caption, QWidget* field)
{
    layout->addRow(QString::fromLatin1(caption), field);
}

void setEnabledWithCaption(QFormLayout* layout, QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    if (QWidget* label = layout ? layout->labelForField(field) : nullptr)
        label->setEnabled(enabled);
}

// Gives null when the field has no parent or the parent's layout is not a QFormLayout, which
// setEnabledWithCaption allows for. It looks one level up, so the field must sit directly in the
// widget that owns the form.
QFormLayout* layoutOf(QWidget* field)
{
    return field->parentWidget() ? qobject_cast<QFormLayout*>(field->parentWidget()->layout()) : nullptr;
}

} // namespace

// Creates and connects the widgets but fills in no data; the grid has neither rows nor columns
// until load. The pages appear in the order in which page is called.
PreAdmission::PreAdmission(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PreAdmission"));
    setWindowTitle(QStringLiteral("Pre - Admission Form  "));
    resize(780, 560);
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Pre - admission No."), this));
    Txtpadno = named(new QLineEdit(this), "Txtpadno");
    top->addWidget(Txtpadno);
    top->addWidget(new QLabel(QStringLiteral("Date :"), this));
    DTPpad = named(new QDateTimeEdit(this), "DTPpad");
    DTPpad->setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    top->addWidget(DTPpad);
    Command1 = button(QStringLiteral("&CLEAR"), "Command1", this);
    Command5 = button(QStringLiteral("&DELETE"), "Command5", this);
    Command2 = button(QStringLiteral("&SAVE"), "Command2", this);
    Command6 = button(QStringLiteral("E&XIT"), "Command6", this);
    for (QPushButton* b : {Command1, Command5, Command2, Command6})
        top->addWidget(b);
    outer->addLayout(top);

    SSTab1 = named(new QTabWidget(this), "SSTab1");
    outer->addWidget(SSTab1);
    const auto page = [this](const char* title) {
        auto* w = new QWidget(SSTab1);
        SSTab1->addTab(w, QString::fromLatin1(title));
        return w;
    };
    // Creates a new widget on each call, so a name is to be used once. The result is null for a
    // name found in no table, so each name passed must be listed there.
    const auto fieldIn = [](QWidget* parent, const char* name) {
        QWidget* w = nullptr;
        forAllFields([&](const TextField& f) {
            if (qstrcmp(f.name, name) == 0)
                w = textField(f, parent);
        });
        return w;
    };

    // Patient details.
    QWidget* patient = page("&Patient Details");
    auto* patientColumns = new QHBoxLayout(patient);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    patientColumns->addLayout(left);
    patientColumns->addLayout(right);
    // The cast holds because txtpcode is not marked multiLine in its table and so is built as a
    // QLineEdit; the same goes for txtmlcno, TxtLMP and TxtEDD below.
    row(left, "Patient Code :", txtpcode = static_cast<QLineEdit*>(fieldIn(patient, "txtpcode")));
    row(left, "Prefix :", comboBox("Cboprefix", {QStringLiteral("Mr."), QStringLiteral("Mrs."), QStringLiteral("Ms.")}, patient));
    row(left, "Patient Name :", fieldIn(patient, "txtpname"));
    row(left, "Sex :", Cbosex = comboBox("Cbosex", {QStringLiteral("MALE"), QStringLiteral("FEMALE")}, patient));
    row(left, "Age (yrs) :", fieldIn(patient, "Txtyear"));
    row(left, "(Months) :", fieldIn(patient, "Txtmonth"));
    row(left, "(Days) :", fieldIn(patient, "Txtday"));
    row(left, "Father/Husband Name :", fieldIn(patient, "TxtFname"));
    row(left, "Address :", fieldIn(patient, "Txtaddr1"));
    row(left, "", fieldIn(patient, "Txtaddr2"));
    row(right, "City :", fieldIn(patient, "Txtcity"));
    row(right, "State :", fieldIn(patient, "Txtstate"));
    row(right, "Pin code :", fieldIn(patient, "Txtpin"));
    row(right, "Phone :", fieldIn(patient, "Txtphone1"));
    row(right, "", fieldIn(patient, "Txtphone2"));
    row(right, "Religion :", fieldIn(patient, "txtreligion"));
    row(right, "Nationality :", fieldIn(patient, "txtnation"));
    row(right, "Occupation :", fieldIn(patient, "Txtoccup"));

    // Insurance details.
    QWidget* insurance = page("&Insurance Details");
    auto* insuranceLayout = new QVBoxLayout(insurance);
    auto* frames = new QHBoxLayout;
    insuranceLayout->addLayout(frames);
    // Lays out the present and the previous policy alike. names and captions are matched by
    // position: entry 1 is Txtauthno in one frame and Txtpauthno in the other, both under
    // "Authorisation No.", so the arrays below must keep this order.
    const auto policyFrame = [&](const char* title, const char* const names[6], const char* dateName) {
        auto* frame = new QWidget(insurance);
        auto* form = new QFormLayout(frame);
        form->addRow(new QLabel(QString::fromLatin1(title), frame));
        const char* captions[] = {"Insurance Company :", "Authorisation No.", "Claim No.", "File No.", "Policy No.",
                                  "Total Amount :"};
        for (int i = 0; i < 6; ++i)
            row(form, captions[i], fieldIn(frame, names[i]));
        QDateEdit* end = dateField(dateName, frame);
        row(form, "End Date of Insurance :", end);
        frames->addWidget(frame);
        return end;
    };
    const char* present[] = {"Txtcompany", "Txtauthno", "Txtclaimno", "Txtfileno", "Txtpolicyno", "txtamt"};
    const char* previous[] = {"Txtpcompany", "Txtpauthno", "Txtpclaimno", "Txtpfileno", "Txtppolicyno", "Txtpamt"};
    kvDtend = policyFrame("Present Policy Details :", present, "kvDtend");
    kvDtpend = policyFrame("Previous Policy Details :", previous, "kvDtpend");
    auto* claims = new QWidget(insurance);
    auto* claimForm = new QFormLayout(claims);
    insuranceLayout->addWidget(claims);
    row(claimForm, "Consultant's Name :", Txtcname = named(new QLineEdit(claims), "Txtcname"));
    row(claimForm, "Probable Admission Date :", kvDtpadd = dateField("kvDtpadd", claims));
    row(claimForm, "Category of accomadation :", fieldIn(claims, "Txtroomcat"));
    row(claimForm, "Likely duration :", fieldIn(claims, "Txtdurat"));
    row(claimForm, "Claim type :",
        Cboclaim = comboBox("Cboclaim", {QStringLiteral("MATERNITY"), QStringLiteral("ACCIDENT"), QStringLiteral("GENERAL")},
                            claims));
    row(claimForm, "If accident, MLC No.", txtmlcno = static_cast<QLineEdit*>(fieldIn(claims, "txtmlcno")));
    claimForm->addRow(named(new QLabel(QStringLiteral("If Maternity claim:"), claims), "lblmaternity"));
    row(claimForm, "LMP:", TxtLMP = static_cast<QLineEdit*>(fieldIn(claims, "TxtLMP")));
    row(claimForm, "EDD:", TxtEDD = static_cast<QLineEdit*>(fieldIn(claims, "TxtEDD")));
    row(claimForm, "No. of children :", kvTxtchildno = named(new QLineEdit(claims), "kvTxtchildno"));

    // Clinical notes.
    QWidget* clinical = page("&Clinical Notes");
    auto* clinicalForm = new QFormLayout(clinical);
    row(clinicalForm, "Present Complaints :", fieldIn(clinical, "Txtpcomp"));
    row(clinicalForm, "Complaint Details :", fieldIn(clinical, "Txtcdetails"));
    row(clinicalForm, "Signs :", fieldIn(clinical, "Txtsigns"));
    for (int i = 1; i <= 6; ++i) {
        auto* pair = new QHBoxLayout;
        // toLatin1 makes a temporary that lives until the end of this statement, so the pointer is
        // good for the call but must not be kept.
        pair->addWidget(fieldIn(clinical, QStringLiteral("Txtsymptom%1").arg(i).toLatin1().constData()));
        pair->addWidget(new QLabel(QStringLiteral("Duration :"), clinical));
        pair->addWidget(fieldIn(clinical, QStringLiteral("Txtduration%1").arg(i).toLatin1().constData()));
        clinicalForm->addRow(QStringLiteral("Symptom %1 :").arg(i), pair);
    }
    row(clinicalForm, "Clinical Findings :", fieldIn(clinical, "Txtcfind"));
    for (const char* name : {"Txtpcomp", "Txtcdetails"}) {
        auto* box = clinical->findChild<QPlainTextEdit*>(QString::fromLatin1(name));
        // QPlainTextEdit has no length limit of its own, so longer text is cut after the change.
        // setPlainText raises textChanged again: 4100 characters become 4000, and the second round
        // finds 4000, which is not over the limit, and stops.
        connect(box, &QPlainTextEdit::textChanged, box, [box] {
            if (box->toPlainText().size() > 4000)
                box->setPlainText(box->toPlainText().left(4000));
        });
    }

    // Clinical notes 2.
    QWidget* notes2 = page("Clinical &Notes 2");
    auto* notes2Form = new QFormLayout(notes2);
    row(notes2Form, "Previous occurrance of present illness :",
        Cbopreocc = comboBox("Cbopreocc", {QStringLiteral("YES"), QStringLiteral("NO")}, notes2));
    row(notes2Form, "If yes, details :", Txtoccdet = fieldIn(notes2, "Txtoccdet"));
    row(notes2Form, "Details of treatment received :", fieldIn(notes2, "Txttreatdet"));
    row(notes2Form, "Provisional Diagnosis :", fieldIn(notes2, "Txtprodiag"));
    row(notes2Form, "Proposed Treatment :", fieldIn(notes2, "Txtproptreat"));
    notes2Form->addRow(new QLabel(QStringLiteral("Declaration :"), notes2));

    // Medical history.
    QWidget* history = page(" Medical &History");
    auto* historyForm = new QFormLayout(history);
    row(historyForm, "Pre - existing diseases :", fieldIn(history, "Txtpredis"));
    row(historyForm, "Since when :", fieldIn(history, "Txtpredisduration"));
    row(historyForm, "Investigation reports :", fieldIn(history, "Txtinvestrep"));
    row(historyForm, "Positive findings of investigations :", fieldIn(history, "Txtpinvest"));
    // Radio buttons exclude one another within a parent widget. This pair gets its own parent and
    // the tax pair below another, so choosing Opttaxyes does not uncheck Optfst.
    auto* whether = new QWidget(history);
    auto* whetherRow = new QHBoxLayout(whether);
    whetherRow->addWidget(Optfst = named(new QRadioButton(QStringLiteral(" First consultation"), whether), "Optfst"));
    whetherRow->addWidget(optreg = named(new QRadioButton(QStringLiteral("Regular Patient"), whether), "optreg"));
    whetherRow->addWidget(new QLabel(QStringLiteral("Last doctor consulted :"), whether));
    whetherRow->addWidget(fieldIn(whether, "Txtlastdoc"));
    row(historyForm, "Whether :", whether);
    row(historyForm, "Brief Medical History :", fieldIn(history, "Txtmedhist"));
    row(historyForm, "Hyper Tension :", fieldIn(history, "Txthyper"));
    row(historyForm, "Diabetes :", fieldIn(history, "Txtdiabet"));
    row(historyForm, "Asthma :", fieldIn(history, "Txtasthma"));
    row(historyForm, "IAD/CAD/Cardiac :", fieldIn(history, "Txtcad"));
    row(historyForm, "Chronic  Ailments :", fieldIn(history, "Txtchronic"));
    auto* tax = new QWidget(history);
    auto* taxRow = new QHBoxLayout(tax);
    taxRow->addWidget(Opttaxyes = named(new QRadioButton(QStringLiteral("Yes"), tax), "Opttaxyes"));
    taxRow->addWidget(Opttaxno = named(new QRadioButton(QStringLiteral("No"), tax), "Opttaxno"));
    row(historyForm, "Is the hospital Income tax approved : ", tax);

    // Estimate.
    QWidget* estimate = page("&Estimate");
    auto* estimateLayout = new QVBoxLayout(estimate);
    fg1 = named(new QTableWidget(estimate), "fg1");
    fg1->verticalHeader()->hide();
    fg1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::EditKeyPressed);
    estimateLayout->addWidget(fg1);

    connect(Command1, &QPushButton::clicked, this, [this] { ClearPreAdmission(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("PreAdmission SavePreAdmission"), [this] { SavePreAdmission(); });
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        if (!askYesNo(QStringLiteral(" Are you sure you want to delete this record? "), {}, 2))
            return;
        // The fields are cleared after the delete has returned; if it throws, they stay filled.
        // The number is the one in the box at this moment, not that of the record last loaded.
        runHandler(this, QStringLiteral("PreAdmission DeletePreAdmission"), [this] {
            DeletePreAdmission(Txtpadno->text());
            ClearPreAdmission();
        });
    });
    connect(Command6, &QPushButton::clicked, this, [this] { closeForm(); });
    // A branch added to leave has no effect unless its field is listed here too. The list type is
    // spelled out because the pointers are of different classes.
    for (QWidget* watched : std::initializer_list<QWidget*>{Txtpadno, txtpcode, Txtcname, Cboclaim, Cbopreocc})
        watched->installEventFilter(this);
    installFormKeys(this);
    closeOnEscape(this, [this] { closeForm(); });
}

// Has to run before a record is shown, as scatter writes amounts into existing grid rows and adds
// none.
void PreAdmission::load()
{
    LoadEstimateGrid();
    DTPpad->setDateTime(serverDate());
}

// Starts the estimate afresh with a row for each DMAST entry: name in column 0, amount in column
// 1, code in the hidden column 2. gather and scatter count on these positions. Amounts typed
// before the call are lost.
void PreAdmission::LoadEstimateGrid()
{
    fg1->clear();
    fg1->setColumnCount(3);
    fg1->setRowCount(0);
    fg1->setHorizontalHeaderLabels(
        {QStringLiteral("Procedure"), QStringLiteral("Amount (in ") + currencySymbol() + QStringLiteral(")"), QString()});
    fg1->setColumnWidth(0, 200);
    fg1->setColumnWidth(1, 133);
    fg1->setColumnHidden(2, true);
    const auto addRow = [this](const QString& name, const QString& code) {
        const int r = fg1->rowCount();
        fg1->insertRow(r);
        // An item is made for each cell, the empty amount included, so that scatter finds one to
        // write in. Column 1 alone stays editable, which keeps a name tied to its code.
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(c == 0 ? name : c == 2 ? code : QString());
            if (c != 1)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            fg1->setItem(r, c, item);
        }
    };
    Recordset rs = openRecordset(SqlFragment(QStringLiteral("select name, code from DMAST")));
    for (; !rs.eof(); rs.moveNext())
        addRow(nullToText(rs.value(QStringLiteral("name"))).trimmed(), nullToText(rs.value(QStringLiteral("code"))).trimmed());
    addRow({}, {});
}

// Tries the three kinds of widget in turn, so callers need not know a field's type. An unknown
// name, or a widget of another kind, gives empty text.
QString PreAdmission::fieldText(const QString& name) const
{
    QWidget* w = findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        return box->toPlainText();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    return {};
}

void PreAdmission::setFieldText(const QString& name, const QString& text)
{
    QWidget* w = findChild<QWidget*>(name);
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(text);
    else if (auto* box = qobject_cast<QPlainTextEdit*>(w))
        box->setPlainText(text);
    else if (auto* box = qobject_cast<QComboBox*>(w))
        box->setCurrentText(text);
}

// For a code without a PATIENT row the map holds empty texts, so whatever was typed in these
// fields is wiped; leave therefore skips this call for a new patient.
void PreAdmission::FillPatientFields(const QString& code)
{
    const QMap<QString, QString> patient = preAdmissionPatient(code);
    setFieldText(QStringLiteral("Cboprefix"), patient.value(QStringLiteral("pre")));
    forEachField(kPatientFields, [&](const TextField& f) {
        // The map has no pcode entry, so without this test the loop would empty the box that holds
        // the code just entered.
        if (qstrcmp(f.name, "txtpcode") != 0)
            setFieldText(QString::fromLatin1(f.name), patient.value(QString::fromLatin1(f.column)));
    });
    Cbosex->setCurrentText(patient.value(QStringLiteral("sex")) == u"M" ? QStringLiteral("Male") : QStringLiteral("Female"));
}

void PreAdmission::ClearPreAdmission()
{
    // Date editors and editable combo boxes contain a QLineEdit of their own, which findChildren
    // also returns. The parent tests pass over these inner boxes, so the dates stay and the combo
    // boxes are left to their own loop below.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        if (box != kvTxtchildno && !qobject_cast<QAbstractSpinBox*>(box->parentWidget()) &&
            !qobject_cast<QComboBox*>(box->parentWidget()))
            box->clear();
    }
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        box->clear();
    for (QComboBox* box : findChildren<QComboBox*>())
        box->setCurrentText(QString());
    for (int r = 0; r < fg1->rowCount(); ++r)
        if (QTableWidgetItem* item = fg1->item(r, 1))
            item->setText(QString());
}

// Takes the window as it stands, without checks or trimming. Disabled fields are read too;
// writeRecord decides by claim type which of the dependent ones it writes.
PreAdmissionRecord PreAdmission::gather() const
{
    PreAdmissionRecord r;
    r.code = Txtpadno->text();
    r.bdate = DTPpad->dateTime();
    forAllFields([&](const TextField& f) { r.texts[QString::fromLatin1(f.column)] = fieldText(QString::fromLatin1(f.name)); });
    r.texts[QStringLiteral("pre")] = fieldText(QStringLiteral("Cboprefix"));
    r.sex = Cbosex->currentText();
    r.consultantName = Txtcname->text();
    r.claimType = Cboclaim->currentText();
    r.childno = kvTxtchildno->text();
    r.previousOccurrence = Cbopreocc->currentText();
    r.taxApproved = Opttaxyes->isChecked();
    r.firstConsultation = Optfst->isChecked();
    r.doend = kvDtend->date();
    r.dopend = kvDtpend->date();
    r.dopadd = kvDtpadd->date();
    // Each grid row becomes a line, also one without an amount, which writeLines drops. cell gives
    // empty text where a cell has no item.
    for (int row = 0; row < fg1->rowCount(); ++row) {
        const auto cell = [&](int c) { return fg1->item(row, c) ? fg1->item(row, c)->text() : QString(); };
        r.lines.append({cell(2), cell(1)});
    }
    return r;
}

// Order matters here: applyClaimStates and applyOccurrenceState read the combo boxes, so each is
// called after its box has been set.
void PreAdmission::scatter(const PreAdmissionRecord& r)
{
    Txtpadno->setText(r.code);
    DTPpad->setDateTime(r.bdate);
    forEachField(kPolicyFields, [&](const TextField& f) { setFieldText(QString::fromLatin1(f.name), r.texts.value(QString::fromLatin1(f.column))); });
    forEachField(kClinicalFields, [&](const TextField& f) { setFieldText(QString::fromLatin1(f.name), r.texts.value(QString::fromLatin1(f.column))); });
    forEachField(kNotes2Fields, [&](const TextField& f) { setFieldText(QString::fromLatin1(f.name), r.texts.value(QString::fromLatin1(f.column))); });
    forEachField(kHistoryFields, [&](const TextField& f) { setFieldText(QString::fromLatin1(f.name), r.texts.value(QString::fromLatin1(f.column))); });
    kvDtend->setDate(r.doend);
    kvDtpend->setDate(r.dopend);
    kvDtpadd->setDate(r.dopadd);
    txtpcode->setText(r.texts.value(QStringLiteral("pcode")));
    // The patient's fields are read from PATIENT, as loadPreAdmission fills no patient column but
    // pcode. That is why kPatientFields is absent from the loops above.
    FillPatientFields(r.texts.value(QStringLiteral("pcode")));
    Txtcname->setText(r.consultantName);
    Cboclaim->setCurrentText(r.claimType);
    kvTxtchildno->setText(r.childno);
    applyClaimStates();
    (r.taxApproved ? Opttaxyes : Opttaxno)->setChecked(true);
    Cbopreocc->setCurrentText(r.previousOccurrence);
    applyOccurrenceState();
    (r.firstConsultation ? Optfst : optreg)->setChecked(true);
    for (int row = 0; row < fg1->rowCount(); ++row) {
        QTableWidgetItem* amount = fg1->item(row, 1);
        const QString code = fg1->item(row, 2) ? fg1->item(row, 2)->text() : QString();
        if (!amount)
            continue;
        // Emptied before the search, so an amount of the record shown before cannot stay in a row
        // for which the new record has no line.
        amount->setText(QString());
        if (code.isEmpty())
            continue;  // the empty last row shows no stored line
        // Matched by exact code, whatever the order: a line with dcode 12 and amt 500 puts 500 in
        // the row whose hidden code is 12.
        for (const PreAdmissionEstimate& line : r.lines)
            if (line.dcode == code)
                amount->setText(line.amt);
    }
}

void PreAdmission::SavePreAdmission()
{
    PreAdmissionRecord r = gather();
    if (const auto refusal = preAdmissionRefusal(r)) {
        msgBox(*refusal, MsgButtons::Ok, MsgIcon::Information);
        setFocusIfVisible(txtpcode);
        return;
    }
    // gather starts the record with a fresh undecided, so the window's own is handed in; without
    // it a save of unknown outcome would be repeated instead of asked about.
    r.undecided = undecided_;
    // A save whose outcome is unknown stays with the window: its next Ok and its close ask first.
    const auto kept = qScopeGuard([&] { undecided_ = r.undecided; });
    // The guard above copies undecided back also when this call throws. It was declared after r,
    // so it runs while r still exists.
    const bool savedNow = savePreAdmission(r);
    // Shown after either result, so a number drawn during the save stands in the box and the next
    // save updates that record. A false result means an earlier save was found made, and nothing
    // was saved now.
    Txtpadno->setText(r.code);
    if (savedNow)
        msgBox(QStringLiteral("Data saved "), MsgButtons::Ok);
}

void PreAdmission::LoadPreAdmission(const QString& number)
{
    if (const auto r = loadPreAdmission(number))
        scatter(*r);
}

void PreAdmission::DeletePreAdmission(const QString& number)
{
    deletePreAdmission(number);
}

// ACCIDENT enables the MLC number, MATERNITY enables LMP, EDD and the number of children, and any
// other text disables all four. Disabled fields keep their text, but writeRecord writes just the
// columns of the chosen type.
void PreAdmission::applyClaimStates()
{
    const QString claim = Cboclaim->currentText();
    setEnabledWithCaption(layoutOf(txtmlcno), txtmlcno, claim == u"ACCIDENT");
    for (QWidget* w : std::initializer_list<QWidget*>{TxtLMP, TxtEDD, kvTxtchildno})
        setEnabledWithCaption(layoutOf(w), w, claim == u"MATERNITY");
    if (auto* label = findChild<QLabel*>(QStringLiteral("lblmaternity")))
        label->setEnabled(claim == u"MATERNITY");
}

void PreAdmission::applyOccurrenceState()
{
    setEnabledWithCaption(layoutOf(Txtoccdet), Txtoccdet, Cbopreocc->currentText().trimmed() == u"YES");
}

// Called by eventFilter with checking_ set, once a watched field has lost the focus. Fields are
// told apart by pointer.
void PreAdmission::leave(QObject* field)
{
    if (field == Txtpadno) {
        // An unknown number is left alone, as a new record may be about to take it; a known one
        // replaces the window's contents with the stored record.
        if (preAdmissionExists(Txtpadno->text()))
            LoadPreAdmission(Txtpadno->text());
    } else if (field == txtpcode) {
        QString code = txtpcode->text();
        if (noRecordFound(QStringLiteral("S"), code, QStringLiteral("code"), QStringLiteral("PATIENT"))) {
            // Yes keeps the new code and moves on to the name; the return matters, because
            // FillPatientFields would wipe the fields of a patient not yet stored. No goes on to
            // validateMasterCode, and the fields are then filled for the code it returns.
            if (askYesNo(QStringLiteral("You have entered a new patient code!! Do you wish to continue?"))) {
                setFocusIfVisible(findChild<QWidget*>(QStringLiteral("txtpname")));
                return;
            }
            txtpcode->setText(validateMasterCode(this, code, QStringLiteral("code"), QStringLiteral("PATIENT"),
                                                 QStringLiteral("select code, name, addr1, addr2 from PATIENT"),
                                                 QStringLiteral("code"), QStringLiteral("CODE`NAME")));
        }
        FillPatientFields(txtpcode->text());
    } else if (field == Txtcname) {
        CodeLookup lookup;
        lookup.code = Txtcname->text();
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("CONSMAST");
        lookup.listQuery = SqlFragment(QStringLiteral("select code, name from CONSMAST"));
        lookup.orderField = QStringLiteral("code");
        lookup.orderChoices = QStringLiteral("CODE`NAME");
        lookup.callingForm = this;
        const QString code = validateCode(lookup);
        // What is looked up is a code, but the box ends up showing the consultant's name, which
        // gather passes on and writeRecord turns back into a code. An empty result empties the
        // box.
        Txtcname->setText(
            code.isEmpty() ? QString()
                           : lookupField(QStringLiteral("code"), code, QStringLiteral("CONSMAST"), QStringLiteral("name")).trimmed());
    } else if (field == Cboclaim) {
        applyClaimStates();
    } else if (field == Cbopreocc) {
        applyOccurrenceState();
    }
}

// Entering an empty number box draws a number, and leaving a watched field runs its check. The
// event then goes on to QWidget either way, so the fields handle their focus as usual.
bool PreAdmission::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == Txtpadno || watched == txtpcode)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // A box that already holds text keeps it, so going back to it draws no further number.
        if (box->isEnabled() && box->text().trimmed().isEmpty()) {
            runHandler(this, QStringLiteral("PreAdmission ") + watched->objectName(), [&] {
                QString before;
                box->setText(box == Txtpadno ? drawPreAdmissionNumber() : incrementCounter(QStringLiteral("PAT"), before));
                selectDrawnNumber(box);
            });
        }
    }
    // checking_ stops a second check while one is running: leave can ask a question or set the
    // focus itself, and either moves the focus again.
    if (event->type() == QEvent::FocusOut && !checking_ && isVisible() &&
        isCheckedLeave(static_cast<QFocusEvent*>(event), Command6)) {
        checking_ = true;
        runHandler(this, QStringLiteral("PreAdmission ") + watched->objectName(), [&] { leave(watched); });
        checking_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

void PreAdmission::closeForm()
{
    // Raised before closing, so that a focus change caused by the close does not start a check,
    // with its questions, on a window that is going away.
    checking_ = true;
    closeFormWindow(this);
}

void PreAdmission::closeEvent(QCloseEvent* event)
{
    // Placed in closeEvent, so a save of unknown outcome is dealt with also when the window is
    // closed without closeForm.
    runHandler(this, QStringLiteral("PreAdmission close"), [this] { undecided_.closeAndTell({}); });
    QWidget::closeEvent(event);
}

void registerPreAdmissionForm()
{
    // The opener's arguments are ignored. load is handed over separately because the constructor
    // does not call it; without it the estimate would have no rows and the date box would not show
    // the server's date.
    registerForm(QStringLiteral("PreAdmission"), {[](const QVariantMap&) -> QWidget* {
                                                      auto* form = new PreAdmission;
                                                      return form;
                                                  },
                                                  {},
                                                  loadOf(&PreAdmission::load)});
}

} // namespace vitalora
