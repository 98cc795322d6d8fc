// The sales tables: NORMAL or a promotion list, in layout 1 or 2.
#include <QComboBox>

#include "platform/dialogs/Dialogs.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/RadioGroup.h"
#include "screens/promotions/PriceTable.h"
#include "screens/promotions/PriceTableReports.h"
#include "screens/promotions/Statements.h"
#include "screens/promotions/TFrmImprimir.h"

namespace mercalis {

void TFrmImprimir::printSalesTable() {
  const QString entry = eTabelas->currentText();
  const bool moto = eTipo->itemIndex() == 1;
  const QString family = eTipo->isVisibleTo(this) ? QString(moto ? QLatin1Char('M') : QLatin1Char('B')) : QString();
  {
    BusyCursor busy;
    openQuery(Qry_Itens, salesTableSql(entry, family));
  }
  PriceTableSetup setup = priceTableSetup(entry, moto);
  if (titleRule(entry) == TitleRule::Asked) {
    QString title;
    if (!Dialogs::input(QStringLiteral("Titulo"), "Titulo da Tabela " + entry, title)) return;
    setup.title = title;
  }
  applyPriceTableSetup(frTabela1, setup);
  frTabela2.title = frTabela1.title;  // layout 2 prints no title, but its job is named after the table
  report::ReportPreview preview(eImpressao->itemIndex() == 1 ? frTabela2 : frTabela1, Qry_Itens, this);
  preview.exec();
}

}  // namespace mercalis
