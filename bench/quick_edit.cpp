// One quick edit of a product's name propagated by the main screen to the seven databases of a
// demo set (embedded engine, offscreen): GravarCelula from the support database's branch list to
// the last database written, against the plain Firebird API doing the same work in the same run
// (the branch list read from the support database, the change recorded there through its
// procedure, then per database: attach, the operation's mark and the update, one commit,
// detach, the first database alone and the others at once, a thread each; at the end each
// branch's state in the record in one transaction), the two
// alternating which goes first; the median of the per-round ratios is printed with their spread.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <memory>
#include <thread>

#include "Alternation.h"
#include "ScreenBench.h"
#include "data/SqlParams.h"
#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/ChangeIntent.h"
#include "platform/dataset/DataSet.h"
#include "data/firebird/FbApi.h"
#include "platform/grid/DataGrid.h"
#include "screens/main/QuickEdit.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProducts = 5000;
constexpr int kReference = 50001;  // a product with three promotional copies

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void execute(const QString& database, const QString& sql) {
  auto attachment = fb::AttachmentHandle::attach(database, QStringLiteral("SYSDBA"), QString());
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle(*attachment, transaction, sql).execute();
  transaction.commit();
}

dbinit::Options demoOptions() {
  dbinit::Options options;
  options.products = kProducts;
  return options;
}

// A demo set with all seven branches active, and the screen on it with Edit2 open on the name
// of the product.
struct Session : bench::ScreenSession {
  Session()
      : ScreenSession(demoOptions(), [](const dbinit::Result& set) {
          execute(set.supportDatabase, QStringLiteral("update filiais_pf set ativo = 'SIM'"));
        }) {
    if (!screen || !screen->Qry_Produtos.Locate(QStringLiteral("CODIGO"), kReference)) return;
    DataGrid* grid = screen->Grade;
    grid->setCurrentIndex(grid->model()->index(screen->Qry_Produtos.RecNo() - 1, grid->findColumn("NOME")));
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &f2);
    QApplication::processEvents();
  }
};

// The floor: the active branches read from the support database and the change recorded there,
// then the mark and the update in each, then the branches' states in the record.
void bareQuickEdit(const dbinit::Result& set, const QString& name) {
  QStringList databases, names;
  auto support = fb::AttachmentHandle::attach(set.supportDatabase, QStringLiteral("SYSDBA"), QString());
  {
    fb::TransactionHandle transaction(*support);
    DataSet rows;
    fb::StatementHandle(*support, transaction, activeBranchesSql()).fetchAll({}, rows);
    transaction.commit();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      names << rows.fieldAt(0).AsString().trimmed();
      databases << rows.fieldAt(1).AsString();
    }
  }
  const QString id = newOperationId();
  {
    fb::TransactionHandle transaction(*support);
    fb::StatementHandle(*support, transaction, QStringLiteral("execute procedure ZEL_PENDENCIA_ABRE(?, ?, ?, ?, ?, ?)"))
        .execute({id, QStringLiteral("ALTERACAO_RAPIDA"), QStringLiteral("NOME:%1").arg(kReference), QString::number(kReference),
                  QStringLiteral("{\"campo\":\"NOME\",\"novo\":\"%1\"}").arg(name), names.join(u'|')});
    transaction.commit();
  }
  const PositionalSql update = toPositionalSql(quickEditSql(QStringLiteral("NOME")));
  const PositionalSql mark = toPositionalSql(operationMarkSql());
  const auto writeOne = [&](const QString& database) {
    auto attachment = fb::AttachmentHandle::attach(database, QStringLiteral("SYSDBA"), QString());
    fb::TransactionHandle transaction(*attachment);
    fb::StatementHandle(*attachment, transaction, mark.text).executeOnly({id});
    fb::StatementHandle(*attachment, transaction, update.text).execute({name, kReference});
    transaction.commit();
  };
  // The first database alone, then the others at once, a thread each, as the module does.
  writeOne(databases.front());
  std::vector<std::thread> others;
  for (int i = 1; i < databases.size(); ++i) others.emplace_back(writeOne, databases[i]);
  for (std::thread& t : others) t.join();
  fb::TransactionHandle transaction(*support);
  fb::StatementHandle state(*support, transaction, QStringLiteral("execute procedure ZEL_PENDENCIA_LOJA(?, ?, ?, ?)"));
  for (int i = 0; i < databases.size(); ++i) state.execute({id, i, QStringLiteral("GRAVADO"), QString()});
  transaction.commit();
}

void BM_PropagatedQuickEdit(benchmark::State& state) {
  Session s;
  if (!s.screen || !s.screen->Edit2->isVisible()) return state.SkipWithError("the quick edit did not open");
  bench::Alternation turns("edit", {"bare"});
  int round = 0;
  for (auto _ : state) {
    const double edit = turns.round(
        [&] {
          s.screen->Edit2->setText(QStringLiteral("RAIO INOX ARO %1").arg(++round));
          s.screen->GravarCelula();
        },
        {[&] { bareQuickEdit(s.set, QStringLiteral("RAIO INOX ARO %1").arg(++round)); }});
    state.SetIterationTime(edit);
  }
  state.counters["databases"] = double(s.set.branchDatabases.size());
  turns.report(state);  // edit_over_bare: target <= 1.25
}

BENCHMARK(BM_PropagatedQuickEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv);
}
