// One quick edit of a product's name propagated by the main screen to the databases of a demo
// set (offscreen): GravarCelula from the support database's branch list to the last database
// written, against the plain Firebird API doing the same work in the same run (the branch list
// read from the support database, on an attachment held as the screen holds its own, the change
// recorded there through its procedure, then per database the operation's mark and the update
// in one block with its row check, one commit, the first database alone and the others at
// once; each database on a thread of its own from the start, which attaches, or takes the
// attachment it kept from the last edit when it goes through a server as the module does,
// starts its transaction and prepares the block while the change is recorded; at the end each
// branch's state in the record in one transaction), the two alternating which goes first; the
// median of the per-round ratios is printed with their spread.
//  - BM_PropagatedQuickEdit: the seven databases on the embedded engine;
//  - BM_QuickEditOverLink: the seven on the test server through a 10 ms link, also against one
//    plain update of one branch database (attach, update, commit, detach) over the same link:
//    a reference the issue set, not a floor of the same work;
//  - BM_QuickEditPastSeven: the same set with 50 branch databases listed active against its
//    seven, and against the floor at 50 (each first marks its list active straight on the
//    server, a few milliseconds).
// The link benchmarks need MERCALIS_TEST_SERVER and MERCALIS_TEST_SYSDBA_PASSWORD and print the
// round trips the link carried per edit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include "Alternation.h"
#include "FloorAttachments.h"
#include "RecordFloor.h"
#include "LinkedSet.h"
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

using namespace std::chrono_literals;
constexpr int kProducts = 5000;
constexpr int kReference = 50001;  // a product with three promotional copies
constexpr int kPastSeven = 50;     // branch databases of the grown catalogue

void execute(const QString& database, const QString& sql) {
  auto attachment = fb::AttachmentHandle::attach(database, QStringLiteral("SYSDBA"), QString());
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle(*attachment, transaction, sql).execute();
  transaction.commit();
}

dbinit::Options demoOptions() {
  dbinit::Options options;
  options.demo = true;
  options.products = kProducts;
  return options;
}

// Edit2 opened on the name of the product; whether it shows.
bool openQuickEdit(TFormPrincipal* screen) {
  if (!screen || !screen->Qry_Produtos.Locate(QStringLiteral("CODIGO"), kReference)) return false;
  DataGrid* grid = screen->Grade;
  grid->setCurrentIndex(grid->model()->index(screen->Qry_Produtos.RecNo() - 1, grid->findColumn("NOME")));
  QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
  QCoreApplication::sendEvent(grid, &f2);
  QApplication::processEvents();
  return screen->Edit2->isVisible();
}

// A demo set with all seven branches active, and the screen on it with Edit2 open on the name
// of the product.
struct Session : bench::ScreenSession {
  Session()
      : ScreenSession(demoOptions(), [](const dbinit::Result& set) {
          execute(set.supportDatabase, QStringLiteral("update filiais_pf set ativo = 'SIM'"));
        }) {
    editing = openQuickEdit(screen);
  }
  bool editing = false;
};

// The floor: the active branches read from the support database and the change recorded there,
// then the mark and the update in each as one block with the row check, the first database
// alone and the others at once, then the branches' states in the record. Each database has a
// thread of its own from the start, which attaches (or takes its kept attachment), starts the
// transaction and prepares the block while the change is recorded.
void bareQuickEdit(fb::AttachmentHandle& support, bench::FloorAttachments& attachments, const QString& name) {
  QStringList databases, names;
  {
    fb::TransactionHandle transaction(support);
    DataSet rows;
    fb::StatementHandle(support, transaction, activeBranchesSql()).fetchAll({}, rows);
    transaction.commit();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      names << rows.fieldAt(0).AsString().trimmed();
      databases << rows.fieldAt(1).AsString();
    }
  }
  const QString id = newOperationId();
  const QString block = QStringLiteral(
      "execute block (xId type of column OPERACOES_APLICADAS.OPERACAO_ID = ?, xNome type of column PRODUTOS.NOME = ?, "
      "xCodigo type of column PRODUTOS.CODIGO_REFERENCIA = ?) as begin\n"
      "insert into OPERACOES_APLICADAS (OPERACAO_ID) values (:xId);\n"
      "update PRODUTOS set NOME = :xNome where CODIGO_REFERENCIA = :xCodigo;\n"
      "if (row_count = 0) then exception ZEL_ALTERACAO_RECUSADA 'MERCALIS_SEM_PRODUTO';\nend");
  std::promise<void> recorded, firstWritten;
  const std::shared_future<void> first = recorded.get_future().share(), others = firstWritten.get_future().share();
  attachments.expect(databases);
  const auto writeOne = [&](const QString& database, const std::shared_future<void>& go) {
    std::unique_ptr<fb::AttachmentHandle> own;
    fb::AttachmentHandle& attachment = attachments.take(database, own);
    fb::TransactionHandle transaction(attachment);
    fb::StatementHandle statement(attachment, transaction, block);
    go.wait();
    statement.executeOnly({id, name, kReference});
    transaction.commit();
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < databases.size(); ++i) threads.emplace_back(writeOne, databases[i], i == 0 ? first : others);
  {
    fb::TransactionHandle transaction(support);
    fb::StatementHandle(support, transaction, QStringLiteral("execute procedure ZEL_PENDENCIA_ABRE(?, ?, ?, ?, ?, ?)"))
        .executeOnly({id, QStringLiteral("ALTERACAO_RAPIDA"), QStringLiteral("NOME:%1").arg(kReference), QString::number(kReference),
                      QStringLiteral("{\"campo\":\"NOME\",\"novo\":\"%1\"}").arg(name), names.join(u'|')});
    transaction.commit();
  }
  recorded.set_value();
  threads.front().join();
  firstWritten.set_value();
  for (size_t i = 1; i < threads.size(); ++i) threads[i].join();
  bench::recordWrittenStates(support, id, int(databases.size()));
}

void BM_PropagatedQuickEdit(benchmark::State& state) {
  Session s;
  if (!s.editing) return state.SkipWithError("the quick edit did not open");
  auto support = fb::AttachmentHandle::attach(s.set.supportDatabase, QStringLiteral("SYSDBA"), QString());
  bench::FloorAttachments attachments;
  bench::Alternation turns("edit", {"bare"});
  int round = 0;
  for (auto _ : state) {
    const double edit = turns.round(
        [&] {
          s.screen->Edit2->setText(QStringLiteral("RAIO INOX ARO %1").arg(++round));
          s.screen->GravarCelula();
        },
        {[&] { bareQuickEdit(*support, attachments, QStringLiteral("RAIO INOX ARO %1").arg(++round)); }});
    state.SetIterationTime(edit);
  }
  state.counters["databases"] = double(s.set.branchDatabases.size());
  turns.report(state);  // edit_over_bare: target <= 1.25
}

// The demo set on the test server through a 10 ms link, its catalogue grown to 50 branch
// databases, and the screen on it with Edit2 open on the name of the product; the floors'
// support attachment, held as the screen holds its own.
struct LinkSession {
  bench::LinkedSet linked{demoOptions(), 5000us};
  bench::OpenedScreen opened;
  TFormPrincipal* screen = nullptr;
  std::unique_ptr<fb::AttachmentHandle> support;
  bench::FloorAttachments floor;
  bool editing = false;

  LinkSession() {
    linked.growBranchList(kPastSeven);
    listActive(kPastSeven);
    linked.use();
    opened.open(linked.linked(linked.set.branchDatabases[size_t(BranchId::Dorval)]), linked.password);
    screen = opened.screen;
    editing = openQuickEdit(screen);
    support = fb::AttachmentHandle::attach(linked.linked(linked.set.supportDatabase), QStringLiteral("SYSDBA"),
                                           linked.password);
    floor.password = linked.password;
  }
  // The set's own seven databases active, or every one of the grown catalogue.
  void listActive(int databases) {
    linked.inSupport([&](fb::AttachmentHandle& a, fb::TransactionHandle& t) {
      fb::StatementHandle(a, t, QStringLiteral("update FILIAIS_PF set ATIVO = iif(NOME starting with 'LOJA ', cast(? as varchar(3)), 'SIM')"))
          .executeOnly({databases > 7 ? QStringLiteral("SIM") : QString::fromUtf8("NÃO")});
    });
  }
  // The round trips and connections the link carried during `work`.
  struct Traffic {
    uint64_t roundTrips = 0;
    int connections = 0;
    int runs = 0;
  };
  void counted(Traffic& traffic, const std::function<void()>& work) {
    const uint64_t trips = linked.relay->roundTrips();
    const int connections = linked.relay->connectionsAccepted();
    work();
    traffic.roundTrips += linked.relay->roundTrips() - trips;
    traffic.connections += linked.relay->connectionsAccepted() - connections;
    ++traffic.runs;
  }
  static void report(benchmark::State& state, const std::string& name, const Traffic& t) {
    if (t.runs == 0) return;
    state.counters[name + "_round_trips"] = double(t.roundTrips) / t.runs;
    state.counters[name + "_connections"] = double(t.connections) / t.runs;
  }
};

std::unique_ptr<LinkSession> linkSession;
LinkSession* theLinkSession(benchmark::State& state) {
  if (!bench::testServerConfigured()) {
    state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
    return nullptr;
  }
  if (!linkSession) linkSession = std::make_unique<LinkSession>();
  linkSession->linked.use();
  if (!linkSession->editing) {
    state.SkipWithError("the quick edit did not open");
    return nullptr;
  }
  return linkSession.get();
}

// The reference of one database's time: attach a branch, the update, commit, detach.
void plainUpdate(const LinkSession& s, const QString& name) {
  auto attachment = fb::AttachmentHandle::attach(s.linked.linked(s.linked.set.branchDatabases.back()),
                                                 QStringLiteral("SYSDBA"), s.linked.password);
  fb::TransactionHandle transaction(*attachment);
  fb::StatementHandle(*attachment, transaction, toPositionalSql(quickEditSql(QStringLiteral("NOME"))).text)
      .executeOnly({name, kReference});
  transaction.commit();
}

void BM_QuickEditOverLink(benchmark::State& state) {
  LinkSession* session = theLinkSession(state);
  if (!session) return;
  LinkSession& s = *session;
  s.listActive(7);
  bench::Alternation turns("edit", {"bare", "one_update"});
  LinkSession::Traffic edit, bare, one;
  int round = 0;
  const auto name = [&] { return QStringLiteral("RAIO INOX ARO %1").arg(++round); };
  for (auto _ : state) {
    state.SetIterationTime(turns.round(
        [&] {
          s.counted(edit, [&] {
            s.screen->Edit2->setText(name());
            s.screen->GravarCelula();
          });
        },
        {[&] { s.counted(bare, [&] { bareQuickEdit(*s.support, s.floor, name()); }); },
         [&] { s.counted(one, [&] { plainUpdate(s, name()); }); }}));
  }
  state.counters["databases"] = 7;
  // edit_over_bare: target <= 1.3. edit_over_one_update: target <= 2, about 19 round trips in
  // turn against one update's 10 (its attach alone is 4): the branch list (4), the first
  // database's transaction and the description of the update (2), the record (4: its values
  // travel as a BLOB), the head office's block and commit (2), the branches' (2, at once), the
  // states with the open records counted (3); the rest runs on other threads meanwhile.
  turns.report(state);
  LinkSession::report(state, "edit", edit);
  LinkSession::report(state, "bare", bare);
  LinkSession::report(state, "one_update", one);
}

void BM_QuickEditPastSeven(benchmark::State& state) {
  LinkSession* session = theLinkSession(state);
  if (!session) return;
  LinkSession& s = *session;
  bench::Alternation turns("fifty", {"seven", "bare"});
  LinkSession::Traffic fifty, seven, bare;
  int round = 0;
  const auto edit = [&](int databases, LinkSession::Traffic& traffic) {
    s.listActive(databases);
    s.counted(traffic, [&] {
      s.screen->Edit2->setText(QStringLiteral("RAIO INOX ARO %1").arg(++round));
      s.screen->GravarCelula();
    });
  };
  for (auto _ : state)
    state.SetIterationTime(turns.round([&] { edit(kPastSeven, fifty); },
                                       {[&] { edit(7, seven); },
                                        [&] {
                                          s.listActive(kPastSeven);
                                          s.counted(bare, [&] {
                                            bareQuickEdit(*s.support, s.floor, QStringLiteral("RAIO INOX ARO %1").arg(++round));
                                          });
                                        }}));
  state.counters["databases"] = kPastSeven;
  turns.report(state);  // fifty_over_seven: target <= 2; fifty_over_bare: the floor at 50
  LinkSession::report(state, "fifty", fifty);
  LinkSession::report(state, "seven", seven);
  LinkSession::report(state, "bare", bare);
}

BENCHMARK(BM_PropagatedQuickEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QuickEditOverLink)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_QuickEditPastSeven)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runScreenBenchmarks(argc, argv, [] { mercalis::linkSession.reset(); });
}
