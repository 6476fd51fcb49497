/*
 * Plays the user for the code under test: the expect calls queue steps, and the dialog overrides
 * answer from the front of that queue. take() compares kind and text and pops a step on a match,
 * so steps must be queued in the order in which the boxes appear. message() looks at the queue
 * itself first, because it also has standing answers and cautious fallbacks. Wait windows write
 * what they are told into lists of the ScriptedDialogs that made them. Modal forms have a queue of
 * their own, which drive() works through; verifyDone() on either class turns leftovers into
 * failures.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include "data/app_state.h"
#include "data/recordset.h"
#include "ui/search_list_form.h"
#include "ui/wait_window.h"

#include <QDir>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace vitalora::test {

namespace {
// Indexed by the value of ScriptedDialogs::Kind, so the names must keep the order of that enum:
// Kind::SaveFile is 3 and gives "save-file box". A kind added there needs a name here too, or the
// index runs past the array.
const char* kindName(int kind)
{
    static const char* names[] = {"message box", "input box", "open-file box", "save-file box", "printer box",
                                  "colour box", "font box"};
    return names[kind];
}

// The buttons of a message box, from the left.
QList<MsgResult> boxButtons(MsgButtons buttons)
{
    // message() finds the default button by its position in these lists, so the order within a
    // list decides what Enter answers.
    switch (buttons) {
    case MsgButtons::Ok: return {MsgResult::Ok};
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    }
    return {MsgResult::Ok};
}

// Notes what the program tells a wait window in lists that belong to the ScriptedDialogs, which
// must therefore outlive the window. progress and maxima may be null, as showWait() leaves them,
// and such values are then not noted. shown, when given, is a real window owned here.
class RecordingWaitWindow : public WaitWindow {
public:
    explicit RecordingWaitWindow(QStringList* log, QList<qsizetype>* progress = nullptr,
                                 QList<qsizetype>* maxima = nullptr, std::unique_ptr<WaitWindow> shown = {})
        : log_(log), progress_(progress), maxima_(maxima), shown_(std::move(shown))
    {
    }
    void setText(const QString& text) override
    {
        log_->append(text);
        if (shown_)
            shown_->setText(text);
    }
    void setFooter(const QString& text) override { log_->append(text); }
    void setProgress(qsizetype value) override
    {
        if (progress_)
            progress_->append(value);
        if (shown_)
            shown_->setProgress(value);
    }
    void setProgressMaximum(qsizetype maximum) override
    {
        if (maxima_)
            maxima_->append(maximum);
        if (shown_)
            shown_->setProgressMaximum(maximum);
    }

private:
    QStringList* log_;
    QList<qsizetype>* progress_;
    QList<qsizetype>* maxima_;
    std::unique_ptr<WaitWindow> shown_;
};
}  // namespace

ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& textPart, MsgResult answer,
                                                std::function<void()> whenShown)
{
    // Steps are filled by position, so these braces depend on the order of the fields in Step:
    // kind, match, answer, text, whenShown, colour, font, enter.
    steps_.push_back(Step{Kind::Message, textPart, answer, {}, std::move(whenShown)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectEnter(const QString& textPart)
{
    Step step{Kind::Message, textPart};
    // With enter set, message() works out the answer from the box's own buttons and ignores the
    // step's answer field.
    step.enter = true;
    steps_.push_back(std::move(step));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectColour(std::optional<QColor> colour)
{
    steps_.push_back(Step{Kind::Colour, {}, MsgResult::Ok, {}, {}, colour});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectFont(std::optional<QFont> font)
{
    steps_.push_back(Step{Kind::Font, {}, MsgResult::Ok, {}, {}, {}, std::move(font)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectInput(const QString& promptPart, std::optional<QString> answer)
{
    steps_.push_back(Step{Kind::Input, promptPart, MsgResult::Ok, std::move(answer)});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectOpenFile(const QString& path)
{
    // match stays empty, which fits any title; the path travels in text, where openFile() picks it
    // up.
    steps_.push_back(Step{Kind::OpenFile, {}, MsgResult::Ok, path});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(const QString& path)
{
    steps_.push_back(Step{Kind::SaveFile, {}, MsgResult::Ok, path});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPrinter(const QString& name)
{
    steps_.push_back(Step{Kind::Printer, {}, MsgResult::Ok, name});
    return *this;
}

void ScriptedDialogs::verifyDone()
{
    for (const Step& step : steps_)
        ADD_FAILURE() << "Expected " << kindName(static_cast<int>(step.kind)) << " \"" << step.match.toStdString()
                      << "\" was never shown";
    // Cleared so that a second call does not report the same steps again.
    steps_.clear();
}

// Looks at the front step alone and compares without regard to case. A mismatch leaves that step
// queued: if the script expects an input box "name" and a message box comes first, the message
// fails the test, yet an input box "Patient name" after it still gets its answer.
std::optional<ScriptedDialogs::Step> ScriptedDialogs::take(Kind kind, const QString& shown)
{
    if (steps_.empty() || steps_.front().kind != kind || !shown.contains(steps_.front().match, Qt::CaseInsensitive)) {
        if (noteUnexpected_) // noted by the caller's list where it keeps one; answered Cancel
            return std::nullopt;
        ADD_FAILURE() << "Unexpected " << kindName(static_cast<int>(kind)) << ": \"" << shown.toStdString() << "\""
                      << (steps_.empty() ? std::string(" (the script expected nothing)")
                                         : " (the script expected a " +
                                               std::string(kindName(static_cast<int>(steps_.front().kind))) + " \"" +
                                               steps_.front().match.toStdString() + "\")");
        return std::nullopt;
    }
    Step step = steps_.front();
    steps_.pop_front();
    return step;
}

// Tries the front step first, then the standing answers, then the fallback by button set. The text
// and icon are noted before any of this, so messages() also holds boxes nobody expected.
MsgResult ScriptedDialogs::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString&,
                                   int defaultButton)
{
    messages_.append(text);
    messageIcons_.append(icon);
    const bool expected = !steps_.empty() && steps_.front().kind == Kind::Message &&
                          text.contains(steps_.front().match, Qt::CaseInsensitive);
    if (!expected)
        for (const QString& part : standing_)
            if (text.contains(part, Qt::CaseInsensitive)) {
                // defaultButton counts from 1: on a Yes/No/Cancel box 2 gives index 1, No. A
                // number outside the box, such as 0 or 4, falls back to the first button, Yes.
                const QList<MsgResult> shown = boxButtons(buttons);
                return shown.value(defaultButton >= 1 && defaultButton <= shown.size() ? defaultButton - 1 : 0);
            }
    // A box the script does not expect, while noting them: noted above, answered below.
    if (auto step = expected || !noteUnexpected_ ? take(Kind::Message, text) : std::nullopt) {
        // The step is already off the queue here, so a box that whenShown itself brings up is
        // matched against the next step.
        if (step->whenShown)
            step->whenShown();
        if (step->enter) {
            // Enter presses the box's default button, counted from 1 as the callers give it.
            const QList<MsgResult> shown = boxButtons(buttons);
            return shown.value(defaultButton >= 1 && defaultButton <= shown.size() ? defaultButton - 1 : 0);
        }
        return step->answer;
    }
    // Unexpected: the most cautious answer the box offers.
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    // Covers the sets that have a Cancel button: OkCancel, YesNoCancel and RetryCancel.
    default: return MsgResult::Cancel;
    }
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString&, const QString&)
{
    // std::nullopt can come from a scripted Cancel or from a box the script did not expect; the
    // caller sees no difference, but the second fails the test unless unexpected boxes are being
    // noted.
    if (auto step = take(Kind::Input, prompt))
        return step->text;
    return std::nullopt;
}

QString ScriptedDialogs::openFile(const QString& title, const QString&, const QString&)
{
    if (auto step = take(Kind::OpenFile, title))
        return step->text.value_or(QString());
    return {};
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& suggested, const QString&)
{
    // Noted before the step is taken, so the list also has the paths of save boxes that were not
    // expected.
    suggestedSaves_.append(suggested);
    if (auto step = take(Kind::SaveFile, title))
        return step->text.value_or(QString());
    return {};
}

QString ScriptedDialogs::choosePrinter(const QString& current)
{
    // expectPrinter() leaves match empty, so the current printer does not decide the match; it
    // serves to name the box in a failure.
    if (auto step = take(Kind::Printer, current))
        return step->text.value_or(QString());
    return {};
}

std::optional<QFont> ScriptedDialogs::chooseFont(const QFont& current)
{
    // As with the printer, the current family is there for the failure text, and the step's font
    // is the whole answer.
    if (auto step = take(Kind::Font, current.family()))
        return step->font;
    return std::nullopt;
}

std::optional<QColor> ScriptedDialogs::chooseColour(const QColor& current)
{
    if (auto step = take(Kind::Colour, current.name()))
        return step->colour;
    return std::nullopt;
}

std::unique_ptr<WaitWindow> ScriptedDialogs::showWait(const QString& text, const QString& footer)
{
    // Text and footer go in as separate entries, and texts set later on the window follow them in
    // the same list.
    waitTexts_.append(text);
    if (!footer.isEmpty())
        waitTexts_.append(footer);
    return std::make_unique<RecordingWaitWindow>(&waitTexts_);
}

std::unique_ptr<WaitWindow> ScriptedDialogs::showProgress(const QString& caption, qsizetype maximum)
{
    waitTexts_.append(caption);
    // The opening maximum and later ones share a list: a window opened with 10 and then set to 25
    // leaves 10, 25.
    progressMaxima_.append(maximum);
    std::unique_ptr<WaitWindow> shown;
    if (progressShown_)
        shown = std::make_unique<ProgressWaitWindow>(caption, maximum);
    return std::make_unique<RecordingWaitWindow>(&waitTexts_, &progressValues_, &progressMaxima_, std::move(shown));
}

ScriptedForms& ScriptedForms::expectForm(const QString& objectName, Script script)
{
    scripts_.emplace_back(objectName, std::move(script));
    return *this;
}

// The script runs when the form is driven, not here, so caption and codes must still point to
// living objects then. The cast to lISTfORM relies on drive() having compared the object name
// first.
ScriptedForms& ScriptedForms::expectSearchList(const QString& keys, QString* caption, QStringList* codes,
                                               const QString& keyColumn)
{
    return expectForm(QStringLiteral("lISTfORM"), [=](QWidget* form) {
        auto* list = static_cast<lISTfORM*>(form);
        if (caption)
            *caption = list->windowTitle();
        if (codes) {
            codes->clear();
            for (list->rs1->moveFirst(); !list->rs1->eof(); list->rs1->moveNext())
                codes->append(list->rs1->value(keyColumn).toString().trimmed());
            // Reading the codes leaves the recordset past its end; it goes back to the first row
            // so that typing starts from there.
            list->rs1->moveFirst();
        }
        if (keys.isEmpty()) {
            QTest::keyClick(list->grid(), Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(list->grid(), keys);
        QTest::keyClick(list->grid(), Qt::Key_Return);
    });
}

void ScriptedForms::verifyDone()
{
    for (const auto& s : scripts_)
        ADD_FAILURE() << "Expected modal form " << s.first.toStdString() << " was never shown";
    scripts_.clear();
}

// Takes the front script if its name is empty or equals the form's. Otherwise the form is hidden,
// the test fails and the queue stays as it was.
void ScriptedForms::drive(QWidget* form)
{
    if (scripts_.empty() || (!scripts_.front().first.isEmpty() && scripts_.front().first != form->objectName())) {
        ADD_FAILURE() << "Unexpected modal form " << form->objectName().toStdString();
        form->hide();
        return;
    }
    Script script = std::move(scripts_.front().second);
    // Popped before the script runs, so that a modal form opened from within the script gets the
    // next entry.
    scripts_.pop_front();
    script(form);
    // A script has to close its form itself, by a key or a button.
    if (form->isVisible())
        ADD_FAILURE() << "The script left modal form " << form->objectName().toStdString() << " open";
}

QString expectReportSaved(const QString& name, ScriptedDialogs* ui)
{
    // Without ui the installed dialogs are cast unchecked, so they must be a ScriptedDialogs.
    ScriptedDialogs& answers = ui ? *ui : static_cast<ScriptedDialogs&>(installedDialogs());
    const QString path = QDir(programFile(QStringLiteral("reports"))).filePath(name);
    // The save box comes before the message, and the queue has to hold them in that order.
    answers.expectSaveFile(path).expectMessage(QStringLiteral("The report was saved in "));
    return path;
}

}  // namespace vitalora::test
