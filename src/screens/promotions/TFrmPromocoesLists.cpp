// The lists: their names, their items, Novo, Excluir Tabela, Limpar Tabela, and their printing.
#include <QComboBox>

#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/text/TypedText.h"
#include "screens/promotions/CodeRanges.h"
#include "screens/promotions/PromotionListSql.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmImprimir.h"
#include "screens/promotions/TFrmPromocoes.h"

namespace mercalis {

// Reopens Qry_Tabelas on each call and copies the names out, so the result no longer depends on
// the query.
QStringList TFrmPromocoes::listNamesInDatabase() {
  openQuery(Qry_Tabelas, listNamesSql());
  QStringList names;
  const Field& titulo = Qry_Tabelas.FieldByName(QStringLiteral("Titulo"));
  for (int record = 0; record < Qry_Tabelas.RecordCount(); ++record) names << titulo.stringAt(Qry_Tabelas.rowAt(record));
  return names;
}

// Always ends on the first list. A caller that wants another one follows with chooseList and
// CarregarItens. With no lists at all, the items are queried for an empty name.
void TFrmPromocoes::CarregarTabelas() {
  eTabelas->clear();
  eTabelas->addItems(listNamesInDatabase());
  if (eTabelas->count() > 0) eTabelas->setCurrentIndex(0);
  CarregarItens();
}

// The order matters: the labels are set on the freshly opened query, and the buttons are judged by
// its rows.
void TFrmPromocoes::CarregarItens() {
  openQuery(Qry_Itens, listItemsSql(currentList()));
  labelItemFields(Qry_Itens);
  setButtonsEnabled();
}

// The name passes two checks, against the existing names and as typed text. Either refusal ends
// the action without asking again.
void TFrmPromocoes::btNovoClick() {
  QString name;
  if (!Dialogs::input(QStringLiteral("Descrição da Tabela"),
                      QStringLiteral("Digite a Descrição da Tabela.  (Máximo 10 Caractere)"), name))
    return;
  // Against the names the database holds now: another user may have created one meanwhile.
  if (const QString problem = newListNameProblem(name, listNamesInDatabase()); !problem.isEmpty()) {
    Dialogs::information(problem);
    return;
  }
  if (const QString problem = typedTextProblem(name, false); !problem.isEmpty()) {
    Dialogs::information(problem);
    return;
  }
  // A list exists through its title row, stored under kTitleRowCode. No product name is supplied,
  // and the filter on Qry_Itens hides rows whose name is empty.
  runStatement(Qry_Grava, newListSql(), [&](TKestIBQuery& insert) {
    insert.ParamByName(QStringLiteral("par1")).setAsString(name);
    insert.ParamByName(QStringLiteral("par2")).setAsString(QStringLiteral("VENTOSA"));
    insert.ParamByName(QStringLiteral("par3")).setAsInteger(kTitleRowCode);
  });
  CarregarTabelas();
  // CarregarTabelas has just chosen the first list, so the new one is selected and its items
  // loaded in a second step.
  chooseList(name.toUpper());
  CarregarItens();
  Dialogs::information(QStringLiteral("Tabela Criada...."));
}

// Fixed lists are refused before the question, since the range boxes file copies into them.
void TFrmPromocoes::btExcluirClick() {
  const QString list = currentList();
  if (isFixedPromotionList(list)) {
    Dialogs::information(QStringLiteral("Essa tabela não pode ser excluida"));
    return;
  }
  if (!Dialogs::confirm("Confirma excluir a tabela " + list)) return;
  runStatement(Qry_Grava, listDeleteSql(list));
  CarregarTabelas();
}

void TFrmPromocoes::btLimparClick() {
  const QString list = currentList();
  if (isFixedPromotionList(list)) {
    Dialogs::information(QStringLiteral("Essa tabela não pode ser limpa"));
    return;
  }
  if (!Dialogs::confirm(QStringLiteral("Confirma Limpar Tabela?"))) return;
  // This is the statement Excluir Tabela uses to remove a list, so the title row is written again
  // afterwards to keep the name among the lists.
  runStatement(Qry_Grava, listDeleteSql(list));
  runStatement(Qry_Grava, titleRowSql(list));
  CarregarTabelas();
  chooseList(list.toUpper());
  CarregarItens();
}

void TFrmPromocoes::AdvGlowButton1Click() {
  // The print dialog works on the same connection and lives only for this call; Inicializar has to
  // run before it is shown.
  TFrmImprimir printing(database_, this);
  printing.Inicializar();
  printing.exec();
}

}  // namespace mercalis
