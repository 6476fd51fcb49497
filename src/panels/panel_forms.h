#pragma once
// Registers the panel forms by name: the service rate list, the service list and its panel-wise
// discount grid, a panel's service rates, the panel room-type rate grid, the service chooser, the
// panel master and the panel change.
// Also: the windows of the TPA entries and the panel adjustment (no menu item opens them; the menu
// procedures tpaEntries and tpaMasters name frmTPA and FRMTPAMASTERS), and the date box these
// windows share.

#include "ui/form_widgets.h"

#include <QDateEdit>

namespace vitalora {

void registerPanelForms();

// A date box of these windows at its place: a calendar to pick from, shown as dd/MM/yyyy.
inline QDateEdit* panelDateBox(QWidget* parent, const char* name, int x, int y)
{
    auto* box = place(new QDateEdit(parent), name, x, y, 110);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

}  // namespace vitalora
