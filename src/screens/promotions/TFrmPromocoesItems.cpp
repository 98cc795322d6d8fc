// The items of a list: Inserir Item, Excluir Item, the search and the title-click sort.
#include <QComboBox>
#include <QLineEdit>

#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "plugin/PluginState.h"
#include "screens/promotions/PromotionListSql.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmPromocoes.h"
#include "util/GridSort.h"

namespace mercalis {

// Leaves Qry_Geral open on the product, and btInserirClick copies its fields from there; the next
// read through Qry_Geral replaces them.
bool TFrmPromocoes::readProduct(int code) {
  openQuery(Qry_Geral, productSql(code));
  return !Qry_Geral.IsEmpty();
}

// Asks for one code after another until the input box is cancelled. A refused code and a
// successful insert both lead back to the question.
void TFrmPromocoes::btInserirClick() {
  for (;;) {
    QString typed;
    if (!Dialogs::input(QStringLiteral("Inserir Produto"), QStringLiteral("Digite a Código do Produto...."), typed))
      return;
    const std::optional<int> code = parseProductCode(typed);
    if (!code) {
      Dialogs::error(QStringLiteral("Código inválido..."));
      continue;
    }
    if (!readProduct(*code)) {
      Dialogs::information(QStringLiteral("Produto não encontrado"));
      continue;
    }
    // The duplicate test walks the loaded rows of Qry_Itens, which is why the list is reloaded
    // after each insert: the next pass must see the item just added.
    bool listed = false;
    const Field& codigo = Qry_Itens.FieldByName(QStringLiteral("Codigo"));
    for (int record = 0; record < Qry_Itens.RecordCount() && !listed; ++record)
      listed = codigo.integerAt(Qry_Itens.rowAt(record)) == *code;
    if (listed) {
      Dialogs::information(QStringLiteral("Código já cadastrado na lista"));
      continue;
    }
    // The values come from the product row that readProduct left in Qry_Geral, so that query must
    // not be reopened before the insert has its parameters.
    runStatement(Qry_Grava, itemInsertSql(), [&](TKestIBQuery& insert) {
      const auto text = [&](const char* param, const char* field) {
        insert.ParamByName(QLatin1String(param)).setAsString(Qry_Geral.FieldByName(QLatin1String(field)).AsString());
      };
      insert.ParamByName(QStringLiteral("Promocao")).setAsString(currentList());
      insert.ParamByName(QStringLiteral("Codigo")).setAsInteger(*code);
      text("Classe", "Classe");
      text("Nome", "Nome");
      text("Filo", "Filo");
      insert.ParamByName(QStringLiteral("CodRef"))
          .setAsInteger(Qry_Geral.FieldByName(QStringLiteral("Codigo_Referencia")).AsInteger());
      // The prices change name on the way, the quantities do not: for i = 2, Valor2 takes Dorval2
      // and Quant2 takes Quant2.
      for (int i = 1; i <= 4; ++i) {
        insert.ParamByName(QStringLiteral("Valor%1").arg(i))
            .setAsFloat(Qry_Geral.FieldByName(QStringLiteral("Dorval%1").arg(i)).AsFloat());
        insert.ParamByName(QStringLiteral("Quant%1").arg(i))
            .setAsInteger(Qry_Geral.FieldByName(QStringLiteral("Quant%1").arg(i)).AsInteger());
      }
      insert.ParamByName(QStringLiteral("Loja")).setAsString(QStringLiteral("VENTOSA"));
    });
    CarregarItens();
  }
}

void TFrmPromocoes::AdvGlowButton3Click() {
  if (!Qry_Itens.Active() || Qry_Itens.IsEmpty()) return;
  // Code and list are read before the question, so the text confirmed and the statement run use
  // the same pair.
  const int code = Qry_Itens.FieldByName(QStringLiteral("Codigo")).AsInteger();
  const QString list = currentList();
  if (!Dialogs::confirm("Confirma excluir o produto " + QString::number(code) + "\n" + "da Tabela " + list)) return;
  runStatement(Qry_Grava, itemDeleteSql(code, list));
  CarregarItens();
}

// In web mode the search replaces the grid's rows with the rows found; otherwise it looks for the
// text among the rows already loaded. An empty text or no chosen field does nothing.
void TFrmPromocoes::Pesquisar() {
  const QString text = eValor->text();
  if (text.isEmpty() || cCampos->currentIndex() < 0) return;
  // The position in cCampos is used as an index into itemFieldNames(), so both must keep the same
  // order.
  const QString field = itemFieldNames().value(cCampos->currentIndex());
  if (PluginState.WebMode) {
    openQuery(Qry_Itens, listSearchSql(field, text));
    labelItemFields(Qry_Itens);
    // The result may have no rows, in which case Excluir Item has to be disabled.
    setButtonsEnabled();
    return;
  }
  Qry_Itens.Locate(field, text, true);
}

void TFrmPromocoes::GradeTitleBtnClick(const QString& fieldName) { SortByTitleClick(Qry_Itens, fieldName); }

}  // namespace mercalis
