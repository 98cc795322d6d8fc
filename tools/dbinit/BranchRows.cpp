/*
 * Fills the CDS and TABELA tables through RowInserter, inside the caller's transaction, which is
 * not committed here. The promotion lists are built in two passes over the same products: the
 * first fills the range lists from promotional copies, the second picks ordinary products for
 * PNEUS and OFERTAS. The lists are capped, so the order of the products decides which ones get in.
 */
#include "dbinit/BranchRows.h"

#include "dbinit/RowInserter.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis::dbinit {
namespace {

constexpr int kTitleRowCode = 1001000;
constexpr int kItemsPerList = 25;

// The values follow the column order given in writePromotionLists: eight here, then four prices
// and four quantities. TITULO stays null, as only title rows carry one.
QVariantList listItem(const QString& list, const DemoProduct& p) {
  QVariantList v;
  v << list << QVariant() << QStringLiteral("VENTOSA") << p.codigo << p.classe << p.nome << p.filo << p.referencia;
  for (double price : p.dorval) v << price;
  for (int q : p.quant) v << q;
  return v;
}

QVariantList titleRow(const QString& list, const QString& titulo) {
  QVariantList v;
  v << list << titulo << QStringLiteral("VENTOSA") << kTitleRowCode;
  // Nulls for the remaining columns, CLASSE to QUANT4: 4 + 12 makes the 16 of the insert.
  for (int i = 0; i < 12; ++i) v << QVariant();
  return v;
}

}  // namespace

void writeCentreList(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                     const std::vector<DatabaseFile>& centres) {
  RowInserter insert(attachment, transaction, QStringLiteral("CDS"), {QStringLiteral("DESCRICAO"), QStringLiteral("DB")});
  for (const DatabaseFile& centre : centres)
    insert.insert({distributionCentres()[size_t(centre.centre)].descricao, centre.connection});
}

void writePromotionLists(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                         const std::vector<const DemoProduct*>& products) {
  RowInserter insert(attachment, transaction, QStringLiteral("TABELA"),
                     QStringLiteral("PROMOCAO TITULO LOJA CODIGO CLASSE NOME FILO CODREF VALOR1 VALOR2 VALOR3 "
                                    "VALOR4 QUANT1 QUANT2 QUANT3 QUANT4")
                         .split(QLatin1Char(' ')));
  // A copy of ranges 5 to 8 joins its fixed list only with a quantity; range 9 needs none.
  std::array<int, 5> fixed{};
  for (const DemoProduct* p : products) {
    const int faixa = FaixaPromocional(p->codigo);
    // The test for 0 must come first: ranges 5 to 9 map to counters 0 to 4, and 0 - 5 would index
    // far outside the array.
    if (faixa == 0 || p->codigo >= 10000000 || fixed[size_t(faixa - 5)] >= kItemsPerList) continue;
    if (faixa != 9 && p->quant[0] <= 0) continue;
    insert.insert(listItem(rangeListName(faixa), *p));
    // Counted only after the insert, so copies passed over for lack of quantity use up no place.
    ++fixed[size_t(faixa - 5)];
  }
  const QString ofertas = QStringLiteral("OFERTAS"), pneus = QStringLiteral("PNEUS");
  insert.insert(titleRow(ofertas, QStringLiteral("OFERTAS DA SEMANA")));
  insert.insert(titleRow(pneus, QString::fromUtf8("PNEUS EM PROMOÇÃO")));
  int offers = 0, tyres = 0;
  for (const DemoProduct* p : products) {
    // Only ordinary products pass: a promotional copy has a codigo that differs from its
    // referencia.
    if (p->codigo != p->referencia || p->codigo >= 5000000 || !p->filo.isValid()) continue;
    // At most 25 / 2 = 12 tyres. A later tyre falls through to the next test and can still join
    // OFERTAS if its code divides by 7.
    if (p->classe == pneus && tyres < kItemsPerList / 2) {
      insert.insert(listItem(pneus, *p));
      ++tyres;
    } else if (p->codigo % 7 == 0 && offers < kItemsPerList) {
      insert.insert(listItem(ofertas, *p));
      ++offers;
    }
  }
}

}  // namespace mercalis::dbinit
