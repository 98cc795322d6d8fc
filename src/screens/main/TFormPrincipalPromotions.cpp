// The promotion commands of the main screen: "Visualizar Promoções" (also the face of "Exibir")
// opens the current product's family, "Tabelas" the promotion lists.
#include <QComboBox>
#include <QToolButton>
#include <memory>

#include "platform/grid/DataGrid.h"
#include "screens/main/TFormPrincipal.h"
#include "screens/promotions/PromotionalCopies.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmPromocoes.h"
#include "screens/promotions/TFrmTabelas.h"
#include "util/GridTitles.h"

namespace mercalis {
namespace {

// Replaces the rows of grid with those of family, matching fields by name, so both sets need all
// nine names listed here.
void copyFamilyRows(const DataSet& family, DataSet& grid) {
  grid.EmptyDataSet();
  const QStringList fields = QStringLiteral("Codigo Valor1 Valor2 Valor3 Valor4 Quant1 Quant2 Quant3 Quant4")
                                 .split(QLatin1Char(' '));
  for (int record = 0; record < family.RecordCount(); ++record) {
    // rowAt turns a record's position into the row number that valueAt takes, so family is read
    // without moving its current record.
    const int row = family.rowAt(record);
    grid.Append();
    for (const QString& name : fields) grid.FieldByName(name).setValue(family.FieldByName(name).valueAt(row));
    grid.Post();
  }
  // The appends leave the last row current; this brings the grid back to the first.
  grid.First();
}

}  // namespace

void TFormPrincipal::installPromotionCommands() {
  Qry_Tabelas.Database = &AIBZEL;
  Qry_Tabelas.Transaction = &Tra_Tabelas;

  setCommandHandler(abelasPromocionais1, [this] {
    if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;
    const int reference = Qry_Produtos.FieldByName(QStringLiteral("CODIGO_REFERENCIA")).AsInteger();
    openQuery(Qry_Tabelas, familySql(reference));
    auto dialog = std::make_unique<TFrmTabelas>(this);
    dialog->IBDados.Close();
    dialog->IBDados.setDatabaseName(AIBZEL.DatabaseName());
    dialog->IBDados.Params() = AIBZEL.Params();
    dialog->IBDados.Open();
    copyFamilyRows(Qry_Tabelas, dialog->cs_Tabelas);
    StyleGridTitles(*dialog->Grade2);
    dialog->setWindowTitle("Tabelas Promocionais do Código " + QString::number(reference));
    dialog->exec();
    refreshPendingCount();
  });

  setCommandHandler(btProm, [this] {
    auto dialog = std::make_unique<TFrmPromocoes>(AIBZEL);  // owned by no screen
    StyleGridTitles(*dialog->Grade);
    dialog->CarregarTabelas();
    for (int field = 0; field < dialog->Qry_Itens.fieldCount(); ++field)
      dialog->cCampos->addItem(dialog->Qry_Itens.fieldAt(field).DisplayLabel());
    dialog->cCampos->setCurrentIndex(0);
    dialog->exec();
  });
}

}  // namespace mercalis
