// The product list of the main screen: loading, search, title-click sort, stock box, colours.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include "platform/grid/CellParams.h"
#include "platform/grid/DataGrid.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductListSql.h"
#include "screens/main/TFormPrincipal.h"
#include "util/GridSort.h"

namespace mercalis {

void TFormPrincipal::openProducts(const QString& sql) {
  Tra_Produtos.setActive(false);
  Tra_Produtos.setActive(true);
  Qry_Produtos.Close();
  Qry_Produtos.SQL().setText(sql);
  Qry_Produtos.Open();
  applyProductFieldLabels(Qry_Produtos);
}

void TFormPrincipal::CarregarProdutos() {
  AIBZEL.Close();
  const int position = CCDS->currentIndex();
  if (position >= 0 && position < int(mainScreenBranches().size()))
    AIBZEL.setDatabaseName(BranchPath(mainScreenBranches()[size_t(position)]));
  AIBZEL.Open();

  if (PluginState.WebMode) {  // the web server lists nothing until a search
    Grupo->hide();
    return;
  }
  Grupo->show();
  try {
    FamilyChoice family{CBike->isChecked(), CMoto->isChecked(), COutros->isChecked()};
    PriceTypeChoice priceType{eNO->isChecked(),
                              {e50->isChecked(), e60->isChecked(), e70->isChecked(), e80->isChecked(),
                               e90->isChecked()}};
    openProducts(productListSql(priceType, family));
  } catch (const std::exception&) {
    Qry_Produtos.Close();  // an empty list, without a message
  }
}

void TFormPrincipal::Pesquisar() {
  const QString text = eValor->text();
  if (text.isEmpty()) {
    CarregarProdutos();
    return;
  }
  const int index = cCampos->currentIndex();
  if (index < 0 || index >= int(productFields().size())) return;
  const QString fieldName = productFields()[size_t(index)].name;
  if (PluginState.WebMode) {
    openProducts(webSearchSql(fieldName, text));
  } else if (Qry_Produtos.Active()) {  // a list that failed to load has nothing to search
    Qry_Produtos.First();  // stays current when nothing matches
    Qry_Produtos.Locate(fieldName, text, true);
  }
  Grade->setFocus();
}

void TFormPrincipal::GradeTitleBtnClick(const QString& fieldName) {
  if (!Qry_Produtos.Active()) return;  // nothing listed, nothing to sort
  const QVariant code = Qry_Produtos.IsEmpty() ? QVariant() : Qry_Produtos.FieldByName("CODIGO").Value();
  SortByTitleClick(Qry_Produtos, fieldName);
  if (code.isValid()) Qry_Produtos.Locate(QStringLiteral("CODIGO"), code);
}

void TFormPrincipal::dataSetChanged() {
  novidadesField_ = Qry_Produtos.FindField(QStringLiteral("NOVIDADES"));
  obsField_ = Qry_Produtos.FindField(QStringLiteral("OBS"));
  runHandler([this] { refreshStock(); });
}

void TFormPrincipal::scrolled() {
  runHandler([this] { refreshStock(); });
}

void TFormPrincipal::refreshStock() {
  try {
    if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) {
      eEstoque->clear();
      return;
    }
    // Up to 50,000 a code is its own stock; above, the family's rows are summed.
    if (Qry_Produtos.FieldByName("CODIGO").AsInteger() <= 50000) {
      eEstoque->setText(Qry_Produtos.FieldByName("ESTOQUE_ATUAL").AsString());
      return;
    }
    const Field& referencia = Qry_Produtos.FieldByName("CODIGO_REFERENCIA");
    Tra_Geral.setActive(false);
    Tra_Geral.setActive(true);
    Qry_Geral.Close();
    Qry_Geral.SQL().setText(stockTotalSql());
    TParam& param = Qry_Geral.ParamByName(QStringLiteral("xCodigo_Referencia"));
    if (referencia.IsNull())
      param.Clear();
    else
      param.setAsInteger(referencia.AsInteger());
    Qry_Geral.Open();
    const Field& estoque = Qry_Geral.FieldByName("ESTOQUE");
    eEstoque->setText(estoque.IsNull() ? QString() : estoque.AsString());
  } catch (const std::exception&) {
    eEstoque->clear();
    throw;
  }
}

void TFormPrincipal::GradeGetCellParams(CellParams& params) const {
  if (params.recNo % 2 == 1) params.background = QColor(227, 227, 227);  // the 3D-light colour
  if (novidadesField_ && !novidadesField_->isNullAt(params.row) && novidadesField_->integerAt(params.row) == 200) {
    params.fontColor = Qt::white;
    params.background = Qt::red;  // "Não Comprar"
  }
  if (obsField_ && !obsField_->isNullAt(params.row) && obsField_->stringAt(params.row).trimmed().size() >= 5)
    params.fontColor = QColor(128, 0, 0);  // maroon: the product has observations
  if (params.highlighted) {
    params.fontColor = Qt::white;
    params.background = Qt::blue;
  }
}

}  // namespace mercalis
