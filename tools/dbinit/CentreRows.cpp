/*
 * Writes one distribution centre's demo data: first the products it holds, then orders drawn from
 * those same products. Dates are counted from the given day, and the random generator is seeded by
 * centre, so the centres draw from different seeds. Everything goes through the caller's
 * transaction.
 */
#include "dbinit/CentreRows.h"

#include <algorithm>

#include "dbinit/DemoRandom.h"
#include "dbinit/ProductRows.h"
#include "dbinit/RowInserter.h"
#include "dbinit/SetLayout.h"

namespace mercalis::dbinit {
namespace {

// Orders reach back beyond the 90-day window and a few days ahead (dated orders count too).
constexpr int kFirstDay = -120;
constexpr int kLastDay = 3;

void writeOrders(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                 const std::vector<const DemoProduct*>& products, int centre, const QDate& today) {
  // Without products the pick below would read products[0] of an empty vector.
  if (products.empty()) return;
  RowInserter orders(attachment, transaction, QStringLiteral("PEDIDOS_MESTRE"),
                     {QStringLiteral("PEDIDO"), QStringLiteral("DATA")});
  RowInserter items(attachment, transaction, QStringLiteral("PEDIDOS_PRODUTOS"),
                    {QStringLiteral("COD_PEDIDO"), QStringLiteral("CODIGO"), QStringLiteral("QUANTIDADE")});
  DemoRandom rng(7000 + uint64_t(centre));
  // 800 products give 10, so 5 to 10 orders a day; 40 products give 0, raised to 3.
  const int perDay = std::clamp(int(products.size()) / 80, 3, 60);
  // Each centre numbers its orders in its own block: centre 0 starts at 100001, centre 1 at
  // 200001. At 60 orders a day or fewer over 121 days, plus 3 ahead, a block cannot run into the
  // next.
  int pedido = (centre + 1) * 100000;
  for (int day = kFirstDay; day <= kLastDay; ++day) {
    const QDate date = today.addDays(day);
    const int count = day > 0 ? 1 : rng.between(perDay / 2, perDay);
    for (int n = 0; n < count; ++n) {
      ++pedido;
      orders.insert({pedido, date});
      const int lines = rng.between(1, 5);
      for (int line = 0; line < lines; ++line) {
        // Sales lean towards the first products of the register, so some sell every day.
        const double u = rng.real(0.0, 1.0);
        // Cubing u crowds the picks to the front: with 800 products, u = 0.5 gives index 100, so
        // half the lines fall on the first eighth. u must stay below 1, which would index past the
        // end.
        const DemoProduct* p = products[size_t(double(products.size()) * u * u * u)];
        items.insert({pedido, p->codigo, rng.between(1, 12)});
      }
    }
  }
}

}  // namespace

void writeCentreDemo(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                     const std::vector<const DemoProduct*>& products, int centre, const QDate& today) {
  // The second centre does not carry every product.
  std::vector<const DemoProduct*> held;
  // Centre 0 holds everything; any other centre lacks the codes divisible by 29, such as 58.
  for (const DemoProduct* p : products)
    if (centre == 0 || p->codigo % 29 != 0) held.push_back(p);
  ProductDatabase database;
  database.salt = 100 + centre;
  database.cd = distributionCentres()[size_t(centre)].folder.toUpper();
  database.today = today;
  writeProducts(attachment, transaction, held, database);
  // Takes held, not products, so no order names a product this centre lacks.
  writeOrders(attachment, transaction, held, centre, today);
}

}  // namespace mercalis::dbinit
