// The product list of the main screen on demo data of 100,000 and 300,000 PRODUTOS rows, or of
// MERCALIS_BENCH_PRODUCTS alone (embedded engine), rounds alternated: TKestIBQuery::Open against
// a bare Firebird fetch of the same statement that reads no BLOB (Open keeps the OBS texts as
// their ids, read later), with the dataset's memory per row; a sort by
// NOME and a prefix Locate on NOME against the same sort and search done by a plain program
// over the same names (one buffer of Windows-1252 bytes, the same ordering rule); every OBS
// text read by id (the embedded way) against the inline statement of the server connections.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "dbinit/DbInit.h"
#include "Alternation.h"
#include "BareFetch.h"
#include "BenchMain.h"
#include "ServerDemo.h"
#include "data/firebird/FbApi.h"
#include "data/firebird/TransactionBlobs.h"
#include "platform/dataset/TextOrder.h"
#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

const char* const kProductList =
    "Select Codigo, Codigo_Referencia, Fabricante, Nome, Tipo, Cor, Classe, Comissao, Ultima_Chegada, "
    "Qtdade_Chegada, Estoque_Anterior, Estoque_Atual, Estoque_Minimo, Estoque_Maximo, Cat, Custo_Filial, "
    "Preco_Fabrica, Custo_Entrada, Custo_Saida, Dorval1, Dorval2, Dorval3, Dorval4, Valor_Balcao, Peso, "
    "Embalagem, Filo, Quant1, Quant2, Quant3, Quant4, Alterado_Por, CFOP_DENTRO_UF, CFOP_FORA_UF, "
    "ICMS_DUF_CNPJ, ICMS_DUF_CPF, ICMS_FUF_CNPJ, ICMS_FUF_CPF, CST_PIS, PIS, CST_COFINS, Cofins, CST_ICMS, NCM, "
    "CEST, Origem_Produto, CST_IPI, IPI, ICMS_ST, Galpao1, Galpao2, Galpao3, Rua1, Rua2, Rua3, Coluna1, Coluna2, "
    "Coluna3, Local1, Local2, Local3, UnidadePeso, Localizacao, Unidade, EAN, Novidades, obs From Produtos "
    "Where ((Codigo < 5000000)) and ((produtos.filo = 'B') or (produtos.filo = 'K') or (produtos.filo = 'M') "
    "or (produtos.filo = 'O'))";

// ---------------------------------------------------------------- demo data, once per size

struct DemoData {
  QTemporaryDir folder;
  QString headOffice;
  std::unique_ptr<bench::BareFetch> bare;
  bench::BareFetch::Outcome outcome;
};

// Released before main returns, while the embedded engine still runs.
std::map<int, std::unique_ptr<DemoData>> demoSets;

DemoData& demoData(int products) {
  auto& slot = demoSets[products];
  if (!slot) {
    slot = std::make_unique<DemoData>();
    dbinit::Options options;
    options.folder = slot->folder.path() + QStringLiteral("/zel");
    options.demo = true;
    options.products = products;
    options.branchesOnly = true;
    dbinit::Result result = dbinit::createDatabaseSet(options);
    slot->headOffice = result.branchDatabases[size_t(BranchId::Dorval)];
    slot->bare = std::make_unique<bench::BareFetch>(slot->headOffice);
    slot->outcome = slot->bare->run(kProductList, {.countValueBytes = true});
  }
  return *slot;
}

// The screen's connection, transaction and query, opened on the list.
struct ProductList {
  TKestIBDatabase database{QStringLiteral("AIBZEL")};
  TKestIBTransaction transaction{&database};
  TKestIBQuery query{QStringLiteral("Qry_Produtos")};

  explicit ProductList(const DemoData& data) {
    database.UseRegProps = false;
    database.setDatabaseName(data.headOffice);
    database.Params() << QStringLiteral("user_name=SYSDBA");
    database.Open();
    query.Database = &database;
    query.Transaction = &transaction;
    query.SQL().setText(QString::fromLatin1(kProductList));
  }
  // What the screen does before a reload: the previous rows and their transaction go.
  void close() {
    transaction.setActive(false);
    query.Close();
  }
  void open() {
    close();
    transaction.setActive(true);
    query.Open();
  }
};

// ---------------------------------------------------------------- benchmarks

// The names of the list in row order as a plain program holds them: one buffer of bytes.
struct PlainNames {
  std::string bytes;
  std::vector<std::string_view> names;
  explicit PlainNames(const DataSet& list) {
    const Field& nome = list.FieldByName(QStringLiteral("NOME"));
    std::vector<size_t> ends;
    for (int row = 0; row < list.RecordCount(); ++row) {
      const QByteArray text = win1252::fromQString(nome.stringAt(row));
      bytes.append(text.constData(), size_t(text.size()));
      ends.push_back(bytes.size());
    }
    size_t start = 0;
    for (size_t end : ends) {
      names.emplace_back(bytes.data() + start, end - start);
      start = end;
    }
  }
};

// Open against the bare fetch of the same statement with its BLOBs left unread, as Open leaves
// them (the previous rows freed before each round).
void BM_ProductListOpen(benchmark::State& state) {
  DemoData& data = demoData(int(state.range(0)));
  ProductList list(data);
  bench::Alternation rounds("open", {"bare_fetch_no_blobs"});
  for (auto _ : state) {
    list.close();  // freeing the previous rows is no part of the fetch
    state.SetIterationTime(
        rounds.round([&] { list.open(); }, {[&] { data.bare->run(kProductList, {.readBlobs = false}); }}));
  }
  const double rows = list.query.RecordCount();
  const double bytesPerRow = double(list.query.memoryUsage()) / rows;
  const double valueBytesPerRow = data.outcome.valueBytes / data.outcome.rows;
  state.counters["rows"] = rows;
  rounds.report(state);
  state.counters["bytes_per_row"] = bytesPerRow;
  state.counters["value_bytes_per_row"] = valueBytesPerRow;
  state.counters["memory_over_values"] = bytesPerRow / valueBytesPerRow;
}

// Sorting the list by NOME, against a plain sort of the row numbers by the same names.
void BM_SortByNome(benchmark::State& state) {
  DemoData& data = demoData(int(state.range(0)));
  ProductList list(data);
  list.open();
  const PlainNames plain(list.query);
  std::vector<int32_t> order(plain.names.size());
  bench::Alternation rounds("sort", {"plain_sort"});
  for (auto _ : state) {
    list.query.setIndexFieldNames(QString());
    std::iota(order.begin(), order.end(), 0);
    state.SetIterationTime(rounds.round([&] { list.query.setIndexFieldNames(QStringLiteral("NOME")); },
                                        {[&] {
                                          std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
                                            const int c = textorder::compare(plain.names[size_t(a)], plain.names[size_t(b)]);
                                            return c != 0 ? c < 0 : a < b;
                                          });
                                        }}));
  }
  state.counters["rows"] = list.query.RecordCount();
  rounds.report(state);
}

// Prefix Locates on NOME from the first record: the name of the record two thirds down the
// unsorted list (the first record starting with it is found), or a prefix that no name has
// (every record read); against a plain loop over the same names.
void BM_LocateNomePrefix(benchmark::State& state) {
  constexpr int kLocatesPerRound = 20;
  DemoData& data = demoData(int(state.range(0)));
  const bool missing = state.range(1) != 0;
  ProductList list(data);
  list.open();
  Field& nome = list.query.FieldByName(QStringLiteral("NOME"));
  const QString prefix = missing ? QStringLiteral("ZZZ NENHUM")
                                 : nome.stringAt(list.query.rowAt(list.query.RecordCount() * 2 / 3));
  const PlainNames plain(list.query);
  const std::string key = win1252::fromQString(prefix).toStdString();
  bench::Alternation rounds("locate", {"plain_search"});
  int plainFound = -1;
  for (auto _ : state) {
    state.SetIterationTime(rounds.round(
        [&] {
          for (int i = 0; i < kLocatesPerRound; ++i) {
            list.query.First();
            if (list.query.Locate(QStringLiteral("NOME"), prefix, true) == missing)
              state.SkipWithError("unexpected Locate result");
          }
        },
        {[&] {
          for (int i = 0; i < kLocatesPerRound; ++i) {
            plainFound = -1;
            for (size_t row = 0; row < plain.names.size(); ++row)
              if (plain.names[row].starts_with(key)) {
                plainFound = int(row);
                break;
              }
            benchmark::DoNotOptimize(plainFound);
          }
        }}));
  }
  state.counters["found_at_recno"] = missing ? 0 : list.query.RecNo();
  state.counters["plain_found_at_recno"] = plainFound + 1;
  rounds.report(state);
}

// The list loaded with its texts deferred to the statement that brings them inline, as a
// server connection loads it, here on the embedded engine.
struct InlineTextsList {
  TKestIBDatabase database{QStringLiteral("AIBZEL")};
  TKestIBTransaction transaction{&database};
  DataSet rows;
  explicit InlineTextsList(const DemoData& data) {
    database.UseRegProps = false;
    database.setDatabaseName(data.headOffice);
    database.Params() << QStringLiteral("user_name=SYSDBA");
    database.Open();
  }
  void open() {
    transaction.setActive(false);
    rows.Close();
    transaction.setActive(true);
    const QString sql = QString::fromLatin1(kProductList);
    std::shared_ptr<fb::TransactionHandle> handle = transaction.sharedHandle();
    fb::StatementHandle statement(database.attachment(), *handle, sql);
    statement.fetchAll({}, rows, false,
                       std::make_unique<fb::TransactionBlobs>(database.sharedAttachment(), handle,
                                                              fb::TransactionBlobs::Query{sql, {}}));
    transaction.commitAndHandOver();
  }
};

// Every OBS text of the list after Open on the embedded engine, read by id as the module does
// there, against the statement that brings them inline (the server connections' way) run on the
// same engine, and the bare inline statement.
void BM_EveryTextEmbedded(benchmark::State& state) {
  DemoData& data = demoData(int(state.range(0)));
  ProductList byId(data);
  InlineTextsList inlined(data);
  const QByteArray bareSql = bench::inlineTextsSql().toLatin1();
  bench::Alternation rounds("texts_by_id", {"texts_inline", "bare_inline_statement"});
  int texts = 0;
  for (auto _ : state) {
    byId.open();
    inlined.open();
    texts = byId.query.unreadCount();
    state.SetIterationTime(rounds.round([&] { byId.query.readAllDeferred(); },
                                        {[&] { inlined.rows.readAllDeferred(); },
                                         [&] { data.bare->run(bareSql.constData()); }}));
    if (inlined.rows.unreadCount() != 0) state.SkipWithError("texts left unread");
  }
  state.counters["texts"] = texts;
  rounds.report(state);
}

// 100,000 and 300,000 products, or MERCALIS_BENCH_PRODUCTS alone.
std::vector<int64_t> listSizes() {
  const int products = qEnvironmentVariableIntValue("MERCALIS_BENCH_PRODUCTS");
  return products > 0 ? std::vector<int64_t>{products} : std::vector<int64_t>{100000, 300000};
}
void withSizes(benchmark::internal::Benchmark* b) {
  for (int64_t size : listSizes()) b->Arg(size);
}
void withSizesAndFinds(benchmark::internal::Benchmark* b) {
  for (int64_t size : listSizes()) b->Args({size, 0})->Args({size, 1});
}

BENCHMARK(BM_ProductListOpen)->Apply(withSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_SortByNome)->Apply(withSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_EveryTextEmbedded)->Apply(withSizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LocateNomePrefix)->Apply(withSizesAndFinds)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runBenchmarks(argc, argv, [] { mercalis::demoSets.clear(); });
}
