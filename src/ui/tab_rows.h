#pragma once
// A tab strip in rows for a QTabWidget, for forms whose tabs do not fit one row of the widget's
// own bar: the widget's bar is hidden and the visible tabs stand as buttons, tabsPerRow to a row,
// every button of a row as wide as the strip shares out, a caption that is too long for its button
// wrapped onto further lines (never cut). A button chooses its tab; the current tab's button is
// the pressed one. Call refresh after a tab is shown or hidden. The strip keeps to the top of the
// tab widget's place and the tab widget's pages start below it.

#include <QWidget>

class QPushButton;
class QTabWidget;

namespace vitalora {

class TabRows : public QWidget {
public:
    // Takes the tab widget's place; the tab widget goes below the strip, in the same parent.
    explicit TabRows(QTabWidget* tabs);

    // How many visible tabs stand in a row (at least 1); the strip is laid out again.
    void setTabsPerRow(int count);
    int tabsPerRow() const { return perRow_; }
    // Lays the visible tabs out again (after setTabVisible or a caption changed).
    void refresh();
    // The button of a tab; nullptr while the tab is hidden.
    QPushButton* tabButton(int index) const;

private:
    QTabWidget* tabs_;
    QRect area_;   // the tab widget's place as the form gave it
    int perRow_ = 1;
    QList<QPushButton*> buttons_;
};

}  // namespace vitalora
