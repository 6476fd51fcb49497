#pragma once
// The wait windows. msgform, "Working....", is the window behind dialogs().showWait: its caption
// carries the progress text and its main line names a table ("Importing Table X..."), with an
// optional footer. frmwaitcap is a small window with a spinner that turns once a second; Escape
// closes it.

#include "data/ui_ports.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace vitalora {

class msgform : public QWidget {
    Q_OBJECT
public:
    explicit msgform(QWidget* parent = nullptr);

    // Set before the window is first shown: the table of the main line and the footer text.
    QString tname;
    QString ftrcaption;

    QLabel* Label1;      // the main line
    QLabel* lblftrcap;   // the footer, shown only for a footer text that is not blank
    QLabel* Label2;
    QLabel* Label3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
};

class frmwaitcap : public QDialog {
    Q_OBJECT
public:
    explicit frmwaitcap(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;   // the spinner
    QTimer* Timer1;

    // One turn of the spinner; Timer1 calls it every second.
    void Timer1_Timer();
    // Escape closes the window.
    void reject() override;
};

// The wait-window port over a msgform. The port's text is the caption; a second line, when the
// text has one, is the table of the main line (tname). The footer is ftrcaption.
class WidgetWaitWindow : public WaitWindow {
public:
    WidgetWaitWindow(const QString& text, const QString& footer);
    ~WidgetWaitWindow() override;
    void setText(const QString& text) override;
    void setFooter(const QString& text) override;
    msgform* widget() const { return window_; }

private:
    void repaintNow();
    QPointer<msgform> window_;
};

}  // namespace vitalora
