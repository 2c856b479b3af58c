#pragma once

#include <QStringList>

#include <string>
#include <vector>

class Desktop;
class QTreeWidget;
class QWidget;

// Copy and print of the report lists of the analysis windows.
namespace ListReport {

// A report list with these column titles; rows stay in the order added.
QTreeWidget* NewList(QWidget* Parent, const QStringList& Titles);

// Sizes every column to its title and its widest cell; returns the width the
// list needs to show every column without scrolling.
int FitColumns(QTreeWidget* List);

// A cell as it goes into copied text: unchanged, or, when it holds a comma,
// a double quote or a line break, enclosed in double quotes with each double
// quote doubled.
std::string QuoteCell(const std::string& Cell);

// A line of cells joined by "," and ended by CR LF.
std::string CopyLine(const std::vector<std::string>& Cells);

// The header line of the titles, then one line per row.
std::string CopyText(const std::vector<std::string>& Titles,
                     const std::vector<std::vector<std::string>>& Rows);
// The same of a list, its rows in the order they show.
std::string CopyText(const QTreeWidget& List);

// Puts the list on the clipboard in place of what it held: its picture as it
// shows in Form, its text as plain text and under "CSV". When "CSV" cannot be
// added the picture and the plain text are still put there, and the error
// is thrown on.
void CopyList(QWidget* Form, QTreeWidget* List, Desktop& desktop);

// Prints the part of Form's client area that the list covers, as it shows on
// the screen, on the printer chosen in the print dialog.
void PrintList(QWidget* Form, QTreeWidget* List, Desktop& desktop);

}  // namespace ListReport
