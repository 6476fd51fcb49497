#pragma once
// frmGoodBye, "Good Bye...": shown modal when the main window closes. It thanks the user, reminds
// them to back up, shows the backup folder, and offers the way out: "B&ack Up" (dobackup True; the
// caller runs the backup and ends the program) or "&Bye" (the program ends at once). The close box
// returns with dobackup False.

#include "ui/widget_declarations.h"

#include <QDialog>

namespace vitalora {

class frmGoodBye : public QDialog {
    Q_OBJECT
public:
    explicit frmGoodBye(QWidget* parent = nullptr);

    // Set by the caller before the screen is shown.
    QString showcaption = QStringLiteral("Hope you Enjoyed Working with Vitalora");
    QString warnmsg = QStringLiteral(
        "It's highly recommendable to take the backup of your database at regular intervals to avoid any loss of Data");
    bool showwarn = false;           // kept for the caller; the screen does nothing with it
    bool showbackupbutton = false;   // True shows "B&ack Up"
    // The answer: True when the user chose the backup.
    bool dobackup = false;

    QLabel* Label1;          // the thank-you line
    QLabel* Label2;          // the reminder
    QLabel* Label3;
    QLabel* lblbackpath;     // the backup folder
    QPushButton* cmdBAckpath;
    QLabel* Label5;
    QPushButton* cmdBackUp;
    QPushButton* Command1;   // "&Bye"

    void Form_Load();
    void cmdBackUp_Click();
    // Ends the program at once (endProgram): the screen and every other form close, the backup
    // does not run.
    void Command1_Click();
    // Opens the file box on the backup folder to look at the backups there; the choice is not used.
    void cmdBAckpath_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString backupFolder_;
    bool loaded_ = false;
};

}  // namespace vitalora
