#pragma once

class QMenuBar;
class QWidget;

// Builds the main window's menu tree into the menu bar. Every menu is a
// QMenu and every item a QAction (separators included) whose object name is
// the item's name ("mnuFileOpen", "mnuViewSep1"), all children of `owner`,
// so that owner->findChild<QAction*>("mnuFileOpen") finds them.
void BuildMainMenu(QMenuBar* MenuBar, QWidget* Owner);
