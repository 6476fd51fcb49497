/*
 * Two dialogs that receive their text in a public member set before they are shown, and copy it
 * into a text box in showEvent. frmrichtbox returns its result through the same member: "Ok"
 * stores the edited document as RTF and hides the window, so the caller can still read it. Closing
 * it another way leaves textrtf as it was.
 */
#include "masters/entry_dialogs.h"

#include "data/ui_ports.h"
#include "printing/rtf_text.h"
#include "ui/form_widgets.h"

#include <QKeyEvent>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vitalora {

frmrichtbox::frmrichtbox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmrichtbox"));
    setWindowTitle(QStringLiteral("Settings"));
    resize(480, 300);
    auto* layout = new QVBoxLayout(this);
    RichTextBox1 = named(new QTextEdit(this), "RichTextBox1");
    layout->addWidget(RichTextBox1);
    auto* buttons = new QHBoxLayout;
    okcomm = button(QStringLiteral("Ok"), "okcomm", this);
    hcolor = button(QStringLiteral("&Color"), "hcolor", this);
    hfont = button(QStringLiteral("&Font"), "hfont", this);
    for (QPushButton* b : {okcomm, hcolor, hfont})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(okcomm, &QPushButton::clicked, this, [this] {
        textrtf = writeRtf(*RichTextBox1->document());
        hide();
    });
    connect(hcolor, &QPushButton::clicked, this, [this] {
        if (const std::optional<QColor> colour = dialogs().chooseColour(lastColour_)) {
            lastColour_ = *colour;
            QTextCharFormat format;
            format.setForeground(*colour);
            // Merging changes only the properties set in the format, so the font stays. It applies
            // to the selection, or to the text typed next when nothing is selected.
            RichTextBox1->mergeCurrentCharFormat(format);
        }
        RichTextBox1->setFocus();
    });
    connect(hfont, &QPushButton::clicked, this, [this] {
        if (const std::optional<QFont> font = dialogs().chooseFont(RichTextBox1->currentFont())) {
            QTextCharFormat format;
            format.setFont(*font);
            RichTextBox1->mergeCurrentCharFormat(format);
        }
        // Clicking the button can take the focus from the text; it goes back even when the chooser
        // was cancelled.
        RichTextBox1->setFocus();
    });
}

void frmrichtbox::showEvent(QShowEvent* event)
{
    // A dialog can get more than one show event. Loading only at the first keeps a later one from
    // overwriting edits.
    if (!loaded_) {
        loaded_ = true;
        // The text keeps its fonts and colours: an RTF text is read as such, any other as plain text.
        if (textrtf.trimmed().startsWith(QStringLiteral("{\\rtf")))
            readRtf(textrtf, *RichTextBox1->document());
        else
            RichTextBox1->setPlainText(textrtf);
    }
    QDialog::showEvent(event);
}

frmdbformHelp::frmdbformHelp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdbformHelp"));
    setWindowTitle(QStringLiteral("Help"));
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    Text1 = named(new QTextEdit(this), "Text1");
    Text1->setReadOnly(true);
    layout->addWidget(Text1);
    Command1 = button(QStringLiteral("Esc: E&xit"), "Command1", this);
    layout->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

void frmdbformHelp::showEvent(QShowEvent* event)
{
    // Refilled at each show, which loses nothing in a read-only box and picks up a changed hlpstr.
    Text1->setPlainText(hlpstr);
    QDialog::showEvent(event);
}

}  // namespace vitalora
