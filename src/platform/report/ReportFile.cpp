// Prepared reports in a file: a header with the paper, the fonts and the outline, the pages one
// after the other, and an index of where each page starts, so a loaded report reads only the
// page it draws.
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/Error.h"
#include "platform/report/PreparedReport.h"

namespace mercalis::report {
namespace {

constexpr quint32 kMagic = 0x4D525054;  // "MRPT"
constexpr quint32 kVersion = 1;
// Saving and loading must use the same stream version, because it fixes how QFont, QString and
// QRectF are laid out in the file.
constexpr auto kStreamVersion = QDataStream::Qt_6_4;

// readElement takes the fields in this same order and width. A change here needs the same change
// there and a new kVersion, or files already saved are misread.
void writeElement(QDataStream& out, const PageElement& e) {
  out << quint8(e.kind) << e.rect << e.text << qint32(e.font) << qint32(e.alignment) << quint8(e.frame)
      << e.lineWidthMm;
}

PageElement readElement(QDataStream& in) {
  PageElement e;
  quint8 kind = 0, frame = 0;
  qint32 font = 0, alignment = 0;
  in >> kind >> e.rect >> e.text >> font >> alignment >> frame >> e.lineWidthMm;
  e.kind = PageElement::Kind(kind);
  e.font = font;
  e.alignment = alignment;
  e.frame = frame;
  return e;
}

class FileReport : public PreparedReport {
 public:
  // Reads everything but the pages: header, fonts and outline in file order, then the last eight
  // bytes for the position of the page index, then the index itself. The file stays open, since
  // page reads from it.
  explicit FileReport(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) throw Error("Não foi possível abrir o relatório " + path);
    title_ = QFileInfo(path).completeBaseName();
    QDataStream in(&file_);
    in.setVersion(kStreamVersion);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    // Sixteen bytes are the least that hold the magic, the version and the closing index position:
    // 4 + 4 + 8.
    if (magic != kMagic || version != kVersion || file_.size() < 16) throw notAReport(path);
    qint32 fontCount = 0, outlineCount = 0;
    in >> paperMm_ >> fontCount;
    for (qint32 i = 0; i < fontCount && in.status() == QDataStream::Ok; ++i) {
      QFont font;
      in >> font;
      fonts_.push_back(font);
    }
    in >> outlineCount;
    for (qint32 i = 0; i < outlineCount && in.status() == QDataStream::Ok; ++i) {
      OutlineEntry entry;
      qint32 page = 0;
      in >> entry.text >> page;
      entry.page = page;
      outline_.push_back(entry);
    }
    quint64 indexAt = 0;
    file_.seek(file_.size() - qint64(sizeof(quint64)));
    in >> indexAt;
    if (in.status() != QDataStream::Ok || indexAt >= quint64(file_.size())) throw notAReport(path);
    file_.seek(qint64(indexAt));
    qint32 pages = 0;
    in >> pages;
    for (qint32 i = 0; i < pages && in.status() == QDataStream::Ok; ++i) {
      quint64 offset = 0;
      in >> offset;
      offsets_.push_back(offset);
    }
    // A negative count skips the loop and fails here, because -1 as size_t differs from an offset
    // count of 0.
    if (in.status() != QDataStream::Ok || offsets_.size() != size_t(pages)) throw notAReport(path);
  }

  int pageCount() const override { return int(offsets_.size()); }

  PageContent page(int index) const override {
    // An index outside the report makes at() throw. Seeking moves the file's position, which is
    // why file_ is mutable and each page starts with its own seek.
    file_.seek(qint64(offsets_.at(size_t(index))));
    QDataStream in(&file_);
    in.setVersion(kStreamVersion);
    qint32 count = 0;
    in >> count;
    PageContent content;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) content.elements.push_back(readElement(in));
    if (in.status() != QDataStream::Ok) throw Error("Relatório danificado: " + file_.fileName());
    return content;
  }

  size_t memoryUsage() const override { return offsets_.capacity() * sizeof(quint64); }

 private:
  static Error notAReport(const QString& path) { return Error("O arquivo " + path + " não é um relatório preparado"); }
  mutable QFile file_;
  std::vector<quint64> offsets_;
};

}  // namespace

void PreparedReport::save(const QString& path) const {
  // QSaveFile leaves the path untouched until commit, so an exception from page or a failed write
  // keeps an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw Error("Não foi possível gravar o relatório " + path);
  QDataStream out(&file);
  out.setVersion(kStreamVersion);
  out << kMagic << kVersion << paperMm_ << qint32(fonts_.size());
  for (const QFont& font : fonts_) out << font;
  out << qint32(outline_.size());
  for (const OutlineEntry& entry : outline_) out << entry.text << qint32(entry.page);
  std::vector<quint64> offsets;
  // Pages are made, written and dropped one at a time, so memory grows by an offset for each page
  // and not by its content.
  for (int i = 0; i < pageCount(); ++i) {
    offsets.push_back(quint64(file.pos()));
    const PageContent content = page(i);
    out << qint32(content.elements.size());
    for (const PageElement& element : content.elements) writeElement(out, element);
  }
  const quint64 indexAt = quint64(file.pos());
  out << qint32(offsets.size());
  for (quint64 offset : offsets) out << offset;
  // The index position is known only after the pages are written, so it closes the file, where
  // FileReport looks for it eight bytes from the end.
  out << indexAt;
  if (out.status() != QDataStream::Ok || !file.commit()) throw Error("Não foi possível gravar o relatório " + path);
}

std::unique_ptr<PreparedReport> PreparedReport::load(const QString& path) { return std::make_unique<FileReport>(path); }

}  // namespace mercalis::report
