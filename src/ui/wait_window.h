#pragma once
// The wait windows. msgform, "Working....", is the window behind dialogs().showWait: its caption
// carries the progress text and its main line names a table ("Importing Table X..."), with an
// optional footer. PRMSG, "Performing Task", is the window behind dialogs().showProgress: one
// progress bar PB1, the progress text in its caption. frmwaitcap is a small window with a spinner that turns once a second; Escape
// closes it.

#include "data/ui_ports.h"
#include "ui/widget_declarations.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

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

class PRMSG : public QWidget {
    Q_OBJECT
public:
    explicit PRMSG(QWidget* parent = nullptr);
    QProgressBar* PB1;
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

// The progress port over a PRMSG: the text is the caption, setProgress the bar's value.
class ProgressWaitWindow : public WaitWindow {
public:
    ProgressWaitWindow(const QString& caption, qsizetype maximum);
    ~ProgressWaitWindow() override;
    void setText(const QString& text) override;
    void setFooter(const QString& text) override;
    void setProgress(qsizetype value) override;
    void setProgressMaximum(qsizetype maximum) override;
    PRMSG* widget() const { return window_; }

private:
    QPointer<PRMSG> window_;
};

}  // namespace vitalora
