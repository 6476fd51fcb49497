#pragma once
// FrmGetNarration, "Narration": a modal dialog for one free text. The caller sets oldnarration (and
// optionally labelCaption and isblankNOtAllowed), shows it, then reads quit (True: left with
// "Cancel" or the close box) and TxtNarration. "OK" and "Cancel" act only while chkBlankAllowed
// answers True. askNarration shows it and hands the text back.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class FrmGetNarration : public QDialog {
    Q_OBJECT
public:
    explicit FrmGetNarration(QWidget* parent = nullptr);

    QString oldnarration;
    bool quit = true;
    QString labelCaption;
    bool isblankNOtAllowed = false;

    QLabel* lblCaption;
    QLineEdit* TxtNarration;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // False only when a blank narration is not allowed and the box holds none.
    bool chkBlankAllowed() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

// The narration after the dialog: the box's text on "OK", oldText when it was cancelled or closed.
// The prompt reads caption when captionAsGiven, else "Narration For " + caption.
QString askNarration(const QString& caption, const QString& oldText, bool captionAsGiven);

} // namespace vitalora
