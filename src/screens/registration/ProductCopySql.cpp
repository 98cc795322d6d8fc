/*
 * Holds the texts for looking a product up, checking the destination and writing the copy. The two
 * column lists feed both the inserts here and the rewrites of the copy plan, so they must match
 * what the plan binds.
 */
#include "screens/registration/ProductCopySql.h"

#include <QStringList>

#include "util/InsertSql.h"

namespace mercalis {

QString copyLookupSql(int64_t code) {
  // The code is an integer, so its digits can join the text without quotes.
  return QStringLiteral("Select Nome, Tipo, Cor, Classe, Fabricante From Produtos Where Codigo = ") +
         QString::number(code);
}

QString copySourceSql() {
  return QStringLiteral(
      "Select Codigo, Nome, Fabricante, Classe, Tipo, Cor, Unidade, Filo, Embalagem, Peso, Codigo_referencia "
      "From Produtos Where Codigo = :xCodigo");
}

QString copyExistsSql(int64_t code) {
  return QStringLiteral("Select Codigo From Produtos  Where Codigo = ") + QString::number(code);
}

QStringList copyProductColumns() {
  return {"Codigo", "Nome", "Fabricante", "Classe", "Tipo", "Cor", "Unidade", "Filo", "Embalagem", "Peso",
          "Estoque_Atual", "Codigo_Referencia"};
}

QStringList copyCostRecordColumns() { return {"loja", "codigo", "data", "dt_entrada"}; }

QString copyProductInsertSql() { return insertSql(QStringLiteral("produtos"), copyProductColumns()); }

QString copyCostRecordInsertSql() { return insertSql(QStringLiteral("calculo"), copyCostRecordColumns()); }

QString copyLookupText(const QString& nome, const QString& tipo, const QString& cor, const QString& fabricante) {
  // An empty part still brings its blank: "A", "", "B" gives two blanks between A and B.
  return QStringList{nome, tipo, cor, fabricante}.join(QLatin1Char(' '));
}

}  // namespace mercalis
