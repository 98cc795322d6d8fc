#pragma once
#include <QDialog>

class QListWidget;

namespace mercalis {

// The column chooser: one check list filling a small resizable tool window, no buttons;
// closing the window (or Esc) ends it.
class TFormCampos : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCampos(QWidget* parent = nullptr);
  QListWidget* CCampos() const { return campos_; }

 private:
  QListWidget* campos_;
};

}  // namespace mercalis
