// The data packet of the main screen's list, 300,000 rows of the 67 product columns: reading it
// into a dataset against a plain QXmlStreamReader pass over the same bytes (every element and
// attribute seen, nothing kept), and writing it against a plain QXmlStreamWriter of the same
// elements and values, in the same run.
#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <chrono>

#include "platform/dataset/DataSet.h"
#include "screens/main/ProductFields.h"

namespace mercalis {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 300'000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Values of the shape the list holds: codes, prices, dates, short texts, some nulls and a few
// observations with accents.
const DataSet& productList() {
  static DataSet* list = [] {
    auto* ds = new DataSet;
    defineProductFields(*ds);
    ds->beginLoad();
    for (int row = 0; row < kRows; ++row) {
      for (int i = 0; i < ds->fieldCount(); ++i) {
        Field& f = ds->fieldAt(i);
        if (f.Kind() != FieldKind::Data) continue;
        if ((row + i) % 11 == 0) {
          f.appendNull();
          continue;
        }
        switch (f.DataType()) {
          case FieldType::SmallInt:
          case FieldType::Integer:
          case FieldType::LargeInt: f.appendInteger(50000 + row + i); break;
          case FieldType::Float:
          case FieldType::Currency: f.appendFloat((row % 9973) * 1.25 + i / 100.0); break;
          case FieldType::Date: f.appendDate(2460000 + row % 3000); break;
          case FieldType::DateTime: f.appendDateTime(2460000 + row % 3000, (row * 1000) % 86'400'000); break;
          case FieldType::Memo:
            if (row % 12 == 0) f.appendText(QStringLiteral("Observação do produto %1, não comprar").arg(row));
            else f.appendNull();
            break;
          default: {
            const QByteArray text = QByteArray("PNEU ").append(QByteArray::number(row % 977)).left(std::max(f.Size(), 1));
            f.appendText(text.constData(), size_t(text.size()));
          }
        }
      }
    }
    ds->endLoad();
    return ds;
  }();
  return *list;
}

const QByteArray& packet() {
  static const QByteArray bytes = productList().saveToXml();
  return bytes;
}

size_t plainReaderPass(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  size_t seen = 0;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) seen += size_t(xml.attributes().size());
  return seen;
}

void BM_PacketReader(benchmark::State& state) {
  const QByteArray& bytes = packet();
  double plainTotal = 0, readerTotal = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(plainReaderPass(bytes));
    plainTotal += seconds(Clock::now() - start);
    DataSet ds;
    start = Clock::now();
    ds.loadFromXml(bytes);
    const double took = seconds(Clock::now() - start);
    readerTotal += took;
    state.SetIterationTime(took);
    if (ds.RecordCount() != kRows) state.SkipWithError("rows lost");
  }
  state.counters["packet_mb"] = double(bytes.size()) / 1e6;
  state.counters["plain_pass_s"] = plainTotal / double(state.iterations());
  state.counters["reader_over_plain"] = readerTotal / plainTotal;  // target <= 1.5
}

size_t plainWriterPass(const DataSet& ds) {
  QByteArray out;
  QXmlStreamWriter xml(&out);
  xml.writeStartElement(QStringLiteral("ROWDATA"));
  for (int row = 0; row < kRows; ++row) {
    xml.writeEmptyElement(QStringLiteral("ROW"));
    for (int i = 0; i < ds.fieldCount(); ++i) {
      const Field& f = ds.fieldAt(i);
      if (f.Kind() == FieldKind::Data && !f.isNullAt(row)) xml.writeAttribute(f.FieldName(), f.stringAt(row));
    }
  }
  xml.writeEndElement();
  return size_t(out.size());
}

void BM_PacketWriter(benchmark::State& state) {
  const DataSet& ds = productList();
  double plainTotal = 0, writerTotal = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(plainWriterPass(ds));
    plainTotal += seconds(Clock::now() - start);
    start = Clock::now();
    benchmark::DoNotOptimize(ds.saveToXml().size());
    const double took = seconds(Clock::now() - start);
    writerTotal += took;
    state.SetIterationTime(took);
  }
  state.counters["plain_writer_s"] = plainTotal / double(state.iterations());
  state.counters["writer_over_plain"] = writerTotal / plainTotal;
}

BENCHMARK(BM_PacketReader)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PacketWriter)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace mercalis

BENCHMARK_MAIN();
