#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mercalis {

// The filter dialog: a field, a comparison and one value (two for "ENTRE").
// Enter in the lists and the value edits moves to the next control; Esc cancels.
class TFormFiltro : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFiltro(QWidget* parent = nullptr);

  QComboBox* CCampos() const { return campos_; }
  QComboBox* CCondicoes() const { return condicoes_; }
  QLabel* LValor1() const { return valor1Label_; }
  QLineEdit* EValor1() const { return valor1_; }
  QLabel* LValor2() const { return valor2Label_; }
  QLineEdit* EValor2() const { return valor2_; }
  QPushButton* BtOk() const { return ok_; }
  QPushButton* BtCancelar() const { return cancelar_; }

  // One value edit, 330 wide, labelled "Valor"; or, for "ENTRE", two of 163 labelled
  // "Valor 1" and "Valor 2".
  void showValueFields(bool two);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* campos_;
  QComboBox* condicoes_;
  QLabel* valor1Label_;
  QLineEdit* valor1_;
  QLabel* valor2Label_;
  QLineEdit* valor2_;
  QPushButton* ok_;
  QPushButton* cancelar_;
};

}  // namespace mercalis
