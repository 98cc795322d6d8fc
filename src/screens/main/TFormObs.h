#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mercalis {

// The observations of a product: one memo, OK and Cancel; Esc cancels.
class TFormObs : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObs(QWidget* parent = nullptr);

  QPlainTextEdit* MObs;
  QPushButton *BtOk, *BtCancelar;
};

}  // namespace mercalis
