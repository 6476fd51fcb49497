// Every registered form opened with the server of the test's own stopped, then once it is back:
// each either opens whole, as it does with the server there (it read nothing), or is closed with
// "This window did not open whole ..." and leaves nothing on screen; a form that read nothing while
// the server was away is one that reads nothing with it back. No form's load runs a handler of its
// own. Once the server is back each numbered window opens whole and its first Ok saves under a
// drawn number; the refund and credit note entry, opened while the server is away, is opened again
// once it is back and saves what the clerk types, as a manager and as a user.

#include "network_fixture.h"
#include "own_cluster.h"

#include "app/program_forms.h"
#include "core/admin_challenge.h"
#include "core/admin_challenge_form.h"
#include "core/menu_tree.h"
#include "core/money_acts.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/formatting.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "ipd/admission/admission_form.h"
#include "ipd/admission/advance_booking_form.h"
#include "ipd/admission/pre_admission_form.h"
#include "ipd/bill/ipd_bill.h"
#include "ipd/bill/ipd_entry_form.h"
#include "ipd/money/new_payment_form.h"
#include "messages/message_forms.h"
#include "masters/billable_masters.h"
#include "masters/entry_form.h"
#include "masters/billable_masters.h"
#include "masters/entry_form.h"
#include "opd/opd_billing_form.h"
#include "opd/opd_visit_type_form.h"
#include "opd/patient_cards_form.h"
#include "opd/refund_entry_form.h"
#include "opd/registration_form.h"
#include "opd/split_receipts_form.h"
#include "panels/tpa_entry_form.h"
#include "printing/report_column_definitions.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "ui/form_runner.h"
#include "ui/grid_cell_editor.h"
#include "ui/window_load.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>

namespace vitalora::test {
namespace {

// The modal forms a load shows, answered as a clerk who goes on answers them; any other is closed.
class AnsweringDriver : public ModalDriver {
public:
    void drive(QWidget* form) override
    {
        seen.append(form->objectName());
        if (auto* kind = qobject_cast<getpattype*>(form))
            kind->cmdGeneral->click();
        else if (auto* visit = qobject_cast<FRMNOPD*>(form))
            visit->cmdnew->click();
        else if (auto* challenge = qobject_cast<FRMCHKRUN*>(form)) {
            const ChallengeRule rule = ChallengeRule::defaults();
            const qint64 code = challenge->Label1->isHidden() ? rule.dateCode(QDate::currentDate())
                                                              : rule.numberCode(challenge->Label1->text().toLongLong());
            challenge->Text1->setText(QString::number(code));
            challenge->Command1->click();
        }
        if (form->isVisible())
            form->hide();
    }
    QStringList seen;
};

// What one opening left: the messages shown, the windows on screen, the statements it ran.
struct Opening {
    QStringList messages;
    QStringList shown;
    QStringList modal;
    QString thrown;
    int statements = 0;
    QStringList handlers;
};

class FormLoadsTest : public VitaloraTest {
protected:
    void SetUp() override
    {
        if (!testingOnPostgres())
            GTEST_SKIP() << "runs with the PostgreSQL tests (its server is its own)";
        VitaloraTest::SetUp();
        registerForTests();
        registerProgramForms();
        keepRegistries();
        kept_ = sessionDefaults();
        sessionDefaults().reopenIntervalMs = 0;
        area_.resize(1200, 760);
        area_.show();
        setMdiArea(&area_);
    }
    void TearDown() override
    {
        if (!testingOnPostgres())
            return;
        closeEverything();
        setMdiArea(nullptr);
        installModalDriver(&modal());
        dbConnection().close();
        sessionDefaults() = kept_;
        VitaloraTest::TearDown();
    }

    // A hospital on the test's own server: the default rows, a patient admitted as IP00001 who paid
    // past the bill, and the settings read as the program reads them at its start.
    void startHospital()
    {
        ASSERT_TRUE(cluster_.made()) << cluster_.failure().toStdString();
        ASSERT_TRUE(cluster_.initAndStart()) << cluster_.failure().toStdString();
        cluster_.createSchemaDatabase(QStringLiteral("hospital"));
        const QString connectString = cluster_.connectString(QStringLiteral("hospital"));
        dbConnection().open(connectString, QStringLiteral("POSTGRES"));
        app().databaseType = QStringLiteral("POSTGRES");
        app().connectString = connectString;
        insertDefaultData(QStringLiteral("pw"));
        for (const char* sql :
             {"insert into PATIENT (code, Name) values ('P1', 'Asha Rao')",
              "insert into CONSMAST (code, Name, spl) values ('C1', 'Dr One', 'GEN')",
              "insert into SPLMAST (code, name) values ('GEN', 'General')",
              "insert into SERVICE (code, name, rate) values ('C1', 'Dr One', 200)",
              "insert into fpre (code) values ('S/O')",
              "insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')",
              "insert into SERVICE (code, name, grp, rate, type) values ('CBC', 'Blood Count', 'LAB', 150, '1')",
              "insert into opdtype (code, name) values ('1', 'General OPD')",
              // An OPD type with its charges, for the visit desk.
              "insert into DMAST (code, name, Main, ordno) values ('D1', 'OPHTHALMOLOGY', 'Y', 1)",
              "insert into SERVICE (code, name, grp, rate) values ('F2', 'Eye first visit', 'D1', 300)",
              "insert into SERVICE (code, name, grp, rate) values ('R2', 'Eye revisit', 'D1', 150)",
              "insert into SERVICE (code, name, grp, rate) values ('X2', 'Eye re-registration', 'D1', 200)",
              "insert into SERVICE (code, name, grp, rate) values ('DR1', 'Dr Mehta', 'D1', 0)",
              "insert into CONSMAST (code, Name, consdays) values ('DR1', 'Dr Mehta', 'Mon-Fri')",
              "insert into OPDTYPE (code, name, FCHCODE, RECHCODE, REFCODE, OPRED, OPGR, OPBL) "
              "values ('2', 'EYE', 'F2', 'R2', 'X2', 10, 0, 300)",
              // A vacant room, for an admission.
              "insert into RTYPE (code, name) values ('GW', 'General ward')",
              "insert into ROOMMAST (code, name, rtype, status) values ('R101', 'Bed R101', 'GW', 'V')",
              "insert into SERVICE (code, name, rate, type) values ('R101', 'Room', 1000, '4')",
              // A panel, for a TPA entry.
              "insert into PANEL (code, Name) values ('P1', 'Star Health')"})
            executeQuery(SqlFragment(QString::fromLatin1(sql)));
        const QDateTime admitted(QDate(2026, 3, 1), QTime(9, 0));
        executeQuery(
            SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, Pcode, amt, totalamt, admission, bdate) "
                                       "values ('IP00001', 'I', 'P1', 100000, 100000, ?, ?)"),
                        {admitted, admitted}));
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (Patno, sno, qty, icode, rate, amt, Bdate) "
                                                "values ('IP00001', '1', 1, 'CBC', 100000, 100000, ?)"),
                                 {admitted}));
        // An OPD bill of the patient's still owed, for a split receipt.
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, Pcode, billno, amt, totalamt, bdate) "
                                                "values ('OP00011', 'O', 'P1', 'OB0011', 300, 300, ?)"),
                                 {admitted}));
        executeQuery(SqlFragment(QStringLiteral("insert into BILLTR (Patno, sno, qty, icode, rate, amt, Bdate) "
                                                "values ('OP00011', '1', 1, 'CBC', 300, 300, ?)"),
                                 {admitted}));
        // The documents the admission's windows draw: the cover page in the program folder, the
        // consent form where its opener names it.
        for (const QString& path : {QDir(programFolder()).filePath(QStringLiteral("COVERP.RPT")), documentPath()}) {
            Report layout;
            layout.Areas(QStringLiteral("RH")).Sections(1).AddTextObject(QStringLiteral("{[consinch]}"), 100, 300);
            saveReportFile(layout, path);
        }
        QFile text(textPath());
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("A text to print\r\n");
        text.close();
        loadTuningCache();
        app().currentUser = QStringLiteral("ZEV");
        setLoggedInRole(QStringLiteral("MANAGER"));
        // Paid past the bill: a refund is due.
        PaymentEntry paid = newPayment(QStringLiteral("101000"));
        paid.patno = QStringLiteral("IP00001");
        ASSERT_TRUE(savePayment(paid).saved);
    }
    void stopServer()
    {
        ASSERT_TRUE(cluster_.pgCtl({QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast")}))
            << cluster_.failure().toStdString();
        // The loss found by one statement first, as a workstation finds it at its next click.
        EXPECT_THROW(serverDate(), DbError);
    }
    void startServer()
    {
        ASSERT_TRUE(cluster_.pgCtl({QStringLiteral("start")})) << cluster_.failure().toStdString();
        serverDate(); // the session opened again before the first window
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The windows on screen: the main window's children and windows of their own.
    QList<QWidget*> onScreen() const
    {
        QList<QWidget*> shown;
        for (QMdiSubWindow* sub : area_.subWindowList())
            if (sub->isVisible())
                shown.append(sub->widget() ? sub->widget() : sub);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &area_ && w != &ipdBill_ && w->isVisible() && !qobject_cast<QMdiSubWindow*>(w))
                shown.append(w);
        return shown;
    }
    void closeEverything()
    {
        for (QMdiSubWindow* sub : area_.subWindowList())
            sub->close();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &area_ && w != &ipdBill_ && w->isVisible())
                w->close();
        settle();
        // What a closed window left behind (a modal form is kept by its opener until it is read).
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &area_ && w != &ipdBill_ && !w->parentWidget() && !w->inherits("QMenu"))
                delete w;
        settle();
    }

    // The members a form is opened with: those its openers hand it, else its menu command's.
    QVariantMap membersOf(const QString& form)
    {
        // The report windows show the rows their report read, and nothing else.
        const QVariantMap rows{{QStringLiteral("COLL"), QVariant::fromValue(std::make_shared<reportColumnList>())},
                               {QStringLiteral("labelcoll"), QVariant::fromValue(std::make_shared<labelTotalList>())},
                               {QStringLiteral("rs"),
                                QVariant::fromValue(std::make_shared<Recordset>(std::make_shared<Recordset::Data>()))}};
        const QHash<QString, QVariantMap> given{
            {QStringLiteral("frmzevreportinggrid"), rows},
            {QStringLiteral("testform"), rows},
            {QStringLiteral("ipdfrm"), {{QStringLiteral("ipdno"), QStringLiteral("IP00001")}}},
            {QStringLiteral("frmdptcons"), {{QStringLiteral("ipform"), QVariant::fromValue<QObject*>(&ipdBill_)}}},
            {QStringLiteral("frmcrconsentform"),
             {{QStringLiteral("location"), documentPath()}, {QStringLiteral("patno"), QStringLiteral("IP00001")}}},
            {QStringLiteral("frmdosedit"), {{QStringLiteral("flname"), textPath()}}},
        };
        if (given.contains(form.toLower()))
            return given.value(form.toLower());
        static const QHash<QString, QVariantMap> openers = [] {
            QHash<QString, QVariantMap> byForm;
            for (const MenuEntry& entry : menuTree())
                if (entry.command.kind == CommandKind::Form && !byForm.contains(entry.command.target.toLower()))
                    byForm.insert(entry.command.target.toLower(), entry.command.members);
            for (const MainWindowProcedure& p : unboundProcedures())
                if (p.command.kind == CommandKind::Form && !byForm.contains(p.command.target.toLower()))
                    byForm.insert(p.command.target.toLower(), p.command.members);
            return byForm;
        }();
        return openers.value(form.toLower());
    }

    Opening open(const QString& name, const QVariantMap& members)
    {
        Opening o;
        const qsizetype before = ui().messages().size();
        driver_.seen.clear();
        clearHandlersRunInLoads();
        dbConnection().setStatementWatcher([&o](const SqlFragment& sql) {
            // The form memory never stops a window (its failure is only logged).
            if (!sql.text.contains(QStringLiteral("TAGMEMO"), Qt::CaseInsensitive))
                ++o.statements;
        });
        try {
            openForm(name, members, false);
        } catch (const Error& e) {
            o.thrown = e.description();
        }
        settle();
        dbConnection().setStatementWatcher({});
        o.messages = ui().messages().mid(before);
        for (QWidget* w : onScreen())
            o.shown.append(w->objectName());
        o.shown.sort();
        o.modal = driver_.seen;
        o.handlers = handlersRunInLoads();
        closeEverything();
        return o;
    }

    // The numbers the table's documents carry.
    static QSet<QString> numbers(const QString& table, const QString& column)
    {
        QSet<QString> found;
        for (Recordset rs = openRecordset(SqlFragment(QStringLiteral("select %1 from %2").arg(column, table)));
             !rs.eof(); rs.moveNext())
            found.insert(nullToText(rs.value(0)).trimmed());
        return found;
    }

    QString documentPath() const { return home() + QStringLiteral("/consent.rpt"); }
    QString textPath() const { return home() + QStringLiteral("/printed.txt"); }

    OwnCluster cluster_;
    QMdiArea area_;
    ipdfrm ipdBill_; // the IPD bill the department concessions open over
    AnsweringDriver driver_;
    SessionSettings kept_;
};

QString said(const Opening& o)
{
    return QStringLiteral("shown [%1] messages [%2] modal [%3]%4")
        .arg(o.shown.join(u','), o.messages.join(u" | "), o.modal.join(u','),
             o.thrown.isEmpty() ? QString() : QStringLiteral(" thrown: ") + o.thrown);
}

TEST_F(FormLoadsTest, EveryRegisteredFormOpensWholeOrNotAtAllWhileTheServerIsAway)
{
    ASSERT_NO_FATAL_FAILURE(startHospital());
    installModalDriver(&driver_);
    ui().noteUnexpectedMessages(true);
    QStringList names = registeredForms().keys();
    names.sort();

    ASSERT_NO_FATAL_FAILURE(stopServer());
    QHash<QString, Opening> away;
    for (const QString& name : names)
        away.insert(name, open(name, membersOf(name)));
    ASSERT_NO_FATAL_FAILURE(startServer());
    QHash<QString, Opening> back;
    for (const QString& name : names)
        back.insert(name, open(name, membersOf(name)));

    QStringList readNothing, closed;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const Opening& a = away.value(name);
        const Opening& b = back.value(name);
        EXPECT_TRUE(a.handlers.isEmpty() && b.handlers.isEmpty())
            << "its load runs a handler of its own: " << (a.handlers + b.handlers).join(u", ").toStdString();
        EXPECT_TRUE(b.thrown.isEmpty()) << said(b).toStdString();
        if (b.statements > 0) {
            EXPECT_EQ(a.messages.join(u" | ").toStdString(), notOpenedWholeText().toStdString())
                << "away: " << said(a).toStdString();
            EXPECT_TRUE(a.shown.isEmpty()) << "away: " << said(a).toStdString();
            EXPECT_TRUE(a.thrown.isEmpty()) << "away: " << said(a).toStdString();
            closed.append(name);
        } else {
            EXPECT_EQ(said(a).toStdString(), said(b).toStdString())
                << "it read nothing: it opens alike with the server or without";
            readNothing.append(name);
        }
    }
    QTextStream(stdout) << "forms that read nothing: " << readNothing.size()
                        << "\nforms whose load reads the database (" << closed.size()
                        << "), each closed while the server was away: " << closed.join(u' ') << Qt::endl;
}

// A numbered window as the clerk uses it: opened by name, typed into, its Ok pressed, the save's
// messages answered. Its document is a row of table, its number in column.
struct NumberedWindow {
    const char* form;
    QVariantMap members;
    const char* table;
    const char* column;
    std::function<void(QWidget* window)> type;
    std::function<void(QWidget* window)> ok;
    QList<std::pair<const char*, MsgResult>> said = {};  // at the Ok
    QList<std::pair<const char*, MsgResult>> asked = {}; // while it is typed into
};

template <typename Form> Form& as(QWidget* window)
{
    return *static_cast<Form*>(window);
}

void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(FormLoadsTest, OnceTheServerIsBackEveryNumberedWindowOpensWholeAndItsFirstOkSavesUnderADrawnNumber)
{
    ASSERT_NO_FATAL_FAILURE(startHospital());
    installModalDriver(&driver_);
    const auto typeMoney = [](QWidget* w) {
        auto& f = as<MoneyEntryWindow>(w);
        typeInto(f.tpatno, QStringLiteral("IP00001"));
        typeInto(f.tamt, QStringLiteral("100"));
    };
    const NumberedWindow windows[] = {
        {"frmNewpay",
         {{QStringLiteral("newentry"), true}},
         "PAYMENT",
         "rectno",
         [](QWidget* w) {
             typeInto(as<frmNewpay>(w).tpatno, QStringLiteral("IP00001"));
             typeInto(as<frmNewpay>(w).tamt, QStringLiteral("1,250"));
         },
         [](QWidget* w) { click(as<frmNewpay>(w).Command1); }},
        {"formrefpay",
         {{QStringLiteral("newentry"), true}},
         "PAYMENT",
         "rectno",
         typeMoney,
         [](QWidget* w) { click(as<MoneyEntryWindow>(w).Command1); },
         {{" SAVED", MsgResult::Ok}}},
        {"frmcrnote",
         {{QStringLiteral("newentry"), true}},
         "PAYMENT",
         "rectno",
         typeMoney,
         [](QWidget* w) { click(as<MoneyEntryWindow>(w).Command1); },
         {{" SAVED", MsgResult::Ok}}},
        {"frmzqmsg",
         {},
         "zqmsg",
         "code",
         [](QWidget* w) {
             auto& f = as<frmzqmsg>(w);
             f.Combo1->setFocus();
             QTest::keyClicks(f.Combo1->lineEdit(), QStringLiteral("ZEV"));
             f.txtmsg->setFocus();
             QTest::keyClicks(f.txtmsg, QStringLiteral("Ward 3 needs linen"));
         },
         [](QWidget* w) { click(as<frmzqmsg>(w).Command1); },
         {{"Message Sent", MsgResult::Ok}}},
        {"frmadvancebook",
         {},
         "BILLS",
         "patno",
         [](QWidget* w) {
             auto& f = as<frmadvancebook>(w);
             f.tpatno->setFocus(); // each number drawn as its box is entered
             f.tpcode->setFocus();
             typeInto(f.tpatname, QStringLiteral("Asha Nair"));
             f.TSEX->setCurrentRow(1);
             typeInto(f.trefby, QStringLiteral("C1"));
             typeInto(f.tconsin, QStringLiteral("C1"));
             f.tadmission->setDate(f.tbdate->date().addDays(3));
             f.trcptno->setFocus();
             typeInto(f.tamt, QStringLiteral("5000"));
         },
         [](QWidget* w) { click(as<frmadvancebook>(w).Command1); },
         {{"Record Saved", MsgResult::Ok}}},
        {"unanopd",
         {{QStringLiteral("OPDType"), QStringLiteral("2")}},
         "PAYMENT",
         "rectno",
         [](QWidget* w) {
             auto& f = as<unanopd>(w);
             f.tpcode->setFocus(); // the patient code drawn as the box is entered
             QTest::keyClick(f.tpcode, Qt::Key_Return);
             typeInto(f.tpatname, QStringLiteral("Kavya Rao"));
             typeInto(f.TSEX, QStringLiteral("f"));
             typeInto(f.tage, QStringLiteral("29"));
             typeInto(f.Tcons, QStringLiteral("DR1"));
         },
         [](QWidget* w) { click(as<unanopd>(w).savebt); }},
        {"frmnewOPD",
         {},
         "BILLS",
         "patno",
         [](QWidget* w) {
             auto& f = as<frmnewOPD>(w);
             typeInto(f.tpatname, QStringLiteral("Asha Rao"));
             typeInto(f.tage, QStringLiteral("34"));
             typeInto(f.tconsin, QStringLiteral("C1"));
         },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_F11); },
         {{"OPD Card saved with OPD No.", MsgResult::Ok}}},
        {"frmnewipdreg",
         {{QStringLiteral("newentry"), true}},
         "BILLS",
         "patno",
         [](QWidget* w) {
             auto& f = as<frmnewipdreg>(w);
             typeInto(f.tpatname, QStringLiteral("Ravi Kumar"));
             typeInto(f.tage, QStringLiteral("52"));
             typeInto(f.trefby, QStringLiteral("C1"));
             typeInto(f.tconsin, QStringLiteral("C1"));
             typeInto(f.troomno, QStringLiteral("R101"));
         },
         [](QWidget* w) { click(as<frmnewipdreg>(w).Command1); },
         {{"Are you sure that you want to save the record", MsgResult::Yes},
          {"IPD SAVED WITH IPD NO", MsgResult::Ok},
          {"Record Saved", MsgResult::Ok}}},
        {"acctformopd",
         {},
         "BILLS",
         "patno",
         [](QWidget* w) {
             // A walk-in (the patient kind answered at the opening) with one test.
             auto& f = as<acctformopd>(w);
             f.tpcode->setFocus();
             click(f.gobt);
             typeInto(f.tname, QStringLiteral("Ravi Kumar"));
             f.tage->clear();
             typeInto(f.tage, QStringLiteral("40"));
             f.fg1->setFocus();
             f.fg1->setCurrentCell(0, opd_col::Service);
             QTest::keyClicks(f.fg1, QStringLiteral("C"));
             auto* editor = qobject_cast<QLineEdit*>(GridCellEditor::of(f.fg1)->editor());
             ASSERT_NE(editor, nullptr);
             QTest::keyClicks(editor, QStringLiteral("BC"));
             QTest::keyClick(editor, Qt::Key_Return);
         },
         [](QWidget* w) { QTest::keyClick(w, Qt::Key_F11); }},
        {"PreAdmission",
         {},
         "prebills",
         "code",
         [](QWidget* w) {
             auto& f = as<PreAdmission>(w);
             f.Txtpadno->setFocus(); // the number drawn as its box is entered
             f.SSTab1->setCurrentIndex(0);
             f.txtpcode->setFocus();
             QTest::keyClick(f.txtpcode, Qt::Key_Return);
             typeInto(f.findChild<QLineEdit*>(QStringLiteral("txtpname")), QStringLiteral("Asha Nair"));
         },
         [](QWidget* w) { click(as<PreAdmission>(w).Command2); },
         {{"Data saved ", MsgResult::Ok}},
         {{"You have entered a new patient code!!", MsgResult::Yes}}},
        {"frmTPA",
         {},
         "TPAMAST",
         "Admno",
         [](QWidget* w) {
             auto& f = as<frmTPA>(w);
             f.tadmno->setFocus(); // the number proposed as its box is entered, accepted on leaving it
             QTest::keyClick(f.tadmno, Qt::Key_Tab);
             for (const auto& [box, text] : {std::pair{f.tpanel, "P1"},
                                             {f.tpanelid, "STAR-778"},
                                             {f.TempName, "Ravi Kumar"},
                                             {f.Tpatcode, "P00042"},
                                             {f.tpname, "Ravi Kumar"}}) {
                 box->setFocus();
                 QTest::keyClicks(box, QString::fromLatin1(text));
                 QTest::keyClick(box, Qt::Key_Tab);
             }
         },
         [](QWidget* w) { click(as<frmTPA>(w).savebtn); }},
        {"frmaddbillopd",
         {},
         "zq_patient_payment",
         "Code",
         [](QWidget* w) {
             // The patient's OPD bill marked at what it still owes.
             auto& f = as<frmaddbillopd>(w);
             typeInto(f.txtipdno, QStringLiteral("P1"));
             click(f.cmdshow);
             f.fg1->setFocus();
             f.fg1->setCurrentCell(0, split_col::BillNo);
             QTest::keyClick(f.fg1, Qt::Key_Space);
         },
         [](QWidget* w) { click(as<frmaddbillopd>(w).cmdsave); },
         {{"Data Saved", MsgResult::Ok}}},
        // The IPD bill opens the admission's bill and saves its lines on it.
        {"ipdfrm",
         {{QStringLiteral("ipdno"), QStringLiteral("IP00001")}},
         "BILLTR",
         "patno || '/' || sno",
         [](QWidget* w) {
             auto& f = as<ipdfrm>(w);
             IpdBill& bill = f.bill();
             int row = 0;
             while (!bill.services.cell(row, service_col::Service).isEmpty())
                 ++row;
             bill.services.setCell(row, service_col::Date, QStringLiteral("03/Mar/2026 10:15"));
             bill.services.setCell(row, service_col::Service, QStringLiteral("CBC"));
             bill.services.setAmount(row, service_col::Rate, vitalora::Amount::rounded(150));
             bill.services.setCell(row, service_col::Qty, QStringLiteral("1"));
             bill.services.setAmount(row, service_col::Amount, vitalora::Amount::rounded(150));
             f.refreshFromBill();
         },
         [](QWidget* w) { click(as<ipdfrm>(w).savecont); }},
    };
    ASSERT_NO_FATAL_FAILURE(stopServer());
    for (const NumberedWindow& n : windows) {
        SCOPED_TRACE(n.form);
        ui().expectMessage(notOpenedWholeText());
        openForm(QString::fromLatin1(n.form), n.members, false);
        settle();
        EXPECT_TRUE(onScreen().isEmpty()) << "no window stays without its number";
        ui().verifyDone();
    }
    ASSERT_NO_FATAL_FAILURE(startServer());
    int saved = 0;
    for (const NumberedWindow& n : windows) {
        SCOPED_TRACE(n.form);
        const QString table = QString::fromLatin1(n.table);
        const QString column = QString::fromLatin1(n.column);
        const QSet<QString> before = numbers(table, column);
        openForm(QString::fromLatin1(n.form), n.members, false);
        settle();
        const QList<QWidget*> shown = onScreen();
        ASSERT_EQ(shown.size(), 1) << "the window opens whole once the server is back";
        QWidget* window = shown.first();
        window->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->window())) << "in front, where the clerk types";
        for (const auto& [text, answer] : n.asked)
            ui().expectMessage(QString::fromLatin1(text), answer);
        n.type(window);
        for (const auto& [text, answer] : n.said)
            ui().expectMessage(QString::fromLatin1(text), answer);
        n.ok(window);
        settle();
        const QSet<QString> added = numbers(table, column) - before;
        ASSERT_EQ(added.size(), 1) << "one document saved";
        EXPECT_FALSE(added.begin()->isEmpty()) << "under its drawn number";
        ++saved;
        ui().verifyDone();
        closeEverything();
    }
    QTextStream(stdout) << "numbered windows saved once the server was back: " << saved << Qt::endl;
}

// The refund and credit note entry opened while the server is away used to stay with no number and
// the date 01/01/2000 00:00, and refuse every Ok once the server was back: now it does not open, and
// opened again once the server is back it shows its drawn number and today, and saves what the
// clerk types under that number, for a manager as for a user.
TEST_F(FormLoadsTest, TheRefundAndCreditNoteEntryOpenedOnceTheServerIsBackSavesWhatIsTypedUnderItsDrawnNumber)
{
    ASSERT_NO_FATAL_FAILURE(startHospital());
    for (const char* role : {"MANAGER", "USER"}) {
        setLoggedInRole(QString::fromLatin1(role));
        for (const char* form : {"formrefpay", "frmcrnote"}) {
            SCOPED_TRACE(std::string(form) + " as " + role);
            ASSERT_NO_FATAL_FAILURE(stopServer());
            ui().expectMessage(notOpenedWholeText());
            openForm(QString::fromLatin1(form), {{QStringLiteral("newentry"), true}}, false);
            settle();
            EXPECT_TRUE(onScreen().isEmpty()) << "no entry window without its number";
            ui().verifyDone();

            ASSERT_NO_FATAL_FAILURE(startServer());
            openForm(QString::fromLatin1(form), {{QStringLiteral("newentry"), true}}, false);
            settle();
            ASSERT_EQ(onScreen().size(), 1);
            auto& entry = as<MoneyEntryWindow>(onScreen().first());
            entry.window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(entry.window()));
            const QString number = entry.trcpt->text().trimmed();
            EXPECT_FALSE(number.isEmpty()) << "its number drawn as it opened";
            EXPECT_GT(entry.tpaydt->date().year(), 2000);
            typeInto(entry.tpatno, QStringLiteral("IP00001"));
            typeInto(entry.tamt, QStringLiteral("100"));
            ui().expectMessage(number + QStringLiteral(" SAVED"));
            click(entry.Command1);
            settle();
            EXPECT_EQ(
                nullToText(openRecordset(SqlFragment(QStringLiteral("select amt from PAYMENT where rectno = ? and "
                                                                    "patno = 'IP00001'"),
                                                     {number}))
                               .value(0)),
                u"100")
                << "saved under the number it showed";
            ui().verifyDone();
            closeEverything();
        }
    }
}

// The table-driven masters are made by their procedures, not opened by name: their load goes
// through the opener all the same, so a master opened while the server is away leaves nothing on
// screen, and the patient master opened for a new entry once it is back shows the code it drew.
TEST_F(FormLoadsTest, AMasterOpenedWhileTheServerIsAwayLeavesNothingAndOpensWholeOnceItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(startHospital());
    ASSERT_NO_FATAL_FAILURE(stopServer());
    for (const auto& open : {std::function<void()>([] { openDepartmentMaster(); }),
                             std::function<void()>([] { openPatientMaster(true); })}) {
        ui().expectMessage(notOpenedWholeText());
        open();
        settle();
        EXPECT_TRUE(onScreen().isEmpty());
        ui().verifyDone();
    }
    ASSERT_NO_FATAL_FAILURE(startServer());
    openPatientMaster(true);
    settle();
    const QList<QWidget*> shown = onScreen();
    ASSERT_EQ(shown.size(), 1);
    auto* master = qobject_cast<dbformgrid*>(shown.first());
    ASSERT_NE(master, nullptr);
    QString code;
    for (qsizetype i = 0; i < master->contcol.count(); ++i) {
        const txprops& box = master->contcol.item(QString::number(i));
        if (box.csource.compare(QLatin1String("CODE"), Qt::CaseInsensitive) == 0)
            code = box.cont.data()->property("text").toString();
    }
    EXPECT_EQ(code, u"P00002") << "the new patient's code drawn as it opened";
    closeEverything();
}

} // namespace
} // namespace vitalora::test
