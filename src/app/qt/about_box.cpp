/*
 * Builds the About dialog as a grid with one row of two Latin-1 labels for each entry of the
 * caption and value table, then an OK button that spans both columns and is centred. Every widget
 * is a child of the box, so freeing the box frees them all.
 */
#include "app/qt/about_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vantrel {

QDialog* createAboutBox(QWidget* parent) {
  auto* box = new QDialog(parent);
  box->setObjectName(QStringLiteral("AboutBox"));
  box->setWindowTitle(QStringLiteral("Vantrel"));
  auto* grid = new QGridLayout(box);
  const char* const rows[][2] = {{" Vantrel version:", "2.01k(iv)"},
                                 {"Date:", "23rd September 2016"},
                                 {"Module:", "Laboratory Interface"}};
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromLatin1(r[0]), box), row, 0);
    grid->addWidget(new QLabel(QString::fromLatin1(r[1]), box), row, 1);
    ++row;
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), box);
  ok->setObjectName(QStringLiteral("OKButton"));
  // As the default button, OK also answers Enter, and it accepts the dialog.
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, box, &QDialog::accept);
  grid->addWidget(ok, row, 0, 1, 2, Qt::AlignHCenter);
  return box;
}

}  // namespace vantrel
