// The test harness can fail silently in ways no other test would notice: these pin it down.

#include "support/child_process.h"
#include "support/fixture.h"
#include "support/golden.h"

#include "data/app_state.h"
#include "data/error.h"
#include "data/ui_ports.h"
#include "ui/form_runner.h"

#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vitalora::test {
namespace {

// Runs the harness against itself: scripted answers to message boxes, inputs and file pickers,
// modal forms driven by callbacks, the form registry, program end, child processes and golden
// comparisons. Where the harness ought to fail a test, the call sits inside
// EXPECT_NONFATAL_FAILURE, which absorbs that failure and fails the test if it did not come.
// Expectations are queued through ui() or modal() first, and the calls that use them up follow.
// makeForm supplies the dialog that the modal and registry tests share.
class HarnessTest : public VitaloraTest {};

TEST_F(HarnessTest, UnexpectedMessageBoxFailsTheTest)
{
    // The macro wants exactly one nonfatal failure holding this text. That is why the EXPECT_EQ
    // nested in the next one works: an answer other than No would be a second failure and break
    // the test.
    EXPECT_NONFATAL_FAILURE(msgBox(QStringLiteral("Record Saved")), "Unexpected message box: \"Record Saved\"");
    // An unexpected question gets the cautious answer.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(msgBox(QStringLiteral("Delete?"), MsgButtons::YesNo), MsgResult::No), "Unexpected message box");
}

TEST_F(HarnessTest, MessageThatDoesNotMatchTheScriptFails)
{
    // The scripted text need only be part of the message: "Saved" is met by "Record Saved" below.
    ui().expectMessage(QStringLiteral("Saved"), MsgResult::Ok);
    // A mismatch must not use up the expectation, or the matching call after it would find the
    // script empty and fail.
    EXPECT_NONFATAL_FAILURE(msgBox(QStringLiteral("Not allowed")), "the script expected a message box \"Saved\"");
    EXPECT_EQ(msgBox(QStringLiteral("Record Saved")), MsgResult::Ok);
}

TEST_F(HarnessTest, ScriptedAnswersComeBackInOrder)
{
    // One queue serves all kinds of dialog, so the calls below must come in this same order.
    ui().expectMessage(QStringLiteral("continue"), MsgResult::Yes)
        .expectInput(QStringLiteral("Password"), QStringLiteral("secret"))
        .expectInput(QStringLiteral("Reason"), std::nullopt)
        .expectOpenFile(QStringLiteral("/tmp/x.db"));
    EXPECT_TRUE(askYesNo(QStringLiteral("Do you want to continue?")));
    EXPECT_EQ(dialogs().input(QStringLiteral("Enter Password"), {}, {}), QStringLiteral("secret"));
    // A scripted nullopt must come back as nullopt, which is not equal to an empty string.
    EXPECT_EQ(dialogs().input(QStringLiteral("Reason"), {}, {}), std::nullopt);
    EXPECT_EQ(dialogs().openFile(QStringLiteral("Find Database"), {}, {}), QStringLiteral("/tmp/x.db"));
    // Only message boxes are recorded, with their full text; the input prompts and the file
    // picker's title stay out.
    EXPECT_EQ(ui().messages(), QStringList{QStringLiteral("Do you want to continue?")});
}

TEST_F(HarnessTest, AnExpectationNeverMetFailsAtTheEnd)
{
    // A script separate from ui(), so that the unmet expectation is reported by the verifyDone
    // call inside the macro.
    ScriptedDialogs script;
    script.expectMessage(QStringLiteral("Saved"));
    EXPECT_NONFATAL_FAILURE(script.verifyDone(), "was never shown");
}

// A small modal form: a text box and OK / Cancel.
QDialog* makeForm()
{
    // The dialog has no parent, so whoever calls makeForm must see to its deletion; the child
    // widgets go with it. Scripts find the widgets by object name, so a renamed one makes
    // findChild return null.
    auto* form = new QDialog;
    form->setObjectName(QStringLiteral("frmAsk"));
    auto* layout = new QVBoxLayout(form);
    auto* text = new QLineEdit(form);
    text->setObjectName(QStringLiteral("txtValue"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), form);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), form);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(text);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    // accept and reject both close the dialog and set the result that runModal hands back.
    QObject::connect(ok, &QPushButton::clicked, form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    return form;
}

TEST_F(HarnessTest, ModalFormDrivenByTheRunnerReturnsWhatTheScriptChose)
{
    // Two expectations for the same form name are met in the order queued: the first run is
    // accepted, the second cancelled.
    modal().expectForm(QStringLiteral("frmAsk"), [](QWidget* form) {
        EXPECT_TRUE(form->isVisible());
        form->findChild<QLineEdit*>(QStringLiteral("txtValue"))->setText(QStringLiteral("typed"));
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    modal().expectForm(QStringLiteral("frmAsk"),
                       [](QWidget* form) { form->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });

    std::unique_ptr<QDialog> first(makeForm());
    EXPECT_EQ(runModal(first.get()), QDialog::Accepted);
    // runModal leaves the dialog alive after it closes, so its fields can still be read here.
    EXPECT_EQ(first->findChild<QLineEdit*>(QStringLiteral("txtValue"))->text(), QStringLiteral("typed"));
    std::unique_ptr<QDialog> second(makeForm());
    EXPECT_EQ(runModal(second.get()), QDialog::Rejected);
}

TEST_F(HarnessTest, UnexpectedOrUnclosedModalFormFails)
{
    std::unique_ptr<QDialog> form(makeForm());
    EXPECT_NONFATAL_FAILURE(runModal(form.get()), "Unexpected modal form frmAsk");
    // Nobody clicked a button, so the runner itself must have closed the form; otherwise the modal
    // loop would never return.
    EXPECT_FALSE(form->isVisible());
    // This callback meets the expectation but does not close the form, which has to count as a
    // failure of its own.
    modal().expectForm(QStringLiteral("frmAsk"), [](QWidget*) {});
    EXPECT_NONFATAL_FAILURE(runModal(form.get()), "left modal form frmAsk open");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(HarnessTest, OpeningAFormByNameGoesThroughTheRegistryAndTheRunner)
{
    // A registration is a pair of functions: the first builds the form from the members passed in,
    // the second reads the members back from it.
    registerForm(QStringLiteral("frmAsk"),
                 {[](const QVariantMap& members) {
                      QDialog* form = makeForm();
                      form->findChild<QLineEdit*>(QStringLiteral("txtValue"))->setText(members.value("txtValue").toString());
                      return form;
                  },
                  [](QWidget* form) {
                      return QVariantMap{
                          {"txtValue", form->findChild<QLineEdit*>(QStringLiteral("txtValue"))->text()}};
                  }});
    modal().expectForm(QStringLiteral("frmAsk"), [](QWidget* form) {
        auto* box = form->findChild<QLineEdit*>(QStringLiteral("txtValue"));
        EXPECT_EQ(box->text(), QStringLiteral("given"));
        box->setText(QStringLiteral("changed"));
        form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    // True before any form is opened, so it tells of registration, and the name is matched without
    // regard to case.
    EXPECT_TRUE(forms().isBuilt(QStringLiteral("FRMASK")));
    // "given" goes through the builder into the box, the script changes it to "changed" and clicks
    // OK, and the reader returns it. modalResult is not among the reader's members; open adds it.
    const QVariantMap out = forms().open(QStringLiteral("frmAsk"), {{"txtValue", "given"}}, true);
    EXPECT_EQ(out.value("txtValue").toString(), QStringLiteral("changed"));
    EXPECT_EQ(out.value("modalResult").toInt(), QDialog::Accepted);
    EXPECT_FALSE(forms().isBuilt(QStringLiteral("frmNeverBuilt")));
}

TEST_F(HarnessTest, EndProgramUnwindsWithoutEndingTheTestProcess)
{
    try {
        endProgram(3);
        FAIL() << "endProgram returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.code, 3);
    }
    // ProgramEnd is not a std::exception, so a handler for those lets it through.
    auto handler = [] {
        // Either return would mean that no ProgramEnd left the lambda, and EXPECT_THROW would
        // fail.
        try {
            endProgram(0);
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    EXPECT_THROW(handler(), ProgramEnd);
}

TEST_F(HarnessTest, EveryTestHasItsOwnProgramFolderAndState)
{
    EXPECT_EQ(programFolder(), QDir(home()).absolutePath());
    EXPECT_TRUE(app().currentUser.isEmpty());
    app().currentUser = QStringLiteral("ZEV");   // must not leak into another test
}

VITALORA_CHILD(echoArgs)
{
    printf("child:%s\n", qPrintable(args.join(QLatin1Char(','))));
    // The return value becomes the child's exit code: two arguments give 2.
    return args.size();
}

TEST_F(HarnessTest, ChildProcessRunsARegisteredRoutine)
{
    // The routine is looked up by this string, which must match the name given to VITALORA_CHILD.
    Child child(QStringLiteral("echoArgs"), {QStringLiteral("a"), QStringLiteral("b")});
    const ChildResult result = child.wait();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.output.contains("child:a,b")) << result.output.constData();
}

TEST_F(HarnessTest, GoldenComparisonReportsWhereTheyDiffer)
{
    // The explicit length 8 counts ESC, G, BILL, CR and LF, and leaves out the literal's closing
    // NUL.
    EXPECT_TRUE(matchesGoldenBytes(QByteArray("\x1bG" "BILL\r\n", 8), QStringLiteral("sample.bin")));
    // The offset counts from zero: ESC is 0, G 1, B 2, I 3, L 4, so the X stands at 5.
    const auto differ = matchesGoldenBytes(QByteArray("\x1bG" "BILX\r\n", 8), QStringLiteral("sample.bin"));
    EXPECT_FALSE(differ);
    EXPECT_NE(std::string(differ.message()).find("offset 5"), std::string::npos) << differ.message();
    EXPECT_TRUE(matchesGoldenText(QStringLiteral("line one\r\nline two\r\n"), QStringLiteral("sample.txt")));
    const auto text = matchesGoldenText(QStringLiteral("line one\nline 2\n"), QStringLiteral("sample.txt"));
    EXPECT_FALSE(text);
    EXPECT_NE(std::string(text.message()).find("line 2"), std::string::npos) << text.message();
    // A golden file that does not exist is a mismatch, so a mistyped name cannot pass unnoticed.
    EXPECT_FALSE(matchesGoldenText(QStringLiteral("x"), QStringLiteral("missing.txt")));
}

}  // namespace
}  // namespace vitalora::test
