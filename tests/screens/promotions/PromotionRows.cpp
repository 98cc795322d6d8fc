/*
 * Builds Insert statements as text and runs them straight in a chosen database of the test set, so
 * a test can set up products and list rows without going through the screens. Both row writers
 * fill a numbered template from the same row structure and hand the result to one shared runner.
 * Texts pass through SQL quoting and decimals through a number formatter, while integers go in as
 * they are. Nothing is looked up or checked first, so a rejected statement is left to the database
 * layer to report.
 */
#include "screens/promotions/PromotionRows.h"

#include "data/SqlParams.h"

namespace mercalis::test {

// Attaches to the database anew for each call, so no connection is kept here between statements.
void execute(const TestDatabaseSet& set, BranchId database, const QString& sql) {
  set.attach(set.branch(database))->executeImmediate(sql);
}

void insertProduct(const TestDatabaseSet& set, BranchId database, const ProductRow& r) {
  // Every arg call fills the lowest markers still open, so the calls must stay in marker order: %7
  // is the expense, %8 the stock, %9 the factory price. A referencia of 0 becomes the product's
  // own code, so code 1000 is stored with reference 1000. TIPO, AZ, PC and 6 are fixed, and the
  // printing tests look for them on the page.
  execute(set, database,
          QStringLiteral("Insert into Produtos (Codigo, Codigo_Referencia, Nome, Classe, Filo, Fabricante, Tipo, Cor, "
                         "Unidade, Embalagem, Despesa, Estoque_Atual, Preco_Fabrica, Dorval1, Dorval2, Dorval3, "
                         "Dorval4, Quant1, Quant2, Quant3, Quant4, Novidades) values (%1, %2, %3, %4, %5, %6, 'TIPO', "
                         "'AZ', 'PC', 6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18)")
              .arg(r.codigo)
              .arg(r.referencia ? r.referencia : r.codigo)
              .arg(QuotedSqlString(r.nome), QuotedSqlString(r.classe), QuotedSqlString(r.filo),
                   QuotedSqlString(r.fabricante), FloatToSqlText(r.despesa))
              .arg(r.estoque)
              .arg(FloatToSqlText(r.precoFabrica), FloatToSqlText(r.dorval[0]), FloatToSqlText(r.dorval[1]),
                   FloatToSqlText(r.dorval[2]), FloatToSqlText(r.dorval[3]))
              .arg(r.quant[0])
              .arg(r.quant[1])
              .arg(r.quant[2])
              .arg(r.quant[3])
              .arg(r.novidades));
}

void insertProduct(const TestDatabaseSet& set, std::initializer_list<BranchId> databases, const ProductRow& row) {
  for (BranchId database : databases) insertProduct(set, database, row);
}

void insertListItem(const TestDatabaseSet& set, BranchId database, const QString& list, const ProductRow& r,
                    const QString& loja) {
  // The class comes before the name here, the reverse of the product insert. The four dorval
  // prices land in Valor1 to Valor4.
  execute(set, database,
          QStringLiteral("Insert into Tabela (Promocao, Loja, Codigo, Classe, Nome, Filo, CodRef, Valor1, Valor2, "
                         "Valor3, Valor4, Quant1, Quant2, Quant3, Quant4) values (%1, %2, %3, %4, %5, %6, %7, %8, "
                         "%9, %10, %11, %12, %13, %14, %15)")
              .arg(QuotedSqlString(list), QuotedSqlString(loja))
              .arg(r.codigo)
              .arg(QuotedSqlString(r.classe), QuotedSqlString(r.nome), QuotedSqlString(r.filo))
              .arg(r.referencia ? r.referencia : r.codigo)
              .arg(FloatToSqlText(r.dorval[0]), FloatToSqlText(r.dorval[1]), FloatToSqlText(r.dorval[2]),
                   FloatToSqlText(r.dorval[3]))
              .arg(r.quant[0])
              .arg(r.quant[1])
              .arg(r.quant[2])
              .arg(r.quant[3]));
}

}  // namespace mercalis::test
