#pragma once
// frmAttachment, "Attachments": the files of one IPD registration in the grid fg1 (S.No,
// Description, File Path, View, Delete, Is New). "Add &File" asks for a file through frmAddfile,
// "Show &Thumbnails"/"Show &Normal" switch the view, "&Save" stores the additions and closes,
// "&Cancel" closes. Double-click or F6 on "Delete" removes a row; double-click on "View" opens the
// file in the desktop's program for its type. The rules are in ipd/admission/attachments.h.
//
// frmAddfile, "Add File": the file (TxtFname, chosen with "&Browse") and its description.

#include "ipd/admission/attachments.h"
#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class frmAddfile : public QWidget {
    Q_OBJECT
public:
    explicit frmAddfile(QWidget* parent = nullptr);
    bool quit = false;
    QString path;
    QString desc;
    QLineEdit* TxtFname;
    QPlainTextEdit* txtdesc;
    QPushButton* cmdBrowse;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

class frmAttachment : public QWidget {
    Q_OBJECT
public:
    explicit frmAttachment(QWidget* parent = nullptr);

    QString ipd;
    QString PNAME;
    QString frmtype;

    void load();
    void gridlayout();
    void fgLoad(const QString& patno);
    void RemoveRow();

    QLineEdit* txtregNo;
    QLabel* lblpname;
    QTableWidget* fg1;
    QPushButton* cmdAddfile;
    QPushButton* cmdshow;
    QPushButton* cmdsave;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<Attachment> rows_;
    bool thumbnails_ = false;
    bool checking_ = false;
    void showRows();
    void addFile();
    void save();
    void view(int row);
    void chooseRegistration();
    void switchView();
};

void registerAttachmentForms();

} // namespace vitalora
