#pragma once
// The Qt widget classes that the form headers name by pointer only, declared once: a form's
// header includes this in place of its own list of class declarations, and its source includes
// the widgets it uses.

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabBar;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QToolBar;
class QVBoxLayout;
