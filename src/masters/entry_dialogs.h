#pragma once
// The entry engine's two small dialogs: frmrichtbox ("Settings"), which edits a short text with
// colour and font ("Ok", "&Color", "&Font"), and frmdbformHelp ("Help"), which shows the entry
// form's help text ("Esc: E&xit").

#include "ui/widget_declarations.h"

#include <QDialog>
#include <QString>

namespace vitalora {

class frmrichtbox : public QDialog {
    Q_OBJECT
public:
    explicit frmrichtbox(QWidget* parent = nullptr);

    // The rich text (RTF) shown when the dialog opens; after "Ok" the box's text as RTF (its
    // characters and lines; colours and fonts chosen here show on the screen only).
    QString textrtf;

    QTextEdit* RichTextBox1;
    QPushButton* okcomm;
    QPushButton* hcolor;
    QPushButton* hfont;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QColor lastColour_;
    bool loaded_ = false;
};

class frmdbformHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmdbformHelp(QWidget* parent = nullptr);

    QString hlpstr;

    QTextEdit* Text1;
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace vitalora
