#include "ui/qt_dialogs.h"

#include "ui/form_runner.h"
#include "ui/wait_window.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace vitalora {

namespace {

QList<QMessageBox::StandardButton> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {QMessageBox::Ok};
    case MsgButtons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MsgButtons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MsgButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

MsgResult resultOf(int button)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

QMessageBox::Icon iconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The main window, or none: the active window may be one whose load failed, closed while the box
// stands.
QWidget* parentWindow()
{
    return mainWindow();
}

}  // namespace

MsgResult QtDialogs::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                             int defaultButton)
{
    QMessageBox box(iconOf(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::NoButton, parentWindow());
    const auto list = buttonsOf(buttons);
    for (auto b : list)
        box.addButton(b);
    if (defaultButton >= 1 && defaultButton <= list.size())
        box.setDefaultButton(list[defaultButton - 1]);
    return resultOf(box.exec());
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    QString text = QInputDialog::getText(parentWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtDialogs::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, folder, filter);
}

QString QtDialogs::saveFile(const QString& title, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, suggested, filter);
}

QString QtDialogs::choosePrinter(const QString& current)
{
    QPrinter printer;
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, parentWindow());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return printer.printerName();
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& current)
{
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, current, parentWindow());
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> QtDialogs::chooseColour(const QColor& current)
{
    QColor colour = QColorDialog::getColor(current, parentWindow());
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::unique_ptr<WaitWindow> QtDialogs::showWait(const QString& text, const QString& footer)
{
    return std::make_unique<WidgetWaitWindow>(text, footer);
}

std::unique_ptr<WaitWindow> QtDialogs::showProgress(const QString& caption, qsizetype maximum)
{
    return std::make_unique<ProgressWaitWindow>(caption, maximum);
}

bool QtFormOpener::isBuilt(const QString& formName) const
{
    return isFormRegistered(formName);
}

QVariantMap QtFormOpener::open(const QString& formName, const QVariantMap& members, bool modal)
{
    return openForm(formName, members, modal);
}

void installWidgetPorts()
{
    installDialogs(std::make_unique<QtDialogs>());
    installFormOpener(std::make_unique<QtFormOpener>());
}

}  // namespace vitalora
