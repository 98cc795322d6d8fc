// The range boxes: which promotional copies of the typed product are filed, and filing or
// unfiling one into the fixed list of its range.
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

#include "platform/dialogs/Dialogs.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/promotions/PromotionListSql.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmPromocoes.h"
#include "util/SupportFiles.h"

namespace mercalis {

// Shows the state of one product's copies in the five boxes: the text tells whether a copy exists,
// the tick whether it is filed. Text that is no valid code is looked up as 0.
void TFrmPromocoes::eInserirEnter() {
  const int reference = parseProductCode(eInserir->text()).value_or(0);
  if (!readProduct(reference)) {
    Dialogs::information(QStringLiteral("Produto não encontrado"));
    eInserir->setFocus();
    return;
  }
  // The copies have a query of their own because the loop below reopens Qry_Geral for each of
  // them.
  openQuery(Qry_Copias, copiesSql(reference));
  // All five boxes are reset first, so a range without a copy does not keep the code or tick of
  // the previous product.
  for (int faixa = 5; faixa <= 9; ++faixa) {
    QCheckBox* box = rangeBoxes()[size_t(faixa - 5)];
    box->setChecked(false);  // from code: no handler runs
    box->setText(rangeLabel(faixa));
  }
  const Field& codigo = Qry_Copias.FieldByName(QStringLiteral("Codigo"));
  for (int record = 0; record < Qry_Copias.RecordCount(); ++record) {
    const int copy = int(codigo.integerAt(Qry_Copias.rowAt(record)));
    const int faixa = FaixaPromocional(copy);
    // 0 means that the code lies in no promotional range; going on would index the array with -5.
    // A result of 7 gives index 2, which is e70.
    if (faixa == 0) continue;
    QCheckBox* box = rangeBoxes()[size_t(faixa - 5)];
    // The box now carries the copy's code, and rangeBoxClick reads it back from there.
    box->setText(QString::number(copy));
    openQuery(Qry_Geral, filedCopySql(copy, reference));
    if (!Qry_Geral.IsEmpty()) box->setChecked(true);
  }
}

// Qt has already switched the box when clicked arrives, so isChecked() is the state the user
// wants: ticked files the copy, unticked unfiles it.
void TFrmPromocoes::rangeBoxClick(QCheckBox* box) {
  const bool ticked = box->isChecked();
  const auto boxes = rangeBoxes();
  // The position in the array gives the range: e70 is at index 2, so faixa is 7. The box must be
  // one of the five.
  const int faixa = 5 + int(std::find(boxes.begin(), boxes.end(), box) - boxes.begin());
  if (box->text() == rangeLabel(faixa)) {  // the product shown has no copy in this range
    // Puts the box back as it was; setChecked emits no clicked, so this handler does not run
    // again.
    box->setChecked(!ticked);
    Dialogs::information("O produto não tem cópia promocional na faixa " + rangeLabel(faixa));
    return;
  }
  const int code = DigitsOnly(box->text()).toInt();
  if (ticked) {
    // A refused copy was not filed, so the tick is taken back.
    if (!fileCopy(code)) box->setChecked(false);
  } else {
    runStatement(Qry_Grava, unfileCopySql(code, parseProductCode(eInserir->text()).value_or(0)));
  }
  // The fixed list just changed may be the one on show.
  CarregarItens();
}

// Both refusals come before the first change, so a refused copy stays in whatever list holds it.
// Qry_Geral must stay on the product until the insert has its values.
bool TFrmPromocoes::fileCopy(int code) {
  openQuery(Qry_Geral, rangeProductSql(code));
  if (Qry_Geral.IsEmpty()) {
    Dialogs::error("Código " + QString::number(code) + " não encontrado...");
    return false;
  }
  if (needsQuantities(code, Qry_Geral.FieldByName(QStringLiteral("Quant1")).AsInteger())) {
    Dialogs::error(QStringLiteral("Quantidades não cadastradas... Favor cadastrar\nProcesso abortado!"));
    return false;
  }
  try {  // the copy leaves whatever list it was in; a failure here does not stop the filing
    runStatement(Qry_Grava, codeDeleteSql(),
                 [&](TKestIBQuery& remove) { remove.ParamByName(QStringLiteral("xTabela")).setAsInteger(code); });
  } catch (const std::exception&) {
  }
  runStatement(Qry_Grava, fileCopySql(), [&](TKestIBQuery& insert) {
    // The source field's type picks the setter: Float as a float, text as a string, anything else
    // as an integer.
    const auto copyField = [&](const QString& param, const QString& field) {
      const Field& source = Qry_Geral.FieldByName(field);
      TParam& target = insert.ParamByName(param);
      if (source.DataType() == FieldType::Float) target.setAsFloat(source.AsFloat());
      else if (source.isText()) target.setAsString(source.AsString());
      else target.setAsInteger(source.AsInteger());
    };
    for (const char* name : {"Codigo", "Classe", "Filo", "Nome", "CodRef", "Quant1", "Quant2", "Quant3", "Quant4"})
      copyField("x" + QLatin1String(name), QLatin1String(name));
    for (int i = 1; i <= 4; ++i) copyField(QStringLiteral("xValor%1").arg(i), QStringLiteral("Dorval%1").arg(i));
    insert.ParamByName(QStringLiteral("xLoja")).setAsString(QStringLiteral("VENTOSA"));
    // The target list follows from the code alone, not from the list chosen in eTabelas.
    insert.ParamByName(QStringLiteral("xPromocao")).setAsString(rangeListName(FaixaPromocional(code)));
  });
  return true;
}

}  // namespace mercalis
