// What the log of changes to the shared fields costs the writes of PRODUTOS: a till's updates
// of stock (5,000 rows by code, one statement prepared once, one transaction, as a sale's day at
// the till does them) and quick edits of a family's name (500 families, the module's operation
// named in the transaction), each on the head office of a 20,000-product demo with the trigger,
// against the same database copied before the trigger was dropped; the two alternate which goes
// first, and the median of the per-round ratios is printed with their spread. The stock update
// must cost nothing measurable: the trigger leaves at once when no shared field changed.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "Alternation.h"
#include "BenchMain.h"
#include "ScreenBench.h"
#include "data/firebird/FbApi.h"
#include "platform/dataset/DataSet.h"

namespace mercalis {
namespace {

constexpr int kProducts = 20000;
constexpr int kStockUpdates = 5000;
constexpr int kEditedFamilies = 500;

struct Databases {
  QTemporaryDir folder;
  QString withTrigger, withoutTrigger;
  std::vector<qint64> codes, families;
};
std::unique_ptr<Databases> databases;

Databases& demo() {
  if (databases) return *databases;
  databases = std::make_unique<Databases>();
  Databases& d = *databases;
  d.withTrigger = bench::createHeadOfficeSet(d.folder.path() + QStringLiteral("/zel"), kProducts).branchDatabases[0];
  d.withoutTrigger = d.folder.path() + QStringLiteral("/sem-gatilho.fdb");
  QFile::copy(d.withTrigger, d.withoutTrigger);
  auto plain = fb::AttachmentHandle::attach(d.withoutTrigger, QStringLiteral("SYSDBA"), {});
  plain->executeImmediate(QStringLiteral("drop trigger PRODUTOS_ALTERACOES"));
  auto attachment = fb::AttachmentHandle::attach(d.withTrigger, QStringLiteral("SYSDBA"), {});
  fb::TransactionHandle transaction(*attachment);
  DataSet rows;
  fb::StatementHandle(*attachment, transaction, QStringLiteral("select codigo, codigo_referencia from produtos order by codigo"))
      .fetchAll({}, rows);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const qint64 code = rows.fieldAt(0).AsLargeInt();
    if (int(d.codes.size()) < kStockUpdates) d.codes.push_back(code);
    if (code == rows.fieldAt(1).AsLargeInt() && int(d.families.size()) < kEditedFamilies) d.families.push_back(code);
  }
  return d;
}

void stockUpdates(const QString& database) {
  auto attachment = fb::AttachmentHandle::attach(database, QStringLiteral("CAIXA"), {});
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle update(*attachment, transaction,
                             QStringLiteral("update produtos set estoque_atual = estoque_atual - 1 where codigo = ?"));
  for (qint64 code : demo().codes) update.execute({code});
  transaction.commit();
}

int editRound = 0;
void quickEdits(const QString& database) {
  auto attachment = fb::AttachmentHandle::attach(database, QStringLiteral("CADASTRO"), {});
  fb::TransactionHandle transaction(*attachment);
  DataSet ignored;
  fb::StatementHandle(*attachment, transaction,
                      QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'MERCALIS_OPERACAO', "
                                     "'00000000-0000-0000-0000-000000000001') from rdb$database"))
      .fetchAll({}, ignored);
  fb::StatementHandle update(*attachment, transaction,
                             QStringLiteral("update produtos set nome = ? where codigo_referencia = ?"));
  const QString name = QStringLiteral("NOME DA RODADA %1").arg(editRound++ / 2);  // each database takes each name once
  for (qint64 family : demo().families) update.execute({name, family});
  transaction.commit();
}

void alternate(benchmark::State& state, void (*work)(const QString&)) {
  Databases& d = demo();
  bench::Alternation turns("trigger", {"no_trigger"});
  for (auto _ : state)
    state.SetIterationTime(turns.round([&] { work(d.withTrigger); }, {[&] { work(d.withoutTrigger); }}));
  turns.report(state);
}

void BM_TillStockUpdates(benchmark::State& state) { alternate(state, stockUpdates); }
void BM_QuickEditsOfNames(benchmark::State& state) { alternate(state, quickEdits); }

BENCHMARK(BM_TillStockUpdates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QuickEditsOfNames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runBenchmarks(argc, argv, [] { mercalis::databases.reset(); });
}
