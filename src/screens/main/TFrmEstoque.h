#pragma once
#include <QDialog>

namespace mercalis {

class DataGrid;
class DataSet;

// The stock of one product per distribution centre: one read-only grid over the main screen's
// cs_Estoque, titles that sort nothing.
class TFrmEstoque : public QDialog {
  Q_OBJECT

 public:
  TFrmEstoque(DataSet& rows, QWidget* parent = nullptr);

  DataGrid* Grade2;
};

}  // namespace mercalis
