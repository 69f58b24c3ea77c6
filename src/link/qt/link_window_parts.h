#pragma once
// Pieces both link windows are made of.
#include <QString>

#include "link/link_text.h"

class QFormLayout;
class QLabel;
class QMdiArea;
class QTableWidget;
class QWidget;

namespace vantrel {

class MainFormHost;

// A "name value" status row; returns the value label.
QLabel* addStatusRow(QFormLayout* form, const QString& name);
// Puts `grid`'s cells into `table` (rows as many as the grid has).
void showLinkGrid(QTableWidget* table, const LinkGrid& grid);
// The main window's caption.
void setMainCaption(MainFormHost* host, const QString& caption);
QString mainTitle();
// The multiple-document area `widget` sits in, or nullptr.
QMdiArea* childAreaOf(QWidget* widget);
QString latin1Text(const std::string& s);
std::string latin1Bytes(const QString& s);

}  // namespace vantrel
