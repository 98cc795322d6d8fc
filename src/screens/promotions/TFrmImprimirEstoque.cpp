// The branch stock list: the ordinary products of a family with their stock in every branch.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>

#include "platform/report/ReportPreview.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/RadioGroup.h"
#include "plugin/Branch.h"
#include "plugin/PluginState.h"
#include "screens/promotions/PriceTable.h"
#include "screens/promotions/PriceTableReports.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/StockList.h"
#include "screens/promotions/TFrmImprimir.h"

namespace mercalis {

// Visits the branch databases one after another over the single connection IBDados, merges their
// rows in the list, and opens the preview only after the controls are released.
void TFrmImprimir::printStockList() {
  const bool moto = eTipo->itemIndex() == 1;
  StockList list;
  {
    BusyCursor busy;
    setWorking(true);
    // The destructor releases the controls even when a connection or query throws.
    struct Done {
      TFrmImprimir* dialog;
      ~Done() {
        dialog->setWorking(false);
        dialog->Label1->clear();
        dialog->pb->reset();
      }
    } done{this};
    // Closed before its parameters are replaced; pointConnectionAt then changes only the database
    // name.
    IBDados.Close();
    IBDados.Params() = *PluginState.DbParams;
    const std::vector<BranchId>& branches = operationOrder(BranchOperation::StockListPrinting);
    // The position in this order is also the stock column, so it must match stockColumnNames and
    // hold no more than seven branches.
    for (size_t column = 0; column < branches.size(); ++column) {
      Label1->setText(stockListProgressText(branches[column]));
      // Lets the new text appear during the loop; the disabled controls keep user input from
      // starting a second run.
      QApplication::processEvents();
      pointConnectionAt(IBDados, BranchPath(branches[column]));
      openQuery(Qry_Dados, stockListSql(moto));
      // Qt shows a range of 0 to 0 as an endless busy bar, so an empty branch gets a maximum of 1,
      // which the line after the loop fills.
      pb->setMaximum(std::max(1, Qry_Dados.RecordCount()));
      const auto field = [this](const char* name) -> const Field& { return Qry_Dados.FieldByName(QLatin1String(name)); };
      // Looked up again for each branch because the query has been reopened, then reused for all
      // its records.
      const Field &codigo = field("Codigo"), &nome = field("Nome"), &tipo = field("Tipo"), &cor = field("Cor"),
                  &fabricante = field("Fabricante"), &estoque = field("Estoque");
      for (int record = 0; record < Qry_Dados.RecordCount(); ++record) {
        const int row = Qry_Dados.rowAt(record);
        list.add(int(column), int(codigo.integerAt(row)), nome.stringAt(row), tipo.stringAt(row), cor.stringAt(row),
                 fabricante.stringAt(row), int(estoque.integerAt(row)));
        pb->setValue(record + 1);
        QApplication::processEvents();
      }
      pb->setValue(pb->maximum());
    }
  }
  // fill expects a closed dataset without fields, so the remains of an earlier printing are
  // removed first.
  cs_Estoque.Close();
  cs_Estoque.clearFields();
  list.fill(cs_Estoque);
  frEstoque = stockLayout("Estoque de " + familyKind(moto));
  report::ReportPreview preview(frEstoque, cs_Estoque, this);
  preview.exec();
}

}  // namespace mercalis
