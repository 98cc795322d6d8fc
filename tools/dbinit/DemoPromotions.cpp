/*
 * Picks two products from the list and changes their rows by code, so the PRODUTOS rows must be
 * written before this runs.
 */
#include "dbinit/DemoPromotions.h"

namespace mercalis::dbinit {

void writePromotionDemo(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                        const std::vector<const DemoProduct*>& products, BranchId database) {
  // The first two motorcycle parts that every database holds.
  std::vector<int> chosen;
  // Head-office-only rows are skipped; lists in the same order then yield the same two codes in
  // each database.
  for (const DemoProduct* p : products)
    if (!p->headOfficeOnly && p->codigo == p->referencia && p->codigo < 5000000 && p->filo.toString() == QLatin1String("M") &&
        p->precoFabrica > 0 && chosen.size() < 2)
      chosen.push_back(p->codigo);
  // With fewer than two matches neither row is changed.
  if (chosen.size() < 2) return;
  fb::StatementHandle(attachment, transaction, QStringLiteral("update produtos set novidades = 100 where codigo = ?"))
      .execute({chosen[0]});
  const int stock = database == BranchId::Quiramca ? 12 : 0;
  fb::StatementHandle(attachment, transaction, QStringLiteral("update produtos set estoque_atual = ? where codigo = ?"))
      .execute({stock, chosen[1]});
}

}  // namespace mercalis::dbinit
