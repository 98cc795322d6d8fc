/*
 * Builds the SQL that reads the centres and each centre's sales and stock, and prepares the
 * dataset that shows them. The centre and stock statements stand alone, while the sales statement
 * takes its first day from the window function. Once a row holds its stock and average, the
 * dataset's calculation handler passes both to the forecast, so the run-out date is derived and
 * not read from a centre.
 */
#include "screens/main/CentreStock.h"

#include <cmath>

#include "data/SqlParams.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {

QString centresSql() { return QStringLiteral("Select Descricao, DB From CDS"); }

QDate salesWindowStart(const QDate& today) { return today.addDays(-90); }

QString centreSalesSql(const QDate& today, int reference) {
  // The 90 in the division and the 90 days of salesWindowStart are one figure written twice:
  // change both together, or the average no longer matches its window.
  return QStringLiteral(
             "Select Sum(Pedidos_Produtos.Quantidade) / 90 as Total From Pedidos_Mestre, Pedidos_Produtos "
             "Where (Pedidos_Mestre.Pedido = Pedidos_Produtos.Cod_Pedido) and (Pedidos_Mestre.Data >= %1) and "
             "(Pedidos_Produtos.Codigo = %2)")
      .arg(QuotedSqlString(salesWindowStart(today).toString(QStringLiteral("MM/dd/yyyy"))))
      .arg(reference);
}

QString centreStockSql(int reference) {
  return QStringLiteral(
             "Select Estoque_Atual as Estoque, Ultima_Chegada as UChegada, Qtdade_Chegada as QChegada From Produtos "
             "Where Codigo = %1")
      .arg(reference);
}

QDate stockRunsOutOn(const QDate& today, double estoque, double media) {
  // Without this exit the division below would have no finite result to turn into days.
  if (media == 0) return today;
  // 100 in stock at 7 a day gives 14.28, so 14 days from today; negative stock gives a date in the
  // past.
  return today.addDays(qint64(std::floor(estoque / media)));
}

void defineCentreStockFields(DataSet& rows) {
  rows.addField(QStringLiteral("CD"), FieldType::String, 20).setDisplayLabel(QStringLiteral("CD"));
  rows.addField(QStringLiteral("Estoque"), FieldType::Integer).setDisplayLabel(QStringLiteral("Estoque Atual"));
  rows.addField(QStringLiteral("UltChegada"), FieldType::Date).setDisplayLabel(QStringLiteral("Últ. Chegada"));
  rows.addField(QStringLiteral("QdeChegada"), FieldType::Integer).setDisplayLabel(QStringLiteral("Qde. Chegada"));
  rows.addField(QStringLiteral("Media"), FieldType::Float).setDisplayLabel(QStringLiteral("Média de Vendas 90 Dias "));
  Field& terminar = rows.addField(QStringLiteral("Terminar"), FieldType::Date, 0, FieldKind::Calculated);
  terminar.setDisplayLabel(QStringLiteral("Previsão de Acabar"));
  terminar.setEditMask(QStringLiteral("99/99/9999"));
  rows.setOnCalcFields([](DataSet& row) {
    row.FieldByName(QStringLiteral("Terminar"))
        .setAsDate(stockRunsOutOn(QDate::currentDate(), row.FieldByName(QStringLiteral("Estoque")).AsFloat(),
                                  row.FieldByName(QStringLiteral("Media")).AsFloat()));
  });
  // Opened last, with the fields and the handler already in place.
  rows.CreateDataSet();
}

}  // namespace mercalis
