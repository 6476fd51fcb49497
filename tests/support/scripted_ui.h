#pragma once
// Scripted stand-ins for the user: answers to message, input and file boxes given in advance, and
// drivers for modal forms. A box or form that the script did not expect fails the test.

#include "data/ui_ports.h"
#include "ui/form_runner.h"

#include <QFont>
#include <QStringList>
#include <deque>
#include <functional>

namespace vitalora::test {

class ScriptedDialogs : public Dialogs {
public:
    // A message box whose text contains textPart (empty: any text), answered with answer;
    // whenShown (optional) runs while the box stands, to look at the form behind it.
    ScriptedDialogs& expectMessage(const QString& textPart, MsgResult answer = MsgResult::Ok,
                                   std::function<void()> whenShown = {});
    // A message box whose text contains textPart, answered with Enter: its default button.
    ScriptedDialogs& expectEnter(const QString& textPart);
    // An input box whose prompt contains promptPart; std::nullopt answers Cancel.
    ScriptedDialogs& expectInput(const QString& promptPart, std::optional<QString> answer);
    // File, printer, font and colour choosers; an empty text answers Cancel.
    ScriptedDialogs& expectOpenFile(const QString& path);
    ScriptedDialogs& expectSaveFile(const QString& path);
    ScriptedDialogs& expectPrinter(const QString& name);
    // The colour chooser; std::nullopt answers Cancel.
    ScriptedDialogs& expectColour(std::optional<QColor> colour);
    // The font chooser; std::nullopt answers Cancel.
    ScriptedDialogs& expectFont(std::optional<QFont> font);

    // A message box that a run may show any number of times, or never (a question the run itself
    // asks of some reports only): whenever one whose text contains textPart stands where the script
    // expects no other, it is answered with Enter, its default button.
    ScriptedDialogs& enterWheneverShown(const QString& textPart)
    {
        standing_.append(textPart);
        return *this;
    }

    // While on, a message box the script does not expect is noted (messages()) and answered with
    // its most cautious button instead of failing the test, and any other box it does not expect
    // is cancelled: for a test that runs many reports or commands and looks at what they did.
    ScriptedDialogs& noteUnexpectedMessages(bool on)
    {
        noteUnexpected_ = on;
        return *this;
    }

    // Every message box text shown so far, the icon of each, and every wait-window text.
    const QStringList& messages() const { return messages_; }
    const QList<MsgIcon>& messageIcons() const { return messageIcons_; }
    const QStringList& waitTexts() const { return waitTexts_; }
    // The maximum of each progress window shown (and each maximum it was given later), and every
    // value its bar was set to, in order.
    const QList<qsizetype>& progressMaxima() const { return progressMaxima_; }
    const QList<qsizetype>& progressValues() const { return progressValues_; }
    // Progress windows shown as the program shows them ("Performing Task", PRMSG), besides being
    // recorded: for tests that watch the window itself.
    void showProgressWindows(bool shown) { progressShown_ = shown; }
    // The path each save dialog was opened on, in order.
    const QStringList& suggestedSaves() const { return suggestedSaves_; }
    // Fails the test for each expectation still waiting.
    void verifyDone();

    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& suggested, const QString& filter) override;
    QString choosePrinter(const QString& current) override;
    std::optional<QFont> chooseFont(const QFont& current) override;
    std::optional<QColor> chooseColour(const QColor& current) override;
    std::unique_ptr<WaitWindow> showWait(const QString& text, const QString& footer) override;
    std::unique_ptr<WaitWindow> showProgress(const QString& caption, qsizetype maximum) override;

private:
    enum class Kind { Message, Input, OpenFile, SaveFile, Printer, Colour, Font };
    struct Step {
        Kind kind;
        QString match;
        MsgResult answer = MsgResult::Ok;
        std::optional<QString> text = {};
        std::function<void()> whenShown = {};
        std::optional<QColor> colour = {};
        std::optional<QFont> font = {};
        bool enter = false;
    };
    std::optional<Step> take(Kind kind, const QString& shown);

    std::deque<Step> steps_;
    bool noteUnexpected_ = false;
    QStringList standing_;
    QStringList messages_;
    QList<MsgIcon> messageIcons_;
    QStringList waitTexts_;
    QList<qsizetype> progressMaxima_;
    QList<qsizetype> progressValues_;
    bool progressShown_ = false;
    QStringList suggestedSaves_;
};

// A report saved to a file as the clerk saves it: the save question answered with name in the
// program folder's reports, then the message that says where the file went. ui: the installed
// dialogs (those of the test when left out). The path the report is written to.
QString expectReportSaved(const QString& name, ScriptedDialogs* ui = nullptr);

// Drives modal forms: each runModal takes the next script in order.
class ScriptedForms : public ModalDriver {
public:
    using Script = std::function<void(QWidget* form)>;
    // objectName: the form expected (empty: any form).
    ScriptedForms& expectForm(const QString& objectName, Script script);
    // The next search list (lISTfORM): notes its caption and the codes of keyColumn it offers (when
    // asked), then types keys and takes the row; empty keys leave it with Escape.
    ScriptedForms& expectSearchList(const QString& keys, QString* caption = nullptr, QStringList* codes = nullptr,
                                    const QString& keyColumn = QStringLiteral("code"));
    void verifyDone();
    void drive(QWidget* form) override;

private:
    std::deque<std::pair<QString, Script>> scripts_;
};

}  // namespace vitalora::test
