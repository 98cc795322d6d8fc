// The full scan of "Divergências entre Filiais" over the seven databases of a demo set
// (MERCALIS_BENCH_PRODUCTS products, default 300,000; embedded engine): scanEveryProduct from
// the first connection to the result recorded in the support database, against a plain program
// that reads the same columns from the seven databases with the bare Firebird API (one message
// buffer) and compares them by code in a hash map of the first database's values. The two
// alternate which goes first; the median of the per-round ratios is printed with their spread.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "Alternation.h"
#include "BenchMain.h"
#include "dbinit/DbInit.h"
#include "screens/divergence/DivergenceCheck.h"
#include "screens/divergence/DivergenceSql.h"

namespace mercalis {
namespace {

struct DemoSet {
  QTemporaryDir folder;
  dbinit::Result set;
  std::vector<DivergenceBranch> branches;
};
std::unique_ptr<DemoSet> demoSet;

DemoSet& demo() {
  if (demoSet) return *demoSet;
  demoSet = std::make_unique<DemoSet>();
  dbinit::Options options;
  options.folder = demoSet->folder.path() + QStringLiteral("/zel");
  options.demo = true;
  options.products = bench::benchProducts();
  demoSet->set = dbinit::createDatabaseSet(options);
  for (const Branch& b : allBranches()) demoSet->branches.emplace_back(b.Name, demoSet->set.branchDatabases[size_t(b.id)]);
  return *demoSet;
}

// The floor: the same rows fetched and compared by the plainest program. Gives the codes that differ.
size_t plainScan(const std::vector<DivergenceBranch>& branches) {
  using namespace Firebird;
  IMaster* master = fb_get_master_interface();
  ThrowStatusWrapper status(master->getStatus());
  struct Seen {
    std::string values;
    uint32_t branches;
  };
  std::unordered_map<int32_t, Seen> seen;
  std::unordered_map<int32_t, uint32_t> differing;
  const QByteArray sql = divergenceScanSql().toUtf8();
  std::string row;
  for (size_t b = 0; b < branches.size(); ++b) {
    IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&status, isc_dpb_lc_ctype, "WIN1252");
    IProvider* provider = master->getDispatcher();
    IAttachment* attachment = provider->attachDatabase(&status, branches[b].second.toUtf8().constData(),
                                                       dpb->getBufferLength(&status), dpb->getBuffer(&status));
    provider->release();
    dpb->dispose();
    ITransaction* transaction = attachment->startTransaction(&status, 0, nullptr);
    IStatement* statement = attachment->prepare(&status, transaction, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&status);
    const unsigned count = meta->getCount(&status);
    std::vector<unsigned> types, offsets, nulls;
    for (unsigned i = 0; i < count; ++i) {
      types.push_back(meta->getType(&status, i));
      offsets.push_back(meta->getOffset(&status, i));
      nulls.push_back(meta->getNullOffset(&status, i));
    }
    std::vector<unsigned char> message(meta->getMessageLength(&status));
    IResultSet* rows = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
    if (seen.empty()) seen.reserve(400000);
    while (rows->fetchNext(&status, message.data()) == IStatus::RESULT_OK) {
      row.clear();
      for (unsigned i = 1; i < count; ++i) {
        if (*reinterpret_cast<const short*>(&message[nulls[i]])) {
          row.append("\xff\xff", 2);
        } else if (types[i] == SQL_VARYING) {
          const auto length = *reinterpret_cast<const unsigned short*>(&message[offsets[i]]);
          row.append(reinterpret_cast<const char*>(&length), 2);
          row.append(reinterpret_cast<const char*>(&message[offsets[i] + 2]), length);
        } else {
          row.append("\x04\x00", 2);
          row.append(reinterpret_cast<const char*>(&message[offsets[i]]), 4);
        }
      }
      const int32_t code = *reinterpret_cast<const int32_t*>(&message[offsets[0]]);
      if (auto d = differing.find(code); d != differing.end()) {
        d->second |= 1u << b;
        continue;
      }
      auto [found, added] = seen.try_emplace(code, Seen{row, 1u << b});
      if (added) continue;
      if (found->second.values == row)
        found->second.branches |= 1u << b;
      else
        differing[code] = found->second.branches | (1u << b);
    }
    rows->close(&status);
    meta->release();
    statement->free(&status);
    transaction->commit(&status);
    attachment->detach(&status);
  }
  status.dispose();
  return differing.size();
}

void BM_FullScanOfTheSevenDatabases(benchmark::State& state) {
  DemoSet& d = demo();
  bench::Alternation turns("scan", {"plain"});
  const QStringList login{QStringLiteral("user_name=SYSDBA")};
  size_t found = 0, plainFound = 0;
  for (auto _ : state)
    state.SetIterationTime(turns.round(
        [&] { found = scanEveryProduct(d.branches, d.set.supportDatabase, login).open.size(); },
        {[&] { plainFound = plainScan(d.branches); }}));
  turns.report(state);
  state.counters["families_differing"] = double(found);
  state.counters["codes_differing_plain"] = double(plainFound);
}

BENCHMARK(BM_FullScanOfTheSevenDatabases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
}  // namespace mercalis

int main(int argc, char** argv) {
  return mercalis::bench::runBenchmarks(argc, argv, [] { mercalis::demoSet.reset(); });
}
