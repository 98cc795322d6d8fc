#pragma once
#include <QDialog>

class QLabel;

namespace mercalis {

// The product picture window: the picture stretched over a white client area of 871 by 597.
// Esc closes it; closing clears the picture.
class TFrmImagem : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmImagem(QWidget* parent = nullptr);

  QLabel* Image1;
};

}  // namespace mercalis
