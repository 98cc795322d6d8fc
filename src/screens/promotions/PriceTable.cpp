/*
 * Decides what a price table shows for a chosen entry: which products, under which title and in
 * which value columns. The entry is first classed as the normal table, a fixed promotion list or a
 * list of the users', and the statement, the title rule and the setup all rest on that. Nothing is
 * run or drawn here; the results are plain text and values.
 */
#include "screens/promotions/PriceTable.h"

#include "data/SqlParams.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis {
namespace {

// The report layouts find these columns by name, so renaming one, or the alias Emb, must be
// matched there.
const QString kColumns = QStringLiteral(
    "Select Produtos.Codigo, Produtos.Nome, Produtos.Dorval1, Produtos.Dorval2, Produtos.Dorval3, Produtos.Dorval4, "
    "Produtos.Quant1, Produtos.Quant2, Produtos.Quant3, Produtos.Quant4, Produtos.Classe, Produtos.Filo, "
    "Produtos.Codigo_Referencia, Produtos.Unidade, Produtos.Fabricante, Produtos.Tipo, Produtos.Cor, "
    "Produtos.Embalagem as Emb, Produtos.Estoque_Atual, Produtos.Novidades");
const QString kOrder = QStringLiteral(" Order By Produtos.Classe, Produtos.Nome");

const ValueColumn kNone{};
const ValueColumn kStock{QStringLiteral("Estoque"), QStringLiteral("Estoque_Atual"), QStringLiteral("%2.0n")};
// The number selects the price field: price("30dd", 2) reads Dorval2.
ValueColumn price(const char* heading, int n) {
  return {QString::fromUtf8(heading), QStringLiteral("Dorval%1").arg(n), QStringLiteral("%2.2n")};
}
ValueColumn quantity(const char* heading, const char* field) {
  return {QString::fromUtf8(heading), QLatin1String(field), QStringLiteral("%2.0n")};
}

}  // namespace

bool isNormalTable(const QString& entry) { return entry.trimmed().compare(QLatin1String("NORMAL"), Qt::CaseInsensitive) == 0; }

bool showsFamilyChoice(const QString& entry) { return isNormalTable(entry) || isFixedPromotionList(entry); }

TitleRule titleRule(const QString& entry) {
  // This test comes first because the normal table and the fixed lists get their title from
  // priceTableSetup, with no need of a prompt.
  if (showsFamilyChoice(entry)) return TitleRule::Fixed;
  if (entry == QLatin1String("20000") || entry == QLatin1String("30000")) return TitleRule::Kept;
  return TitleRule::Asked;
}

QString familyKind(bool moto) { return moto ? QStringLiteral("Moto") : QStringLiteral("Bicicleta"); }

QString salesTableSql(const QString& entry, const QString& family) {
  // Products with Filo 'O' belong to both families and appear in either table.
  const QString familyCondition = "((Produtos.Filo = " + QuotedSqlString(family) + ") or (Produtos.Filo = 'O'))";
  if (isNormalTable(entry))
    return kColumns +
           " From Produtos Where (Produtos.Codigo <= 4999999) and (Produtos.Estoque_Atual > 0) and "
           "(Produtos.Preco_Fabrica > 0) and " +
           familyCondition + kOrder;
  QString sql = kColumns + " From Produtos, Tabela Where (Produtos.Codigo = Tabela.Codigo)";
  // An empty family means the entry offers no such choice, and then neither the family nor the
  // store restricts the rows.
  if (!family.isEmpty()) sql += " and " + familyCondition;
  sql += " and (Tabela.Promocao = " + QuotedSqlString(entry) + ")";
  if (!family.isEmpty()) sql += " and (Tabela.Loja = 'VENTOSA')";
  return sql + kOrder;
}

PriceTableSetup priceTableSetup(const QString& entry, bool moto) {
  const QString kind = familyKind(moto);
  PriceTableSetup s;
  const std::array<ValueColumn, 5> normal{kStock, price("Valor", 1), price("30dd", 2), price("30/60", 3), kNone};
  s.columns = normal;
  if (isNormalTable(entry)) {
    s.title = kind;
    return s;
  }
  const int faixa = isFixedPromotionList(entry) ? entry.left(1).toInt() : 0;
  // A list of the users' keeps the normal columns set above and returns without a title.
  if (faixa == 0) return s;  // the title comes from the prompt, or stays
  // Entry "70000" with moto set gives "Produtos Promocional - 70.000 - Moto".
  s.title = "Produtos Promocional - " + rangeLabel(faixa) + " - " + kind;
  // The place in the array is the place on paper, so kNone holds an empty position: range 9 prints
  // its single price in the fourth column.
  switch (faixa) {
    case 5: s.columns = {kNone, price("Valor", 1), price("30dd", 2), price("30/60", 3), kNone}; break;
    case 6: s.columns = {kNone, kNone, price("Valor", 1), quantity("Quant.", "Estoque_Atual"), kNone}; break;
    case 7:
      s.note = QString::fromUtf8("Quant. Mínima Para Venda    ");
      s.columns = {price("Valor", 1), quantity("A Vista", "Quant1"), quantity("30 dias", "Quant2"),
                   quantity("30/60", "Quant3"), quantity("30/60/90", "Quant4")};
      break;
    case 8: s.columns = {kNone, kNone, price("Valor", 1), quantity("Limite", "Quant1"), kNone}; break;
    case 9:
      s.note = QStringLiteral("A VISTA NO DINHEIRO OU CHEQUE PARA O DIA");
      s.noteCentred = true;
      s.columns = {kNone, kNone, kNone, price("A Vista", 1), kNone};
      break;
  }
  return s;
}

QString stockListSql(bool moto) {
  // The filter leaves out the other family instead of selecting one, so products with Filo 'O'
  // stay in both lists. A NULL Filo fails the comparison and drops the row.
  return QStringLiteral("Select Codigo, Nome, Tipo, Cor, Fabricante, Estoque_Atual as Estoque From Produtos Where "
                        "(Estoque_Atual > 0) and (Codigo < 5000000) and (Filo <> '%1')Order By Nome")
      .arg(moto ? QLatin1Char('B') : QLatin1Char('M'));
}

}  // namespace mercalis
