#pragma once
#include <QDialog>

class QListWidget;
class QListWidgetItem;

namespace mercalis {

// The column chooser: one check list filling a small resizable tool window, no buttons;
// closing the window (or Esc) ends it. It opens on its first line, shown as current; a click
// anywhere on a line or Space on the current one ticks or unticks it.
class TFormCampos : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCampos(QWidget* parent = nullptr);
  QListWidget* CCampos() const { return campos_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  static void toggle(QListWidgetItem* line);

  QListWidget* campos_;
};

}  // namespace mercalis
