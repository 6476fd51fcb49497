/*
 * Builds the seven-page wizard window and hands what is typed to the rules of setup_wizard.h. The
 * page frames share one rectangle and showPage() leaves one of them unhidden; that visibility is
 * itself the record of the current page. entries() reads the widgets afresh for each check, for
 * the summary and for Finish, so no second copy of the input has to be kept in step. Moving
 * forward depends on wizardPageRefusal(), moving back on nothing, and the database is changed
 * through finishWizard() alone.
 */
#include "admin/setup_wizard_form.h"

#include "core/handler_guard.h"
#include "data/password_hash.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"
#include "ui/form_widgets.h"
#include "ui/key_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

namespace vitalora {

namespace {

const char* const kPageHeadings[] = {"Step 1 : Hospital Information", "Step 2 :Choose Departments",
                                     "Step 3 :Enter Consultants Name", "Step 4 :Choose Rooms ",
                                     "Step 5 : Enter User Details",    "Step 6 :Enter Panel",
                                     "Press Finish to complete the setup."};
// In the order of the first index of WizardEntries::rooms, as is kRoomLabels; reordering one alone
// would file rooms under the wrong type. The column number is appended to form the object name: t
// = 1, i = 2 gives txtprivate3.
const char* const kRoomBoxes[] = {"txtgeneral", "txtprivate", "txtsemiprivate", "txtdeluxe"};
const char* const kRoomLabels[] = {"General", "Private", "Semi Private", "Deluxe"};
const char* const kRoomHeadings[] = {"Room 1", "Room 2", "Room 3"};

QLineEdit* namedEdit(QWidget* parent, const QString& name, int x, int y, int w)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, w, 22);
    return box;
}

// Auto-default is off so that Enter in a text box does not press the button if the window is
// hosted in a dialog.
QPushButton* namedButton(QWidget* parent, const QString& caption, const QString& name, int x, int y)
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    b->setObjectName(name);
    b->setGeometry(x, y, 90, 28);
    return b;
}

}  // namespace

// Creates all pages at once; the lists hold plain pointers, and Qt's parent-child ownership
// deletes the widgets with the window. The department catalogue is read here, so an unreadable
// resource raises its error during construction.
frmVelaWizard::frmVelaWizard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmVelaWizard"));
    setWindowTitle(QStringLiteral("Help Wizard"));
    setFixedSize(560, 420);
    caption("Welcome to Vitalora Wizard", this, 16, 8, 500);
    caption("This wizard helps you to customize Vitalora according to your requirement", this, 16, 28, 530);
    for (int p = 0; p < 7; ++p) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(p + 1));
        frame->setGeometry(10, 56, 540, 356);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* heading = new QLabel(QString::fromLatin1(kPageHeadings[p]), frame);
        heading->setGeometry(10, 8, 500, 22);
        frames.append(frame);
        if (p < 6) {
            QPushButton* n = namedButton(frame, QStringLiteral("&Next>>"), QStringLiteral("cmdnext%1").arg(p + 1), 440, 318);
            connect(n, &QPushButton::clicked, this, [this, p] { next(p + 1); });
            cmdnext.append(n);
        }
        // The back buttons start on the second page, so their numbers run one behind: p = 1 makes
        // cmdback1, which calls back(2) and shows page 1.
        if (p > 0) {
            QPushButton* b = namedButton(frame, p == 1 ? QStringLiteral(" <<&Back") : QStringLiteral("<<&Back"),
                                         QStringLiteral("cmdback%1").arg(p), 340, 318);
            connect(b, &QPushButton::clicked, this, [this, p] { back(p + 1); });
            cmdback.append(b);
        }
    }
    // Page 1.
    QFrame* f = frames[0];
    caption("Hospital Name ", f, 10, 44, 120);
    txthospname = namedEdit(f, QStringLiteral("txthospname"), 140, 44, 380);
    caption("Address ", f, 10, 74, 120);
    txtadd1 = namedEdit(f, QStringLiteral("txtadd1"), 140, 74, 380);
    txtadd2 = namedEdit(f, QStringLiteral("txtadd2"), 140, 100, 380);
    txtadd3 = namedEdit(f, QStringLiteral("txtadd3"), 140, 126, 380);
    caption("Bed Count", f, 10, 160, 120);
    txtbedcount = namedEdit(f, QStringLiteral("txtbedcount"), 140, 160, 80);
    lblwarning = new QLabel(f);
    lblwarning->setObjectName(QStringLiteral("lblwarning"));
    lblwarning->setGeometry(10, 200, 520, 100);
    lblwarning->setWordWrap(true);
    lblwarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warningColour = lblwarning->palette();
    warningColour.setColor(QPalette::WindowText, Qt::red);
    lblwarning->setPalette(warningColour);
    lblwarning->hide();
    // Page 2.
    int row = 0;
    // Two columns, filled left to right: row 5 lands at x = 270, y = 104. The boxes must be
    // appended in catalogue order, because entries() matches them to departments by position.
    for (const WizardDepartment& d : wizardDepartments()) {
        auto* box = new QCheckBox(d.caption, frames[1]);
        box->setObjectName(d.checkBox);
        box->setGeometry(20 + (row % 2) * 250, 44 + (row / 2) * 30, 240, 22);
        box->setChecked(true);
        departments.append(box);
        ++row;
    }
    // Pages 3 and 6.
    for (int i = 0; i < kWizardRows; ++i) {
        txtconsultant.append(namedEdit(frames[2], QStringLiteral("txtconsultant%1").arg(i + 1), 20, 44 + i * 30, 300));
        txtpanel.append(namedEdit(frames[5], QStringLiteral("txtpanel%1").arg(i + 1), 20, 44 + i * 30, 300));
    }
    // Page 4: a row of room names per room type, under column headings.
    caption("Room Type", frames[3], 20, 40, 110);
    for (int i = 0; i < kRoomsPerType; ++i)
        caption(kRoomHeadings[i], frames[3], 140 + i * 110, 40, 100);
    for (int t = 0; t < kRoomTypes; ++t) {
        caption(kRoomLabels[t], frames[3], 20, 66 + t * 34, 110);
        QList<QLineEdit*> boxes;
        for (int i = 0; i < kRoomsPerType; ++i)
            boxes.append(namedEdit(frames[3], QString::fromLatin1(kRoomBoxes[t]) + QString::number(i + 1),
                                   140 + i * 110, 66 + t * 34, 100));
        rooms.append(boxes);
    }
    // Page 5.
    caption("User Name", frames[4], 20, 36, 150);
    caption("Password", frames[4], 200, 36, 150);
    caption("Role", frames[4], 380, 36, 100);
    for (int i = 0; i < kWizardRows; ++i) {
        txtusername.append(namedEdit(frames[4], QStringLiteral("txtusername%1").arg(i + 1), 20, 60 + i * 30, 170));
        QLineEdit* password = namedEdit(frames[4], QStringLiteral("userpsw%1").arg(i + 1), 200, 60 + i * 30, 170);
        password->setEchoMode(QLineEdit::Password);
        password->setMaxLength(kPasswordMaxLength);
        userpsw.append(password);
        auto* role = new QComboBox(frames[4]);
        role->setObjectName(QStringLiteral("cmbuserrole%1").arg(i + 1));
        role->setGeometry(380, 60 + i * 30, 140, 22);
        // The blank first item lets an untouched row report an empty role instead of the first
        // real one.
        role->addItem(QString());
        role->addItems(wizardRoles());
        cmbuserrole.append(role);
    }
    // Page 7: what Finish will do, filled when the page is reached.
    lblsummary = new QLabel(frames[6]);
    lblsummary->setObjectName(QStringLiteral("lblsummary"));
    lblsummary->setGeometry(10, 40, 520, 270);
    lblsummary->setWordWrap(true);
    lblsummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdfinish = namedButton(frames[6], QStringLiteral("Finish"), QStringLiteral("cmdfinish"), 440, 318);
    cmdCancel = namedButton(frames[6], QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), 240, 318);
    connect(cmdfinish, &QPushButton::clicked, this, [this] { finish(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancel(); });
    installFormKeys(this);
    // Without this, every frame would appear together, stacked, when the window is shown.
    showPage(1);
}

// Runs after construction, which leaves the label hidden; an empty warning keeps it so.
void frmVelaWizard::load()
{
    lblwarning->setText(wizardDataWarning());
    lblwarning->setVisible(!lblwarning->text().isEmpty());
}

// Tests isHidden(), not isVisible(): a frame's own state is already right before the window is on
// screen, when isVisible() would still be false for every page.
int frmVelaWizard::currentPage() const
{
    for (int p = 0; p < frames.size(); ++p)
        if (!frames[p]->isHidden())
            return p + 1;
    return 0;
}

void frmVelaWizard::showPage(int page)
{
    // Rebuilt on each arrival, so changes made after going back show up in the summary.
    if (page == 7)
        lblsummary->setText(wizardFinishSummary(entries()));
    for (int p = 0; p < frames.size(); ++p)
        frames[p]->setVisible(p + 1 == page);
}

// Texts are passed on exactly as typed, without trimming.
WizardEntries frmVelaWizard::entries() const
{
    WizardEntries e;
    e.hospitalName = txthospname->text();
    e.address1 = txtadd1->text();
    e.address2 = txtadd2->text();
    e.address3 = txtadd3->text();
    e.bedCount = txtbedcount->text();
    // Stops at the shorter list; a position without a check box keeps its default of true.
    for (int i = 0; i < departments.size() && i < e.departments.size(); ++i)
        e.departments[i] = departments[i]->isChecked();
    for (int i = 0; i < kWizardRows; ++i) {
        e.consultants[i] = txtconsultant[i]->text();
        e.panels[i] = txtpanel[i]->text();
        // The braces fill WizardEntries::User by position: name, password, role.
        e.users[i] = {txtusername[i]->text(), userpsw[i]->text(), cmbuserrole[i]->currentText()};
    }
    for (int t = 0; t < kRoomTypes; ++t)
        for (int i = 0; i < kRoomsPerType; ++i)
            e.rooms[t][i] = rooms[t][i]->text();
    return e;
}

// page is the page being left, 1 to 6. A refusal leaves it on display with its entries intact.
void frmVelaWizard::next(int page)
{
    const QString refusal = wizardPageRefusal(entries(), page);
    if (!refusal.isEmpty()) {
        msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    showPage(page + 1);
}

// page is 2 to 7. Nothing is checked, so a half-filled page can be left this way; its own next
// button checks it when the clerk comes forward again.
void frmVelaWizard::back(int page)
{
    showPage(page - 1);
}

void frmVelaWizard::cancel()
{
    if (msgBox(QStringLiteral("Do you want to Exit Wizard ?"), MsgButtons::YesNo, MsgIcon::None,
               QStringLiteral("Vitalora Wizard Warning")) == MsgResult::Yes)
        closeFormWindow(this);
}

void frmVelaWizard::finish()
{
    // Means "close the window", not "set-up succeeded". It stays false after a refusal, a missing
    // backup or an error, and closing waits until the handler has returned.
    bool done = false;
    runHandler(this, QStringLiteral("frmVelaWizard finish"), [&] {
        // Page 1 applied the same rule, but bills may have been entered while the wizard was open.
        const QString refusal = wizardFinishRefusal();
        if (!refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        // With no rows in dmast the question is skipped and Finish goes straight on.
        if (countRows(QStringLiteral("*"), QStringLiteral("dmast")) > 0 &&
            msgBox(QStringLiteral("Wizard Will remove your all Stored Data and refresh the Database.\r\nDo You want to "
                                  "continue."),
                   MsgButtons::YesNo, MsgIcon::Question, {}, 2) != MsgResult::Yes) {
            // Declining also closes the wizard, with nothing changed.
            done = true;
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the pointer on every way out, including an error raised by finishWizard().
        struct RestoreCursor {
            ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
        } restore;
        if (finishWizard(entries())) {
            // Qt stacks override cursors. The wait cursor is popped so the message has a normal
            // pointer, then pushed again so that the guard's destructor has one to remove.
            QApplication::restoreOverrideCursor();
            msgBox(wizardDoneText(entries()), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Help Wizard"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            done = true;
        }
    });
    if (done)
        closeFormWindow(this);
}

void registerSetupWizardForm()
{
    // The factory ignores its parameters and creates the window without a parent; load() is
    // registered separately for the opener to run.
    registerForm(QStringLiteral("frmVelaWizard"),
                 {[](const QVariantMap&) -> QWidget* { return new frmVelaWizard; }, {}, loadOf(&frmVelaWizard::load)});
}

}  // namespace vitalora
