/*
 * Ties form names to the code that creates, fills and reads back the printing dialogs. A
 * registration holds a factory that receives the opener's member map and copies the entries it
 * knows into a new form; a dialog with an answer adds a second function that turns the form's
 * state back into a map. Groups of forms with a registration function of their own are called
 * first. The map keys are the contract with the openers, and they are plain text, so a misspelt
 * key compiles and simply arrives as an empty text.
 */
#include "printing/printing_forms.h"

#include "printing/command_help_form.h"
#include "printing/export_form.h"
#include "printing/grid_report_form.h"
#include "printing/mail_forms.h"
#include "printing/master_report_form.h"
#include "printing/print_template_form.h"
#include "printing/report_style_form.h"
#include "printing/report_viewer_form.h"
#include "printing/report_window.h"
#include "printing/template_field_form.h"
#include "printing/text_macros_form.h"
#include "printing/text_print_forms.h"
#include "printing/value_prompt_form.h"
#include "ui/form_runner.h"

#include <QComboBox>
#include <QLineEdit>

namespace vitalora {

namespace {

// A name absent from the map gives an empty text, because the default QVariant converts to one;
// openers may therefore leave out members.
QString text(const QVariantMap& members, const char* name)
{
    return members.value(QString::fromLatin1(name)).toString();
}

// A template because the form has to be created in its own type; Prompt must offer these five
// members as public texts.
template <typename Prompt>
Prompt* prompt(const QVariantMap& members)
{
    auto* form = new Prompt;
    form->prvvalue = text(members, "prvvalue");
    form->tablename = text(members, "tablename");
    form->chkfldqry = text(members, "chkfldqry");
    form->formcap = text(members, "formcap");
    form->codefld = text(members, "codefld");
    return form;
}

// Accepts a derived form through its base, so the FRMVFIT answer begins with the same two entries.
QVariantMap promptAnswer(const frmstax* form)
{
    return {{QStringLiteral("quit"), form->quit}, {QStringLiteral("Text1"), form->Text1->text()}};
}

}  // namespace

void registerPrintingForms()
{
    registerTextPrintForms();
    registerMailForms();
    registerReportOutputForms();
    ReportWindow::install();
    registerReportViewerForm();
    registerGridReportForm();
    registerReportStyleForm();
    registerMasterReportForm();
    registerForm(QStringLiteral("frmhlpcommand"), {[](const QVariantMap&) -> QWidget* { return new frmhlpcommand; }, {}});
    registerForm(QStringLiteral("frmgenmac"), {[](const QVariantMap&) -> QWidget* { return new frmgenmac; }, {}});
    registerForm(QStringLiteral("frmbillset"), {[](const QVariantMap& members) -> QWidget* {
                                                    auto* form = new frmbillset;
                                                    form->BCODE = text(members, "BCODE");
                                                    form->bname = text(members, "bname");
                                                    form->hlpstring = text(members, "hlpstring");
                                                    return form;
                                                },
                                                {},
                                                loadOf(&frmbillset::load)});
    // The same key carries the value in and, read from the form's member, out again.
    registerForm(QStringLiteral("frmalign"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = new frmalign;
                      form->cval = text(members, "cval");
                      return form;
                  },
                  [](QWidget* form) { return QVariantMap{{QStringLiteral("cval"), static_cast<frmalign*>(form)->cval}}; }});
    registerForm(QStringLiteral("frmstax"), {[](const QVariantMap& members) -> QWidget* { return prompt<frmstax>(members); },
                                             [](QWidget* form) { return promptAnswer(static_cast<frmstax*>(form)); }});
    registerForm(QStringLiteral("FRMVFIT"),
                 {[](const QVariantMap& members) -> QWidget* {
                      auto* form = prompt<FRMVFIT>(members);
                      form->prvvfit = text(members, "prvvfit");
                      return form;
                  },
                  [](QWidget* form) {
                      // The cast is unchecked and relies on the form having come from the factory
                      // of this same registration.
                      auto* vfit = static_cast<FRMVFIT*>(form);
                      QVariantMap answer = promptAnswer(vfit);
                      answer.insert(QStringLiteral("Combo1"), vfit->Combo1->currentText());
                      return answer;
                  }});
}

}  // namespace vitalora
