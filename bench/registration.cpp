// Product registration over the seven databases of a set (offscreen): one new-product save
// (7 databases x 6 codes x 3 statements) against the plain Firebird API doing the same work in
// the same run (the change recorded in the support database through its procedure, on an
// attachment held as the screen holds its own; per database one transaction with one block: the
// operation's mark, then per code its product row, its cost row and its commission, with the
// row check, one commit; the head office alone and the branches at once, each database on a
// thread of its own from the start, which attaches or takes the attachment it kept from the
// last save through a server, and prepares its block while the change is recorded; then the
// branches' states in the record), the two alternating which goes first; and the code
// allocation against seven bare attach-query-detach cycles. Each prints the median of the
// per-round ratios with their spread. Argument 0 runs on the embedded engine, 1 on
// the server of MERCALIS_TEST_SERVER (password in MERCALIS_TEST_SYSDBA_PASSWORD) over TCP, 2 on
// that server through a simulated 10 ms link (screen and floor alike; the round trips the link
// carried per save are printed).
#include <benchmark/benchmark.h>

#include <future>
#include <thread>

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "Alternation.h"
#include "FloorAttachments.h"
#include "RecordFloor.h"
#include "LinkedSet.h"
#include "fixtures/EngineLockFolder.h"
#include "data/SqlParams.h"
#include "data/branchwrite/BranchExecutor.h"
#include "data/branchwrite/ChangeIntent.h"
#include "data/firebird/FbApi.h"
#include "dbinit/DbInit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/NumberEdit.h"
#include "plugin/Branch.h"
#include "screens/registration/CodeAllocation.h"
#include "screens/registration/NewProductPlan.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/TFrmNovo.h"
#include "util/CostRecord.h"

namespace mercalis {
namespace {

using namespace std::chrono_literals;

enum class Where { Embedded, Server, Link };

struct Session {
  QTemporaryDir folder;
  QString password;
  dbinit::Result set;
  std::unique_ptr<bench::LinkedSet> linked;  // through the link: the connections below cross it
  std::array<QString, 7> branchDatabases;
  QString supportConnection, iniPath;
  std::unique_ptr<TFrmNovo> screen;
  // The floor's: the support attachment held as the screen holds its own, and those it keeps.
  std::unique_ptr<fb::AttachmentHandle> support;
  bench::FloorAttachments floor;

  explicit Session(Where where) {
    dbinit::Options options;
    options.demo = true;
    options.products = 2000;
    if (where == Where::Link) {
      linked = std::make_unique<bench::LinkedSet>(options, 5000us);
      set = linked->set;
      password = linked->password;
      iniPath = linked->iniPath;
      for (size_t i = 0; i < set.branchDatabases.size(); ++i) branchDatabases[i] = linked->linked(set.branchDatabases[i]);
      supportConnection = linked->linked(set.supportDatabase);
    } else {
      options.folder = folder.path();
      if (where == Where::Server) {
        options.server = qEnvironmentVariable("MERCALIS_TEST_SERVER");
        password = options.password = qEnvironmentVariable("MERCALIS_TEST_SYSDBA_PASSWORD");
      }
      set = dbinit::createDatabaseSet(options);
      iniPath = set.iniPath;
      branchDatabases = set.branchDatabases;
      supportConnection = set.supportDatabase;
    }
    use();
    support = fb::AttachmentHandle::attach(supportConnection, QStringLiteral("SYSDBA"), password);
    floor.password = password;
    screen = std::make_unique<TFrmNovo>();
    screen->IBDados.Params() << QStringLiteral("user_name=SYSDBA") << QStringLiteral("password=") + password;
    screen->LimparCampos();
    screen->show();
    QApplication::processEvents();
  }
  const QString& database(BranchId id) const { return branchDatabases[size_t(id)]; }
  const QString& supportDatabase() const { return supportConnection; }
  // Its settings name its databases while it runs.
  void use() const { qputenv("ZEL_INI", QFile::encodeName(iniPath)); }
  // The round trips the link carried during `work`, added to `trips`.
  void counted(uint64_t& trips, const std::function<void()>& work) const {
    const uint64_t before = linked ? linked->relay->roundTrips() : 0;
    work();
    if (linked) trips += linked->relay->roundTrips() - before;
  }
};

std::unique_ptr<Session> sessions[3];
Session* theSession(benchmark::State& state) {
  const auto where = Where(state.range(0));
  if (where != Where::Embedded && !bench::testServerConfigured()) {
    state.SkipWithError("no test server (MERCALIS_TEST_SERVER, MERCALIS_TEST_SYSDBA_PASSWORD)");
    return nullptr;
  }
  std::unique_ptr<Session>& session = sessions[size_t(where)];
  if (!session) session = std::make_unique<Session>(where);
  session->use();
  return session.get();
}

// Six codes of one product, a fresh block for every save (screen and bare alike).
std::array<int, 6> codesOf(int block) {
  // Block 1 gives 2500001, 5500001, 6500001 and so on up to 9500001. The series stay apart while
  // block is below 1,000,000; at that value the second would reach 6500000, where the third
  // starts.
  return {2500000 + block, 5500000 + block, 6500000 + block, 7500000 + block, 8500000 + block, 9500000 + block};
}

// The fields stand in the order of codesOf, so eCodigo takes the 2500000 series and e90 the
// 9500000 one. The texts must stay equal to those in bareSave, or the two sides would no longer
// write the same product.
void typeProduct(TFrmNovo& screen, const std::array<int, 6>& codes) {
  NumberEdit* fields[] = {screen.eCodigo, screen.e50, screen.e60, screen.e70, screen.e80, screen.e90};
  for (size_t i = 0; i < codes.size(); ++i) fields[i]->setValue(codes[i]);
  screen.eNome->setText(QStringLiteral("CORRENTE 428H"));
  screen.eTipo->setText(QStringLiteral("CG 125"));
  screen.eFabricante->setText(QStringLiteral("VOLSPAR"));
  screen.eClasse->setText(QStringLiteral("TRANSMISSAO"));
  screen.eUnidade->setText(QStringLiteral("PC"));
  screen.eFilo->setText(QStringLiteral("M"));
  screen.eNCM->setText(QStringLiteral("87141000"));
}


// The record as the module writes it: the same values, so the same bytes.
QByteArray recordedValues(const std::array<int, 6>& codes) {
  NewProductValues v;
  for (size_t i = 0; i < codes.size(); ++i) v.codes[i] = codes[i];
  v.nome = QStringLiteral("CORRENTE 428H");
  v.tipo = QStringLiteral("CG 125");
  v.fabricante = QStringLiteral("VOLSPAR");
  v.classe = QStringLiteral("TRANSMISSAO");
  v.unidade = QStringLiteral("PC");
  v.filo = QStringLiteral("M");
  v.ncm = QStringLiteral("87141000");
  v.today = QDate::currentDate();
  return storedValues(newProductIntent(v));
}

// The values of the statements' parameters by name; the code's own are the block's variables.
QHash<QString, QVariant> sharedValues(int reference, BranchId branch) {
  return {{"nome", "CORRENTE 428H"}, {"tipo", "CG 125"}, {"fabricante", "VOLSPAR"}, {"classe", "TRANSMISSAO"},
          {"unidade", "PC"}, {"filo", "M"}, {"ncm", "87141000"}, {"codigo_referencia", reference},
          {"cd", branchOf(branch).Code}, {"loja", "VENTOSA"}, {"data", QDate::currentDate()},
          {"dt_entrada", QDate::currentDate()}, {"lancado", "SIM"}, {"xcomissao", 6.0}, {"cor", ""},
          {"cest", ""}, {"cst_pis", ""}, {"cst_cofins", ""}, {"cst_ipi", ""}, {"cst_icms", ""}, {"cat", 0}};
}

// A database's part as one block, as a plain program would send it: the operation's mark, then
// per code its product row, its cost row and its commission (which must change its row), the
// values the block's parameters, typed by their columns, each code a variable.
struct FloorBlock {
  QString text;
  QStringList shared;  // the parameters after the id and the six codes, by name
};
FloorBlock floorBlock() {
  const struct {
    QString sql, table;
  } statements[] = {{newProductInsertSql(), "PRODUTOS"}, {costRecordInsertSql(), "CALCULO"}, {newProductCommissionSql(), "PRODUTOS"}};
  FloorBlock block;
  QStringList inputs{QStringLiteral("xOperacao type of column OPERACOES_APLICADAS.OPERACAO_ID = ?")};
  for (int i = 0; i < 6; ++i) inputs << QStringLiteral("c%1 type of column PRODUTOS.CODIGO = ?").arg(i);
  for (const auto& [sql, table] : statements)
    for (const QString& name : toPositionalSql(sql).names) {
      const QString column = name.compare(QLatin1String("xComissao"), Qt::CaseInsensitive) == 0 ? QStringLiteral("COMISSAO") : name;
      if (name.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0 ||
          name.compare(QLatin1String("xCodigo"), Qt::CaseInsensitive) == 0 || block.shared.contains(name, Qt::CaseInsensitive))
        continue;
      block.shared << name;
      inputs << QStringLiteral("%1 type of column %2.%3 = ?").arg(name, table, column);
    }
  QStringList body{QStringLiteral("insert into OPERACOES_APLICADAS (OPERACAO_ID) values (:xOperacao);")};
  for (int i = 0; i < 6; ++i)
    body << QStringLiteral("Codigo = :c%1; xCodigo = :c%1;").arg(i) << statements[0].sql + u';' << statements[1].sql + u';'
         << statements[2].sql + u';' << QStringLiteral("if (row_count = 0) then exception ZEL_ALTERACAO_RECUSADA 'MERCALIS_SEM_LINHAS_2';");
  block.text = QStringLiteral("execute block (") + inputs.join(QStringLiteral(", ")) +
               QStringLiteral(") as\ndeclare variable Codigo type of column PRODUTOS.CODIGO;\n"
                              "declare variable xCodigo type of column PRODUTOS.CODIGO;\nbegin\n") +
               body.join(u'\n') + QStringLiteral("\nend");
  return block;
}

// The floor: the change recorded in the support database, then each database's part as one
// block, the head office alone and the branches at once; each database has a thread of its own
// from the start, which attaches (or takes the attachment it kept from the last save when it
// goes through a server, as the module does), starts its transaction and prepares the block
// while the change is recorded; then the branches' states in the record.
void bareSave(Session& s, const std::array<int, 6>& codes) {
  static const FloorBlock block = floorBlock();
  const QString id = newOperationId();
  const std::vector<BranchId>& order = operationOrder(BranchOperation::NewProductInsertion);
  QStringList targets, databases;
  for (BranchId branch : order) {
    targets << branchOf(branch).Name;
    databases << s.database(branch);
  }
  std::promise<void> recorded, firstWritten;
  const std::shared_future<void> first = recorded.get_future().share(), others = firstWritten.get_future().share();
  s.floor.expect(databases);
  const auto writeOne = [&](BranchId branch, const std::shared_future<void>& go) {
    std::unique_ptr<fb::AttachmentHandle> own;
    fb::AttachmentHandle& attachment = s.floor.take(s.database(branch), own);
    fb::TransactionHandle transaction(attachment);
    fb::StatementHandle statement(attachment, transaction, block.text);
    QVariantList values{id};
    for (int code : codes) values << code;
    const QHash<QString, QVariant> shared = sharedValues(codes[0], branch);
    for (const QString& name : block.shared) values << shared.value(name.toLower(), 0.0);
    go.wait();
    statement.executeOnly(values);
    transaction.commit();
  };
  std::vector<std::thread> threads;
  for (size_t i = 0; i < order.size(); ++i) threads.emplace_back(writeOne, order[i], i == 0 ? first : others);
  {
    fb::TransactionHandle transaction(*s.support);
    fb::StatementHandle(*s.support, transaction, QStringLiteral("execute procedure ZEL_PENDENCIA_ABRE(?, ?, ?, ?, ?, ?)"))
        .executeOnly({id, QStringLiteral("CADASTRO_PRODUTO"), QStringLiteral("CADASTRO_PRODUTO:%1").arg(codes[0]),
                      QString::number(codes[0]), QString::fromLatin1(recordedValues(codes)), targets.join(u'|')});
    transaction.commit();
  }
  recorded.set_value();
  threads.front().join();
  firstWritten.set_value();
  for (size_t i = 1; i < threads.size(); ++i) threads[i].join();
  bench::recordWrittenStates(*s.support, id, int(targets.size()));
}

void BM_NewProductSave(benchmark::State& state) {
  Session* session = theSession(state);
  if (!session) return;
  Session& s = *session;
  int block = 0;
  bench::Alternation turns("screen", {"bare"});
  uint64_t screenTrips = 0, bareTrips = 0;
  for (auto _ : state) {
    const double screen = turns.round(
        [&] {
          typeProduct(*s.screen, codesOf(++block));
          s.counted(screenTrips, [&] { s.screen->btGravarClick(); });
        },
        {[&] { s.counted(bareTrips, [&] { bareSave(s, codesOf(++block)); }); }});
    state.SetIterationTime(screen);
  }
  state.counters["statements"] = 126;
  turns.report(state);  // screen_over_bare: target <= 1.25 (1.3 over the link)
  if (s.linked) {
    state.counters["screen_round_trips"] = double(screenTrips) / double(state.iterations());
    state.counters["bare_round_trips"] = double(bareTrips) / double(state.iterations());
  }
}

void bareAllocation(const Session& s) {
  const PositionalSql allocation = toPositionalSql(codeAllocationSql());
  for (BranchId branch : operationOrder(BranchOperation::CodeAllocation)) {
    auto attachment = fb::AttachmentHandle::attach(s.database(branch), QStringLiteral("SYSDBA"), s.password);
    fb::TransactionHandle transaction(*attachment);
    fb::StatementHandle prepared(*attachment, transaction, allocation.text);
    DataSet rows;
    // The rows are fetched in full and then dropped; only the cost of getting them matters here.
    prepared.fetchAll({1000000, 2999999}, rows);
    transaction.commit();
  }
}

void BM_LocalizarCodigos(benchmark::State& state) {
  Session* session = theSession(state);
  if (!session) return;
  Session& s = *session;
  bench::Alternation turns("screen", {"bare"});
  for (auto _ : state) {
    const double screen = turns.round(
        [&] {
          // Puts the field back to zero, so each round starts from the same value whatever the
          // previous one left.
          s.screen->eCodigo->setValue(0);
          s.screen->LocalizarCodigos();
        },
        {[&] { bareAllocation(s); }});
    state.SetIterationTime(screen);
  }
  turns.report(state);  // screen_over_bare: target <= 1.3
}

BENCHMARK(BM_NewProductSave)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LocalizarCodigos)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  const auto lockFolder = mercalis::test::useOwnEngineLockFolder();
  // Qt picks its platform while QApplication is constructed, so this has to come first. A platform
  // chosen by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // A box would wait for a user: report any but the save's own and go on.
  mercalis::ScopedResponder responder([](const mercalis::Dialogs::Request& request) {
    if (request.text != QStringLiteral("Dados gravado...."))
      std::fprintf(stderr, "box: %s\n", request.text.toLocal8Bit().constData());
    return mercalis::Dialogs::Answer{};
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The sessions are static and would otherwise outlive app, but a widget has to be destroyed
  // while QApplication still exists.
  for (auto& session : mercalis::sessions) session.reset();
  return 0;
}
