#pragma once
// Frmright, "User Menu Options": the menu items of the main window in one grid, where a manager
// marks with Y the items to hide from the user named in Text1; "OK" replaces that user's rights
// and blanks the form for the next user. The rights and their save are in core/menu_rights.h.
//
// applyMenuRights is the start-up step that hides the logged-in user's items in the main window.

#include "ui/widget_declarations.h"

#include <QWidget>

namespace vitalora {

class GridCellEditor;
class MDIForm1;

class Frmright : public QWidget {
    Q_OBJECT
public:
    explicit Frmright(QWidget* parent = nullptr);
    // The window's load (run by the opener).
    void load();

    QLineEdit* Text1;
    QTableWidget* fg2;
    QPushButton* Command1;
    QPushButton* Command2;
    QFrame* Line1;

    // The four columns with their headings and widths, and no rows.
    void mshflexgridload();
    // One row per menu control of the main window, in the menu tree's order (caption, name), and
    // one empty row at the bottom.
    void FILLFG2();
    // Gives the grid the focus; an open Hide editor is written into its cell and closed.
    void GRIDFOCUS();

    // Text1's validation: the user is validated against USERROLE (the search list of users when
    // the name is unknown) and the user's hidden items are marked Y, on top of the marks already
    // there.
    void chooseUser();
    // "OK": "Enter User Code" without a user; otherwise saves the user's rights and blanks the form.
    void save();
    void closeForm();

    // The designed size, which a child window of the main window opens at.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    GridCellEditor* editing_;
    bool choosing_ = false;
};

// The start-up step: hides the logged-in user's items in the running program's main window (a
// hidden menu takes its items with it) and gives a MANAGER the security items back.
void applyMenuRights();
void applyMenuRights(MDIForm1& window);

// Registers Frmright for opening by name and makes applyMenuRights the start-up's menu-rights step.
void installMenuRights();

}  // namespace vitalora
