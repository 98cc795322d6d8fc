#pragma once
#include <QDialog>

class QLabel;

namespace mercalis {

// The product picture window: the picture stretched over a white client area of 871 by 597, or,
// when there is none to show, why in its middle. Esc closes it; closing clears the picture.
class TFrmImagem : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmImagem(QWidget* parent = nullptr);

  QLabel* Image1;
  QLabel* lAviso;  // why there is no picture

  void showNoPicture(const QString& why);
};

}  // namespace mercalis
