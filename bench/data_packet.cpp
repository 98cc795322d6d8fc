// The data packet of the main screen's list, 300,000 rows of the 67 product columns, rounds
// alternated: reading it into a dataset against a plain QXmlStreamReader pass over the same
// bytes (every element and attribute seen, nothing kept), and writing it against a plain
// QXmlStreamWriter of the same elements and values. Qt's XML reader and writer are peers, not
// limits (a scanner of this one format could be faster): the names say so. Both sides run on
// one thread; the reader's CPU seconds per wall second show it.
#include <benchmark/benchmark.h>

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <ctime>

#include "Alternation.h"

#include "platform/dataset/DataSet.h"
#include "screens/main/ProductFields.h"

namespace mercalis {
namespace {

constexpr int kRows = 300'000;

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

void BM_PacketReaderAgainstQtXmlReaderPeer(benchmark::State& state) {
  const QByteArray& bytes = packet();
  bench::Alternation rounds("reader", {"qt_xml_reader_pass"});
  double readerCpu = 0, readerWall = 0;
  for (auto _ : state) {
    const double took = rounds.round(
        [&] {
          DataSet ds;
          const std::clock_t cpu = std::clock();
          ds.loadFromXml(bytes);
          readerCpu += double(std::clock() - cpu) / CLOCKS_PER_SEC;
          if (ds.RecordCount() != kRows) state.SkipWithError("rows lost");
        },
        {[&] { benchmark::DoNotOptimize(plainReaderPass(bytes)); }});
    readerWall += took;
    state.SetIterationTime(took);
  }
  state.counters["packet_mb"] = double(bytes.size()) / 1e6;
  rounds.report(state);  // target <= 1.5
  state.counters["reader_cpu_s_per_wall_s"] = readerWall > 0 ? readerCpu / readerWall : 0;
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

void BM_PacketWriterAgainstQtXmlWriterPeer(benchmark::State& state) {
  const DataSet& ds = productList();
  bench::Alternation rounds("writer", {"qt_xml_writer_pass"});
  for (auto _ : state) {
    state.SetIterationTime(rounds.round([&] { benchmark::DoNotOptimize(ds.saveToXml().size()); },
                                        {[&] { benchmark::DoNotOptimize(plainWriterPass(ds)); }}));
  }
  rounds.report(state);
}

BENCHMARK(BM_PacketReaderAgainstQtXmlReaderPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PacketWriterAgainstQtXmlWriterPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace mercalis

BENCHMARK_MAIN();
