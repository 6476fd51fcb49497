/*
 * Builds three fixed-size windows, fills two of them from opd/patient_cards.h and registers all
 * three with the form runner. The constructors only create and place widgets; the data arrives in
 * load(), which reads regnum, pcode or pttype, so these members must be set before it runs. The
 * registration at the end does this in its factories. Child widgets get the window as parent, and
 * Qt deletes them along with it.
 */
#include "opd/patient_cards_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "opd/patient_cards.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

namespace vitalora {

namespace {

QLabel* label(const QString& text, QWidget* parent, const char* name, int x, int y, int w = 300)
{
    auto* l = named(new QLabel(text, parent), name);
    l->setGeometry(x, y, w, 22);
    return l;
}

// QLabel::font() gives a read-only font, so a copy is made bold and set back on the label. Every
// heading carries the same object name, "lblheading", so a search by name cannot tell them apart.
QLabel* heading(const char* text, QWidget* parent, int y)
{
    QLabel* l = label(QString::fromLatin1(text), parent, "lblheading", twips(240), y, 300);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

} // namespace

frminfo::frminfo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frminfo"));
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(twips(7920), twips(5550));
    cmdClose = button(QStringLiteral("Close"), "cmdClose", this);
    cmdClose->setGeometry(width() - 100, 8, 90, 28);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    const int captions = twips(1320), values = twips(2640), row = twips(480);
    // The addresses of the label members let one loop create and store all six. fields and names
    // must keep the same order, the patient's three first and then the consultant's, because the
    // loop derives row and caption from the index.
    QLabel** fields[] = {&lpatname, &lpatadd, &lpatcontact, &lconsname, &lconsadd, &lconscontact};
    const char* names[] = {"lpatname", "lpatadd", "lpatcontact", "lconsname", "lconsadd", "lconscontact"};
    heading("Patient Details", this, 20);
    heading("Consultant Details", this, 54 + 3 * row);
    for (int i = 0; i < 6; ++i) {
        // The jump after the third label leaves room for the second heading. With a row of 32,
        // index 2 sits at 50 + 64 = 114, the heading at 54 + 96 = 150 and index 3 at 62 + 128 =
        // 190.
        const int y = i < 3 ? 50 + i * row : 62 + (i + 1) * row;
        label(QStringList{QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Contact No.")}[i % 3],
              this, "lblcaption", captions, y, 80);
        *fields[i] = label(QString(), this, names[i], values, y, 200);
    }
    Image1 = named(new QLabel(this), "Image1");
    Image1->setGeometry(width() - twips(1815) - 12, 50, twips(1815), twips(2055));
    // The picture is stretched to the size of the frame, whatever its own proportions.
    Image1->setScaledContents(true);
    Image1->hide();
}

void frminfo::load()
{
    const ContactCard card = contactCard(regnum);
    const QList<std::pair<QLabel*, QString>> values{{lpatname, card.lpatname},       {lpatadd, card.lpatadd},
                                                    {lpatcontact, card.lpatcontact}, {lconsname, card.lconsname},
                                                    {lconsadd, card.lconsadd},       {lconscontact, card.lconscontact}};
    // Each pair ties a label to its text, so a new field on the card needs one more pair here
    // besides its label in the constructor.
    for (const auto& [field, text] : values) {
        field->setText(text);
        field->adjustSize(); // the value widens to fit its text
    }
    // Without the setting the default "N" applies: patphoto is not queried, and Image1 stays
    // hidden as the constructor left it.
    if (isYes(getTuning(QStringLiteral("syipreqphoto"), QStringLiteral("N"))))
        LOAD_IMAGE();
}

void frminfo::LOAD_IMAGE()
{
    // Hiding first keeps the picture of an earlier registration from staying on screen when the
    // new one has none.
    Image1->hide();
    QPixmap photo;
    // loadFromData returns false both for empty bytes and for data Qt cannot decode as an image,
    // so in either case the frame stays hidden.
    if (photo.loadFromData(patientPhoto(regnum))) {
        Image1->setPixmap(photo);
        Image1->show();
    }
}

// A plain QWidget, unlike QDialog, does not close on Escape by itself. Other keys go to the base
// class, which lets them travel on to the parent.
void frminfo::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

frmPatientBillDetails::frmPatientBillDetails(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPatientBillDetails"));
    setWindowTitle(QStringLiteral("Patient Previous Visit Details"));
    setFixedSize(680, 440);
    heading("Patient Details", this, 8);
    const char* captions[] = {"Code", "Name", "Address", "Tel No"};
    // captions, fields, names and tops are read with one index, so an entry added to one needs its
    // partner in the other three.
    QLabel** fields[] = {&lblCode, &lblName, &lbladdress, &lblPhone};
    const char* names[] = {"lblCode", "lblName", "lbladdress", "lblPhone"};
    const int tops[] = {34, 60, 86, 140}; // the address takes up to three lines
    for (int i = 0; i < 4; ++i) {
        label(QString::fromLatin1(captions[i]), this, "lblcaption", 16, tops[i], 70);
        *fields[i] = label(QString(), this, names[i], 90, tops[i], 570);
    }
    // This replaces the single-line geometry the loop gave the address. Top alignment is needed
    // because a QLabel centres its text vertically, which would put a short address below its
    // caption.
    lbladdress->setGeometry(90, 88, 570, 50);
    lbladdress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fg1 = named(new QTableWidget(this), "fg1");
    fg1->setGeometry(8, 170, 664, 220);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->verticalHeader()->hide();
    fg1->setColumnCount(6);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Regd No."), QStringLiteral("Bill No."), QStringLiteral("Type"),
                                    QStringLiteral("Date"), QStringLiteral("Amount"), QStringLiteral("Consultant")});
    const int widths[] = {1500, 1500, 1000, 1800, 1800, 1800};
    for (int c = 0; c < 6; ++c)
        fg1->setColumnWidth(c, twips(widths[c]));
    Command1 = button(QStringLiteral("&Exit"), "Command1", this);
    Command1->setGeometry(580, 400, 90, 30);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void frmPatientBillDetails::load()
{
    const PatientParticulars p = patientParticulars(pcode);
    lblCode->setText(p.lblCode);
    lblName->setText(p.lblName);
    lbladdress->setText(p.lbladdress);
    lblPhone->setText(p.lblPhone);
    const QList<PreviousVisit> visits = previousVisits(pcode);
    // At least one row is kept, so a patient without visits sees one blank line: 0 visits give 1
    // row, 5 give 5.
    fg1->setRowCount(std::max<int>(1, int(visits.size())));
    for (int r = 0; r < visits.size(); ++r) {
        const PreviousVisit& v = visits[r];
        int c = 0;
        // The order of this list must match the header labels set in the constructor. The table
        // takes ownership of each item.
        for (const QString& cell : {v.regdNo, v.billNo, v.type, v.date, v.amount, v.consultant})
            fg1->setItem(r, c++, new QTableWidgetItem(cell));
        // Column 4 is the amount. The alignment can only be set after the loop above, since item()
        // returns null for a cell that has no item yet.
        fg1->item(r, 4)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void frmPatientBillDetails::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

getpattype::getpattype(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("getpattype"));
    setWindowTitle(QStringLiteral("Ask for Patient Type"));
    setFixedSize(twips(5445), twips(1875));
    label(QStringLiteral("Please Choose Type Of Patient"), this, "Label1", twips(240), twips(120));
    // Makes one button of the fixed row. With a width of 1455, the left edges 360, 1935 and 3510
    // leave gaps of 120: 360 + 1455 = 1815, and the next starts at 1935.
    const auto fixed = [this](const char* caption, const char* name, int left) {
        QPushButton* b = button(QString::fromLatin1(caption), name, this);
        b->setGeometry(twips(left), twips(690), twips(1455), twips(495));
        return b;
    };
    cmdOpd = fixed("&OPD Card ", "cmdOpd", 360);
    cmdGeneral = fixed("&General", "cmdGeneral", 1935);
    cmdExit = fixed("&Exit", "cmdExit", 3510);
    connect(cmdOpd, &QPushButton::clicked, this, [this] { choose(QStringLiteral("O")); });
    connect(cmdGeneral, &QPushButton::clicked, this, [this] { choose(QStringLiteral("G")); });
    // Exit leaves pttype and optype as they were, so a caller has to look at fexit before it uses
    // them.
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        fexit = true;
        close();
    });
}

void getpattype::load()
{
    // Only an exact "G" hides the button; an empty pttype shows it.
    cmdOpd->setVisible(pttype != u"G");
}

// Common end of every choice. The answer is stored before the window hides, and fexit is reset so
// that an earlier Exit does not cancel it. hide() keeps the object and its members available for
// reading.
void getpattype::choose(const QString& type)
{
    pttype = type;
    fexit = false;
    hide();
}

// Adds one category button per call. indexbutton numbers the object names (cmoptype_1, cmoptype_2)
// and nextLeft_ holds the left edge for the next call, so both must advance together at the end.
void getpattype::addbutton(const QString& code, const QString& name)
{
    QPushButton* b = button(QStringLiteral("&") + name.trimmed(),
                            QStringLiteral("cmoptype_%1").arg(indexbutton).toLatin1().constData(), this);
    b->setGeometry(twips(nextLeft_), twips(690), twips(1455), twips(495));
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    b->show();
    // code is captured by value because the reference parameter is gone by the time of the click.
    // optype is set first, as choose() hides the window.
    connect(b, &QPushButton::clicked, this, [this, code] {
        optype = code;
        choose(QStringLiteral("G"));
    });
    nextLeft_ += 1455;
    ++indexbutton;
}

void registerPatientCardForms()
{
    // Each registration gives a factory that copies the caller's members into a new form, a
    // function that reads results back, and the load step. The empty braces mean that nothing is
    // read back. A member missing from the map becomes an empty string.
    registerForm(QStringLiteral("frminfo"), {[](const QVariantMap& members) -> QWidget* {
                                                 auto* form = new frminfo;
                                                 form->regnum = members.value(QStringLiteral("regnum")).toString();
                                                 return form;
                                             },
                                             {},
                                             loadOf(&frminfo::load)});
    registerForm(QStringLiteral("frmPatientBillDetails"), {[](const QVariantMap& members) -> QWidget* {
                                                               auto* form = new frmPatientBillDetails;
                                                               form->pcode =
                                                                   members.value(QStringLiteral("pcode")).toString();
                                                               return form;
                                                           },
                                                           {},
                                                           loadOf(&frmPatientBillDetails::load)});
    registerForm(QStringLiteral("getpattype"), {[](const QVariantMap& members) -> QWidget* {
                                                    auto* form = new getpattype;
                                                    form->pttype = members.value(QStringLiteral("pttype")).toString();
                                                    return form;
                                                },
                                                [](QWidget* w) {
                                                    // The cast relies on the widget being the one made
                                                    // by the factory above.
                                                    auto* form = static_cast<getpattype*>(w);
                                                    return QVariantMap{{QStringLiteral("pttype"), form->pttype},
                                                                       {QStringLiteral("optype"), form->optype},
                                                                       {QStringLiteral("fexit"), form->fexit}};
                                                },
                                                loadOf(&getpattype::load)});
}

} // namespace vitalora
