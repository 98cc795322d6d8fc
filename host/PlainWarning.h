#pragma once
// The host's warning box: its text shown as plain text, whatever markup a module's message holds.
#include <QMessageBox>

inline void warnPlainly(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
