// Packages on the IPD entry window: the header package field with its dates, and the package list
// worked through "Add &New Package", a double-click on a row and "&Remove Package"; and the
// department-wise concessions dialog and the lists of credit notes, adjustments and refunds.

#include "ipd/bill/ipd_entry_form.h"

#include "core/handler_guard.h"
#include "data/conversions.h"
#include "data/queries.h"
#include "data/ui_ports.h"
#include "ipd/bill/dept_concessions_form.h"
#include "ipd/bill/ipd_bill_grid_model.h"
#include "ipd/bill/ipd_bill_packages.h"
#include "ipd/money/payment_details_form.h"
#include "ui/code_validation.h"
#include "ui/form_runner.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vitalora {

// Wires the package, department concession and payment list buttons to handlers that work on one
// shared bill, bill_. Package and concession edits go the same way: gather() brings the window's
// fields into the bill, the bill is changed, updtpaystat runs on the changed bill, and
// refreshFromBill shows the result. Skipping the first step would let the last one work from a
// bill that lacks what the clerk has just typed. Adding and double-clicking meet in loadpackage,
// while the header package field has its own path in tpackage_Validate.
void ipdfrm::connectPackages()
{
    connect(cmdPAck, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("ipdfrm cmdPAck"), [this] {
            gather();
            int row = 0;
            // The search stops at the first row with a blank package code. With codes in rows 0
            // and 1, the new package goes to row 2; a blank row left by a cancelled add is used
            // again.
            while (!bill_.packages.cell(row, package_col::Package).trimmed().isEmpty())
                ++row;
            bill_.packages.setCell(row, package_col::Package, QString());
            loadpackage(row, true, {}, {}, {}, {});
        });
    });
    connect(cmddelpack, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("ipdfrm cmddelpack"), [this] {
            gather();
            // A stored package goes only while records are unlocked, as it opens only then.
            const QString refusal = removePackageRefusal(bill_, recordsUnlocked);
            if (!refusal.isEmpty()) {
                msgBox(refusal, MsgButtons::Ok, MsgIcon::Critical);
                return;
            }
            // The call takes no row, so the row selected in the grid plays no part in which
            // package goes.
            removeLastPackage(bill_);
            updtpaystat(bill_);
            refreshFromBill();
        });
    });
    connect(MSHFlexGridPAckAGE, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        runHandler(this, QStringLiteral("ipdfrm MSHFlexGridPAckAGE"), [&] {
            const int row = index.row();
            const QString code = bill_.packages.cell(row, package_col::Package);
            if (code.trimmed().isEmpty())
                return;
            // The lock covers stored rows only: a package added since the bill was opened can be
            // edited without unlocking.
            if (!recordsUnlocked && isOldEntry(bill_.packages, row, package_col::OldEntry)) {
                msgBox(QStringLiteral("Sorry the package is locked. Please unlock records "), MsgButtons::Ok,
                       MsgIcon::Critical);
                return;
            }
            gather();
            loadpackage(row, false, code, toDateValue(bill_.packages.cell(row, package_col::DateFrom)).date(),
                        toDateValue(bill_.packages.cell(row, package_col::DateTo)).date(),
                        bill_.packages.cell(row, package_col::Consultant));
        });
    });
    connect(mnudptcons, &QPushButton::clicked, this, [this] {
        runHandler(this, QStringLiteral("ipdfrm mnudptcons"), [this] {
            gather();
            const QVariantMap back = openForm(QStringLiteral("frmdptcons"),
                                              {{QStringLiteral("ipform"), QVariant::fromValue<QObject*>(this)},
                                               {QStringLiteral("syipcauth"), consauth}},
                                              true);
            // A result without "quit" counts as a cancel. The dialog is handed this window and so
            // can reach the bill; the window's own copy of consauth is renewed only when the
            // dialog was not cancelled.
            if (!back.value(QStringLiteral("quit"), true).toBool())
                consauth = bill_.consauth;
            updtpaystat(bill_);
            refreshFromBill();
        });
    });
    // The credit notes, adjustments and refunds of the registration.
    const std::tuple<QPushButton*, const char*, const char*> lists[] = {
        {btnshwcrnote, "CR", "Credit Notes"}, {cmdprevpaymentlist, "BK", "Adjustments"}, {mnushowrefunds, "RF", "Refunds"}};
    for (const auto& [control, kind, caption] : lists) {
        // kind and caption are captured by value because the click comes long after the loop has
        // ended. Both point to string literals, which live as long as the program.
        connect(control, &QPushButton::clicked, this, [this, kind, caption] {
            runHandler(this, QStringLiteral("ipdfrm payment details"), [&] {
                Frmrfdcr details;
                details.ipdno = Text1->text();
                details.kinds = {QString::fromLatin1(kind)};
                details.pcode = tpcode->text();
                details.mecap = QString::fromLatin1(caption);
                details.loadEntryList();
                // runModal returns once the list is closed, so the refresh after it picks up
                // whatever was changed there.
                runModal(&details);
                refreshPayments();
            });
        });
    }
    // Qt hands the events of these three fields to the window's eventFilter before the fields get
    // them.
    for (QWidget* w : std::initializer_list<QWidget*>{tpackage, tpackdatefrom, tadmdttime})
        w->installEventFilter(this);
}

// Opens the package dialog for one row and writes its answer there. The caller chooses the row and
// must have called gather() first, since the closing refresh shows bill_ and not what the fields
// hold.
void ipdfrm::loadpackage(int row, bool isnew, const QString& code, const QDate& from, const QDate& to,
                         const QString& consultant)
{
    const QVariantMap back = forms().open(QStringLiteral("formPAckage"),
                                          {{QStringLiteral("newpack"), isnew},
                                           {QStringLiteral("packcode"), code},
                                           {QStringLiteral("datefrom"), from},
                                           {QStringLiteral("dateto"), to},
                                           {QStringLiteral("ConsCode"), consultant}},
                                          true);
    // On a cancel, or when "quit" is missing, the row keeps what it had. The steps after this
    // block run in both cases.
    if (!back.value(QStringLiteral("quit"), true).toBool()) {
        BillGrid& grid = bill_.packages;
        grid.setCell(row, package_col::Package, back.value(QStringLiteral("tpackcode")).toString());
        grid.setCell(row, package_col::Name, back.value(QStringLiteral("lblpackage")).toString());
        grid.setCell(row, package_col::DateFrom, gridDay(back.value(QStringLiteral("tdatefrom")).toDate().startOfDay()));
        grid.setCell(row, package_col::DateTo, gridDay(back.value(QStringLiteral("tdateto")).toDate().startOfDay()));
        grid.setCell(row, package_col::Consultant, back.value(QStringLiteral("txtcons")).toString());
    }
    // The rooms are matched to the package list first, so that updtpaystat works on a bill whose
    // rooms and packages agree.
    loadpackagesinroom(bill_);
    updtpaystat(bill_);
    refreshFromBill();
}

void ipdfrm::tpackage_Validate()
{
    if (tpackage->text().trimmed().isEmpty()) {
        lblpackage->clear();
        gather();
        // An empty code takes the header package off the bill. gather() comes first so that
        // addpackage works on the current fields, and both dates are then closed to editing as
        // they have no package to belong to.
        addpackage(bill_, {});
        tpackdatefrom->setEnabled(false);
        tpackdateto->setEnabled(false);
    } else {
        CodeLookup lookup;
        lookup.code = tpackage->text();
        lookup.keyField = QStringLiteral("code");
        lookup.table = QStringLiteral("packmast");
        lookup.listQuery = SqlFragment(QStringLiteral("SELECT * FROM PACKMAST"));
        lookup.orderField = QStringLiteral("CODE");
        lookup.listCaption = QStringLiteral("SELECT PACKAGE ");
        // validateCode may return another code than the one typed, or an empty one, so the field
        // is set from its result and the code below reads the field again.
        const QString code = validateCode(lookup);
        tpackage->setText(code);
        if (!code.trimmed().isEmpty()) {
            lblpackage->setText(lookupField(QStringLiteral("code"), code.trimmed(), QStringLiteral("PACKMAST"),
                                            QStringLiteral("name"))
                                    .trimmed());
            // The free days are rounded half to even, so 2.5 becomes 2 and 3.5 becomes 4. They go
            // straight into the bill because the end date below is worked out from them.
            bill_.packageFreeDays = int(roundHalfEven(toNumber(lookupField(
                QStringLiteral("code"), code.trimmed(), QStringLiteral("PACKMAST"), QStringLiteral("freedays")))));
            tpackdateto->setDateTime(packageEndDate(tpackdatefrom->dateTime(), bill_.packageFreeDays));
        }
        tpackdatefrom->setEnabled(true);
        tpackdateto->setEnabled(true);
        // gather() has to follow the new end date: before it, addpackage would see the dates of
        // the previous package.
        gather();
        addpackage(bill_, tpackage->text());
    }
    updtpaystat(bill_);
    refreshFromBill();
}

} // namespace vitalora
