#pragma once
// welcome, "Welcome to Vitalora": the dashboard the user sees after logging in, a window of the
// main window. Who is logged in, the server's date and time, the hospital, the version, where the
// program and the database are, unread messages, the last backup (blinking when none was taken or
// it is old), and the admitted patients not yet discharged. A double-click (or Enter) on a column
// heading sorts by that column; on a patient it opens the admission in the IPD entry window; the
// right button shows the patient card. A click on the unread-messages line opens the message
// inbox; when that inbox closes the line is counted again. The information is refreshed every 10
// seconds; the list when the window comes to the front after the admitted patients changed.
// "Start Wizard" (for a manager) opens the set-up wizard; the screen loads again when the wizard
// window goes.

#include "core/welcome.h"
#include "ui/widget_declarations.h"

#include <QWidget>

class QTimer;

namespace vitalora {

class welcome : public QWidget {
    Q_OBJECT
public:
    explicit welcome(QWidget* parent = nullptr);

    QLabel* Label11;         // "VITALORA"
    QLabel* Label7;          // "(Hospital Billing Software)"
    QLabel* Label6;          // the first report heading line: the hospital's name
    QLabel* VERCAP;          // "Version " and the version
    QLabel* Label3;          // the login name
    QLabel* Label2;
    QLabel* Label4;          // the server's date and time
    QLabel* Label10;
    QLabel* Label9;          // the program's path
    QLabel* Label5;
    QLabel* lbldbpath;       // the database kind and name
    QLabel* lblmsgno;        // unread messages; hidden when there are none
    QLabel* Label1;
    QLabel* lblLastBackup;
    QFrame* Shape1;          // frames the grid
    QTableWidget* fg1;       // the admitted patients; table row 0 is the hidden empty row
    QLabel* lblpatno;        // the number of admitted patients
    QLabel* Label13;         // the note on yellow names
    QPushButton* cmdwizard;  // "Start Wizard"
    QPushButton* Command1;   // "Re&fresh", hidden by every information refresh
    QTimer* Timer1;          // the information refresh, every 10 seconds
    QTimer* Timer2;          // the blink of the last-backup line, once started

    // Refills the admitted patients ordered by ordstr (admissionSortColumn), in the direction the
    // order rule gives. An error ends the fill (it is logged); the rows so far stay.
    void gridrefresh(const QString& ordstr);
    // The window comes to the front: when an admission, a discharge or a cancellation changed who
    // is admitted, the list is filled again in its order.
    void refreshAdmissions();
    // Starts the blink of the last-backup line: its colour toggles black and red every second.
    void startTimer2();
    // Whether "Start Wizard" is offered: when the set-up wizard can be opened.
    bool ShowWizard() const;
    // The current sort direction ("ASC" or "DESC") and column.
    const AdmissionOrder& order() const { return order_; }

    // The window's load (run by the opener); then the window's handlers, as the controls call them.
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void fg1_DblClick();
    void fg1_RightButton();
    void cmdwizard_Click();
    void Command1_Click();
    // Opens the internal message inbox without waiting (a click on lblmsgno).
    void showInbox();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A heading pressed: the hidden empty row and the heading's column become current, so that a
    // double-click or Enter that follows sorts by that column.
    void selectHeading(int column);
    void refreshInformation();
    void showLastBackup();
    void resetGrid();
    void fillGrid(const QString& ordstr, const QString& direction);
    void appendLine(const AdmittedPatientLine& line);
    void paintSimilarNames();

    AdmissionOrder order_;
    bool hideList_ = false;
    bool loaded_ = false;
    bool watchesActivation_ = false;
    int fills_ = 0;
};

// Registers the welcome screen ("welcome", modeless) and the good-bye screen ("frmGoodBye", modal;
// members showcaption, warnmsg, showwarn, showbackupbutton; read back: dobackup) for opening by
// name.
void registerWelcomeForms();

}  // namespace vitalora
