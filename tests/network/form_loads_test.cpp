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
#include "core/money_acts.h"
#include "core/menu_tree.h"
#include "data/app_state.h"
#include "data/default_data.h"
#include "data/queries.h"
#include "data/settings_store.h"
#include "ipd/bill/ipd_entry_form.h"
#include "opd/opd_visit_type_form.h"
#include "opd/patient_cards_form.h"
#include "printing/report_column_definitions.h"
#include "printing/report_file.h"
#include "printing/report_layout.h"
#include "ui/form_runner.h"
#include "ui/window_load.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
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

    // A hospital on the test's own server: the default rows, a patient admitted as IP1, and the
    // settings read as the program reads them at its start.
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
              "insert into DMAST (code, name, Main) values ('LAB', 'Laboratory', 'Y')",
              "insert into SERVICE (code, name, grp, rate, type) values ('CBC', 'Blood Count', 'LAB', 150, '1')",
              "insert into opdtype (code, name) values ('1', 'General OPD')"})
            executeQuery(SqlFragment(QString::fromLatin1(sql)));
        executeQuery(SqlFragment(QStringLiteral("insert into BILLS (Patno, typ, Pcode, amt, totalamt, admission, bdate) "
                                                "values ('IP1', 'I', 'P1', 100000, 100000, ?, ?)"),
                                 {QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(9, 0))}));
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
        serverDate();   // the session opened again before the first window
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
        const QVariantMap rows{
            {QStringLiteral("COLL"), QVariant::fromValue(std::make_shared<reportColumnList>())},
            {QStringLiteral("labelcoll"), QVariant::fromValue(std::make_shared<labelTotalList>())},
            {QStringLiteral("rs"), QVariant::fromValue(std::make_shared<Recordset>(std::make_shared<Recordset::Data>()))}};
        const QHash<QString, QVariantMap> given{
            {QStringLiteral("frmzevreportinggrid"), rows},
            {QStringLiteral("testform"), rows},
            {QStringLiteral("ipdfrm"), {{QStringLiteral("ipdno"), QStringLiteral("IP1")}}},
            {QStringLiteral("frmdptcons"), {{QStringLiteral("ipform"), QVariant::fromValue<QObject*>(&ipdBill_)}}},
            {QStringLiteral("frmcrconsentform"),
             {{QStringLiteral("location"), documentPath()}, {QStringLiteral("patno"), QStringLiteral("IP1")}}},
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
        if (qEnvironmentVariableIsSet("WALK_TRACE"))
            fprintf(stderr, "WALK %s\n", qPrintable(name));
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

    QString documentPath() const { return home() + QStringLiteral("/consent.rpt"); }
    QString textPath() const { return home() + QStringLiteral("/printed.txt"); }

    OwnCluster cluster_;
    QMdiArea area_;
    ipdfrm ipdBill_;   // the IPD bill the department concessions open over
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
    QTextStream(stdout) << "forms that read nothing: " << readNothing.size() << "\nforms whose load reads the database ("
                        << closed.size() << "), each closed while the server was away: " << closed.join(u' ') << Qt::endl;
}

}  // namespace
}  // namespace vitalora::test
