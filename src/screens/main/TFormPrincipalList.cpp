// The product list of the main screen: loading, search, title-click sort, stock box, colours.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include "data/DatabaseAction.h"
#include "data/QueryRuns.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/CellParams.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/main/ProductFields.h"
#include "screens/main/ProductListSql.h"
#include "screens/main/TFormPrincipal.h"
#include "util/GridSort.h"

namespace mercalis {

namespace {

QString countText(int count) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(count); }

}  // namespace

void TFormPrincipal::openProducts(const QString& sql) {
  Tra_Produtos.setActive(false);
  Tra_Produtos.setActive(true);
  Qry_Produtos.Close();
  listIncomplete_ = false;
  Qry_Produtos.SQL().setText(sql);
  openingList_ = true;
  try {
    Qry_Produtos.Open();
  } catch (...) {
    openingList_ = false;
    throw;
  }
  openingList_ = false;
  applyProductFieldLabels(Qry_Produtos);
  Grade->fitColumnsToContents();
}

bool TFormPrincipal::connectSelectedBranch() {
  const QString previous = AIBZEL.DatabaseName();
  const int position = CCDS->currentIndex();
  const QString selected = position >= 0 && position < int(mainScreenBranches().size())
                               ? BranchPath(mainScreenBranches()[size_t(position)])
                               : previous;
  // The list of the branch already listed takes its connection again (the first list, the one
  // the opening has just made), unless a failure was shown since: that one is made anew.
  if (AIBZEL.Connected() && selected == previous && (listedBranch_ < 0 || !stockBoxFailed_)) {
    listedBranch_ = position;
    stockBoxFailed_ = false;
    return true;
  }
  AIBZEL.Close();
  AIBZEL.setDatabaseName(selected);
  try {
    openConnection(AIBZEL);
  } catch (const std::exception&) {
    // The rows on screen stay, so CCDS and the connection go back to the branch they come from.
    if (listedBranch_ >= 0) CCDS->setCurrentIndex(listedBranch_);
    AIBZEL.setDatabaseName(previous);
    try {
      AIBZEL.Open();
      stockBoxFailed_ = false;
    } catch (const std::exception&) {
      // Gone as well: the stock box reports it once.
    }
    throw;
  }
  listedBranch_ = position;
  stockBoxFailed_ = false;
  return false;
}

void TFormPrincipal::CarregarProdutos() {
  BusyCursor busy;
  // A server that stops answering costs this refresh one wait, not one per reconnect.
  DatabaseAction action(QStringLiteral("Carregar a lista de produtos de %1").arg(CCDS->currentText()));
  const bool kept = connectSelectedBranch();

  if (PluginState.WebMode) {  // the web server lists nothing until a search
    Grupo->hide();
    return;
  }
  Grupo->show();
  const FamilyChoice family{CBike->isChecked(), CMoto->isChecked(), COutros->isChecked()};
  const PriceTypeChoice priceType{eNO->isChecked(),
                                  {e50->isChecked(), e60->isChecked(), e70->isChecked(), e80->isChecked(),
                                   e90->isChecked()}};
  const QString sql = productListSql(priceType, family);
  const auto open = [&] {
    try {
      openProducts(sql);
      return true;
    } catch (const std::exception&) {
      Qry_Produtos.Close();  // an empty list, without a message
      return false;
    }
  };
  if (open() || !kept) return;
  // The kept connection may have gone unnoticed (a server restarted): once more on a new one,
  // whose failure to connect raises as any other.
  AIBZEL.Close();
  openConnection(AIBZEL);
  open();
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
  BusyCursor busy;
  if (PluginState.WebMode) {
    openProducts(webSearchSql(fieldName, text));
    showSearchMiss(Qry_Produtos.IsEmpty());
  } else {
    // A miss leaves the current product current: a command after it must not act on another.
    const int current = Qry_Produtos.RecNo();
    const bool found = Qry_Produtos.Locate(fieldName, text, true);
    if (!found && current > 0) Qry_Produtos.setRecNo(current);
    showSearchMiss(!found);
  }
  Grade->setFocus();
}

void TFormPrincipal::showSearchMiss(bool missed) {
  // The box says so until its text changes: the first row staying current looks like a hit.
  QPalette palette;  // the inherited colours
  if (missed) palette.setColor(QPalette::Base, QColor(255, 205, 205));
  eValor->setPalette(palette);
  eValor->setToolTip(missed ? QStringLiteral("nenhum produto encontrado") : QString());
}

// The hourglass of a long sort and of the wait for the rows still to come is the list's own,
// gone before a sort that fails shows its box.
void TFormPrincipal::GradeTitleBtnClick(const QString& fieldName) {
  const QVariant code = !Qry_Produtos.Active() || Qry_Produtos.IsEmpty()
                            ? QVariant()
                            : Qry_Produtos.FieldByName("CODIGO").Value();
  SortByTitleClick(Qry_Produtos, fieldName);
  if (code.isValid()) Qry_Produtos.Locate(QStringLiteral("CODIGO"), code);
}

void TFormPrincipal::dataSetChanged() {
  novidadesField_ = Qry_Produtos.FindField(QStringLiteral("NOVIDADES"));
  obsField_ = Qry_Produtos.FindField(QStringLiteral("OBS"));
  observed_.clear();
  showListState();
  showStock(openingList_);  // a new list is drawn first; a family's total follows
}

void TFormPrincipal::rowsAppended(int, int) { showListState(); }

void TFormPrincipal::loadEnded() {
  showListState();
  if (!closed_) Grade->fitColumnsToContents();  // the widths that every row needs
}

void TFormPrincipal::showListState() {
  if (!Qry_Produtos.Active()) {
    lLista->clear();
    return;
  }
  const QString count = countText(Qry_Produtos.RecordCount());
  if (Qry_Produtos.loadingRows())
    lLista->setText(QStringLiteral("Carregando a lista: %1 produtos...").arg(count));
  else if (listIncomplete_)
    lLista->setText(QStringLiteral("Lista incompleta: %1 produtos lidos").arg(count));
  else
    lLista->setText(QStringLiteral("%1 produtos").arg(count));
}

void TFormPrincipal::reportLoadFailure(const QString& message, int rows) {
  listIncomplete_ = true;
  showListState();
  stockBoxFailed_ = true;  // the connection's next failures are this one: told once
  const QString text = QStringLiteral("A leitura da lista de produtos parou após %1 produtos, que continuam na lista:\n%2"
                                      "\n\nRecarregar a lista de produtos?")
                           .arg(countText(rows), message);
  if (Dialogs::confirm(text)) QTimer::singleShot(0, this, [this] { runHandler([this] { CarregarProdutos(); }); });
}

void TFormPrincipal::recordChanged(int row) {
  if (size_t(row) < observed_.size()) observed_[size_t(row)] = -1;
}

void TFormPrincipal::scrolled() { showStock(); }

void TFormPrincipal::showStock(bool familyTotalLater) {
  familyTotalLater_ = false;  // whatever was left for later is done now
  runHandler([this, familyTotalLater] {
    try {
      refreshStock(familyTotalLater);
    } catch (const std::exception& e) {
      reportListFailure(messageOf(e));
    }
  });
}

void TFormPrincipal::reportListFailure(const QString& message) {
  // Once, not on every move: the next queries, and the list's unread texts, would fail the same
  // way until a reload.
  if (stockBoxFailed_) return;
  stockBoxFailed_ = true;
  if (Dialogs::confirm(message + QStringLiteral("\n\nRecarregar a lista de produtos?")))
    QTimer::singleShot(0, this, [this] { runHandler([this] { CarregarProdutos(); }); });
}

void TFormPrincipal::refreshStock(bool familyTotalLater) {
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
    if (stockBoxFailed_) {  // already told; quiet until the list is reloaded
      eEstoque->clear();
      return;
    }
    if (familyTotalLater) {
      eEstoque->clear();
      familyTotalLater_ = true;
      QTimer::singleShot(0, this, [this] {
        if (familyTotalLater_) showStock();
      });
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
  if (hasObservation(params.row)) params.fontColor = QColor(128, 0, 0);  // maroon: the product has observations
  if (params.highlighted) {
    params.fontColor = Qt::white;
    params.background = Qt::blue;
  }
}

bool TFormPrincipal::hasObservation(int row) const {
  if (!obsField_ || row < 0) return false;
  // Read once per row and list: an observation may be megabytes, and every cell asks.
  if (size_t(row) >= observed_.size()) observed_.resize(size_t(row) + 1, -1);
  signed char& known = observed_[size_t(row)];
  if (known < 0) known = !obsField_->isNullAt(row) && obsField_->stringAt(row).trimmed().size() >= 5;
  return known == 1;
}

}  // namespace mercalis
