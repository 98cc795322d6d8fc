// The product list of the main screen on demo data of 100,000 and 300,000 PRODUTOS rows
// (embedded engine): TKestIBQuery::Open against a bare Firebird fetch of the same statement
// in the same run, the dataset's memory per row, a sort by NOME and a prefix Locate on NOME.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "dbinit/DbInit.h"
#include "BareFetch.h"
#include "BenchMain.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;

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

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---------------------------------------------------------------- demo data, once per size

struct DemoData {
  QTemporaryDir folder;
  QString headOffice;
  std::unique_ptr<bench::BareFetch> bare;
  double bareSeconds = 0;  // best of three bare fetches: the baseline of every figure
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
    slot->outcome = slot->bare->run(kProductList, true);
    slot->bareSeconds = 1e9;
    for (int i = 0; i < 3; ++i) {
      auto start = Clock::now();
      slot->bare->run(kProductList);
      slot->bareSeconds = std::min(slot->bareSeconds, seconds(Clock::now() - start));
    }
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
  void open() {
    transaction.setActive(false);
    transaction.setActive(true);
    query.Close();
    query.Open();
  }
};

// ---------------------------------------------------------------- benchmarks

// (a) against (b): Open and the bare fetch timed alternately in every iteration.
void BM_ProductListOpen(benchmark::State& state) {
  DemoData& data = demoData(int(state.range(0)));
  ProductList list(data);
  double openTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    data.bare->run(kProductList);
    auto middle = Clock::now();
    list.open();
    auto end = Clock::now();
    bareTotal += seconds(middle - start);
    openTotal += seconds(end - middle);
    state.SetIterationTime(seconds(end - middle));
  }
  const double rows = list.query.RecordCount();
  const double bytesPerRow = double(list.query.memoryUsage()) / rows;
  const double valueBytesPerRow = data.outcome.valueBytes / data.outcome.rows;
  state.counters["rows"] = rows;
  state.counters["bare_s"] = bareTotal / double(state.iterations());
  state.counters["open_over_bare"] = openTotal / bareTotal;
  state.counters["bytes_per_row"] = bytesPerRow;
  state.counters["value_bytes_per_row"] = valueBytesPerRow;
  state.counters["memory_over_values"] = bytesPerRow / valueBytesPerRow;
}

// (c) sorting the list by NOME.
void BM_SortByNome(benchmark::State& state) {
  DemoData& data = demoData(int(state.range(0)));
  ProductList list(data);
  list.open();
  double total = 0;
  for (auto _ : state) {
    list.query.setIndexFieldNames(QString());
    auto start = Clock::now();
    list.query.setIndexFieldNames(QStringLiteral("NOME"));
    double elapsed = seconds(Clock::now() - start);
    total += elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["rows"] = list.query.RecordCount();
  state.counters["sort_over_bare"] = total / double(state.iterations()) / data.bareSeconds;
}

// (d) one prefix Locate on NOME: the name of the record two thirds down the unsorted list
// (the first record starting with it is found), or a prefix that no name has (every record read).
void BM_LocateNomePrefix(benchmark::State& state) {
  DemoData& data = demoData(int(state.range(0)));
  const bool missing = state.range(1) != 0;
  ProductList list(data);
  list.open();
  Field& nome = list.query.FieldByName(QStringLiteral("NOME"));
  const QString prefix = missing ? QStringLiteral("ZZZ NENHUM")
                                 : nome.stringAt(list.query.rowAt(list.query.RecordCount() * 2 / 3));
  double total = 0;
  for (auto _ : state) {
    list.query.First();
    auto start = Clock::now();
    bool found = list.query.Locate(QStringLiteral("NOME"), prefix, true);
    double elapsed = seconds(Clock::now() - start);
    if (found == missing) state.SkipWithError("unexpected Locate result");
    total += elapsed;
    state.SetIterationTime(elapsed);
  }
  state.counters["found_at_recno"] = missing ? 0 : list.query.RecNo();
  state.counters["locate_over_bare"] = total / double(state.iterations()) / data.bareSeconds;
}

BENCHMARK(BM_ProductListOpen)->Arg(100000)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByNome)->Arg(100000)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LocateNomePrefix)
    ->Args({100000, 0})->Args({100000, 1})->Args({300000, 0})->Args({300000, 1})
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runBenchmarks(argc, argv, [] { mercalis::demoSets.clear(); });
}
