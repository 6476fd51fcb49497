#pragma once
// The widget implementations of the user-interface ports, installed at start-up.

#include "data/ui_ports.h"

namespace vitalora {

class QtDialogs : public Dialogs {
public:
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
};

class QtFormOpener : public FormOpener {
public:
    bool isBuilt(const QString& formName) const override;
    QVariantMap open(const QString& formName, const QVariantMap& members, bool modal) override;
};

// Installs both; called by main() and by the form tests' set-up.
void installWidgetPorts();

}  // namespace vitalora
