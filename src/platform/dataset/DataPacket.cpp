// The XML data packet of the client dataset (DATAPACKET Version="2.0"): the data fields'
// definitions under METADATA and one ROW per physical row, a null being an absent attribute.
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/dataset/DataSetImpl.h"
#include "platform/dataset/ValueText.h"
#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

using valuetext::encodeDateTime;
using valuetext::julianDayOf;
using valuetext::msecsOf;

struct PacketType {
  const char* fieldtype;
  const char* subtype;  // nullptr: none
  FieldType type;
};

// Written with the first entry of a type; every entry is understood when reading.
constexpr PacketType kPacketTypes[] = {
    {"i2", nullptr, FieldType::SmallInt},       {"i4", nullptr, FieldType::Integer},
    {"i8", nullptr, FieldType::LargeInt},       {"r8", "Money", FieldType::Currency},
    {"r8", nullptr, FieldType::Float},          {"boolean", nullptr, FieldType::Boolean},
    {"date", nullptr, FieldType::Date},         {"time", nullptr, FieldType::Time},
    {"dateTime", nullptr, FieldType::DateTime}, {"string", nullptr, FieldType::String},
    {"string.uni", nullptr, FieldType::WideString}, {"bin.hex", "Text", FieldType::Memo},
    {"bin.hex", "Binary", FieldType::Blob},     {"bin.hex", nullptr, FieldType::Blob},
    {"i1", nullptr, FieldType::SmallInt},       {"ui1", nullptr, FieldType::SmallInt},
    {"ui2", nullptr, FieldType::Integer},       {"ui4", nullptr, FieldType::LargeInt},
    {"r4", nullptr, FieldType::Float},          {"fixed", "Money", FieldType::Currency},
    {"fixed", nullptr, FieldType::Float},       {"fixedFMT", nullptr, FieldType::Float},
    {"SQLdateTime", nullptr, FieldType::DateTime},
};

const PacketType& packetTypeOf(FieldType type) {
  for (const PacketType& p : kPacketTypes)
    if (p.type == type) return p;
  throw Error(QStringLiteral("A field of unknown type cannot be written to a data packet"));
}

std::optional<FieldType> fieldTypeOf(QStringView fieldtype, QStringView subtype) {
  for (const PacketType& p : kPacketTypes)
    if (fieldtype == QLatin1String(p.fieldtype) && (!p.subtype || subtype == QLatin1String(p.subtype))) return p.type;
  return std::nullopt;
}

// Field names that are no XML names travel as "F<n>", with the real name in fieldname.
bool isXmlName(const QString& name) {
  if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_'))) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'))) return false;
  return true;
}

QString attrNameOf(const Field& f) { return isXmlName(f.FieldName()) ? f.FieldName() : QStringLiteral("F%1").arg(f.Index()); }

QString packetTime(int32_t msecs) {
  QTime t = QTime::fromMSecsSinceStartOfDay(msecs);
  return t.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString packetDate(int64_t julianDay) { return QDate::fromJulianDay(julianDay).toString(QStringLiteral("yyyyMMdd")); }

// XML 1.0 has no way to carry the control characters other than tab, line feed and carriage
// return: the writer would drop them silently.
void requireXmlText(const Field& f, int row, const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
      throw Error(QStringLiteral("Cannot write the data packet: the value of field '%1' in row %2 holds the control "
                                 "character %3, which XML cannot carry.")
                      .arg(f.FieldName())
                      .arg(row + 1)
                      .arg(c.unicode()));
}

QString packetValue(const Field& f, int row) {
  const Column& c = f.column();
  switch (f.DataType()) {
    case FieldType::Float:
    case FieldType::Currency: return QString::number(c.doubleAt(row), 'g', QLocale::FloatingPointShortest);
    case FieldType::Boolean: return c.int32At(row) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: return packetDate(c.int32At(row));
    case FieldType::Time: return packetTime(c.int32At(row));
    case FieldType::DateTime:
      return packetDate(julianDayOf(c.int64At(row))) + QLatin1Char('T') + packetTime(msecsOf(c.int64At(row)));
    case FieldType::Blob: {
      std::string_view bytes = c.bytesAt(row);
      return QString::fromLatin1(QByteArray(bytes.data(), qsizetype(bytes.size())).toHex().toUpper());
    }
    default: {
      QString text = f.stringAt(row);
      requireXmlText(f, row, text);
      return text;
    }
  }
}

std::optional<int64_t> readDate(QStringView text) {
  if (text.size() != 8) return std::nullopt;
  bool okY, okM, okD;
  QDate date(text.mid(0, 4).toInt(&okY), text.mid(4, 2).toInt(&okM), text.mid(6, 2).toInt(&okD));
  if (!okY || !okM || !okD || !date.isValid()) return std::nullopt;
  return date.toJulianDay();
}

std::optional<int32_t> readTime(QStringView text) {
  if (text.size() < 8 || text[2] != QLatin1Char(':') || text[5] != QLatin1Char(':')) return std::nullopt;
  bool okH, okM, okS, okMs = true;
  int msecs = text.size() > 8 ? text.mid(8).toInt(&okMs) : 0;
  QTime time(text.mid(0, 2).toInt(&okH), text.mid(3, 2).toInt(&okM), text.mid(6, 2).toInt(&okS), msecs);
  if (!okH || !okM || !okS || !okMs || !time.isValid()) return std::nullopt;
  return time.msecsSinceStartOfDay();
}

class PacketReader {
 public:
  PacketReader(DataSet& ds, const QByteArray& packet) : ds_(ds), xml_(packet) {}

  void read() {
    if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("DATAPACKET"))
      fail(QStringLiteral("it has no DATAPACKET element"));
    bool haveMetadata = false, haveRows = false;
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("METADATA")) {
        readMetadata();
        haveMetadata = true;
      } else if (xml_.name() == QLatin1String("ROWDATA") && haveMetadata) {
        readRows();
        haveRows = true;
      } else {
        xml_.skipCurrentElement();
      }
    }
    if (xml_.hasError()) fail({});
    if (!haveMetadata) fail(QStringLiteral("it has no METADATA"));
    if (!haveRows) ds_.CreateDataSet();
  }

 private:
  [[noreturn]] void fail(const QString& why) {
    QString reason = why;
    if (xml_.hasError())
      reason = QStringLiteral("%1 (line %2, column %3)").arg(xml_.errorString()).arg(xml_.lineNumber()).arg(xml_.columnNumber());
    throw Error(QStringLiteral("Invalid data packet: %1.").arg(reason));
  }

  void readMetadata() {
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("FIELDS")) {
        xml_.skipCurrentElement();
        continue;
      }
      while (xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("FIELD")) addField();
        xml_.skipCurrentElement();
      }
    }
    if (xml_.hasError()) fail({});
    if (ds_.fieldCount() == 0) fail(QStringLiteral("it defines no fields"));
  }

  void addField() {
    QXmlStreamAttributes a = xml_.attributes();
    QString attrName = a.value(QLatin1String("attrname")).toString();
    QString name = a.hasAttribute(QLatin1String("fieldname")) ? a.value(QLatin1String("fieldname")).toString() : attrName;
    QStringView fieldtype = a.value(QLatin1String("fieldtype"));
    auto type = fieldTypeOf(fieldtype, a.value(QLatin1String("SUBTYPE")));
    if (name.isEmpty()) fail(QStringLiteral("a field has no name"));
    if (!type) fail(QStringLiteral("field '%1' has the unknown type '%2'").arg(name, fieldtype.toString()));
    int width = a.value(QLatin1String("WIDTH")).toInt();
    if (*type == FieldType::WideString) width /= 2;  // the packet gives bytes of UTF-16
    ds_.addField(name, *type, width);
    attrNames_.push_back(attrName);
  }

  void readRows() {
    int fields = ds_.fieldCount();
    std::vector<QStringView> values(static_cast<size_t>(fields));
    std::vector<char> present(static_cast<size_t>(fields));
    int rowNumber = 0;
    ds_.beginLoad();
    while (xml_.readNextStartElement()) {
      if (xml_.name() != QLatin1String("ROW")) {
        xml_.skipCurrentElement();
        continue;
      }
      ++rowNumber;
      QXmlStreamAttributes attributes = xml_.attributes();
      std::fill(present.begin(), present.end(), 0);
      int hint = 0;  // attributes come in field order, so the next field is tried first
      for (const QXmlStreamAttribute& attribute : attributes) {
        int index = findAttr(attribute.name(), hint);
        if (index < 0) continue;
        values[size_t(index)] = attribute.value();
        present[size_t(index)] = 1;
        hint = index + 1;
      }
      for (int i = 0; i < fields; ++i) {
        Field& f = ds_.fieldAt(i);
        if (present[size_t(i)]) appendValue(f, values[size_t(i)], rowNumber);
        else f.appendNull();
      }
      xml_.skipCurrentElement();
    }
    if (xml_.hasError()) fail({});
    ds_.endLoad();
  }

  int findAttr(QStringView name, int hint) const {
    int n = int(attrNames_.size());
    for (int k = 0; k < n; ++k) {
      int i = (hint + k) % n;
      if (attrNames_[size_t(i)] == name) return i;
    }
    return -1;
  }

  void appendValue(Field& f, QStringView text, int rowNumber) {
    bool ok = true;
    switch (f.DataType()) {
      case FieldType::SmallInt:
      case FieldType::Integer:
      case FieldType::LargeInt: {
        qlonglong n = text.toLongLong(&ok);
        // A number beyond the field's type would be stored cut to its width.
        if (f.DataType() == FieldType::SmallInt) ok = ok && n >= INT16_MIN && n <= INT16_MAX;
        if (f.DataType() == FieldType::Integer) ok = ok && n >= INT32_MIN && n <= INT32_MAX;
        if (ok) f.appendInteger(n);
        break;
      }
      case FieldType::Float:
      case FieldType::Currency: {
        double d = text.toDouble(&ok);
        if (ok) f.appendFloat(d);
        break;
      }
      case FieldType::Boolean:
        ok = text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
             text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
        if (ok) f.appendInteger(text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
        break;
      case FieldType::Date: {
        auto day = readDate(text);
        ok = day.has_value();
        if (ok) f.appendDate(*day);
        break;
      }
      case FieldType::Time: {
        auto msecs = readTime(text);
        ok = msecs.has_value();
        if (ok) f.appendTime(*msecs);
        break;
      }
      case FieldType::DateTime: {
        auto day = readDate(text.left(8));
        auto msecs = text.size() > 9 && text[8] == QLatin1Char('T') ? readTime(text.mid(9)) : std::optional<int32_t>(0);
        ok = day && msecs && (text.size() == 8 || text.size() > 9);
        if (ok) f.appendDateTime(*day, *msecs);
        break;
      }
      case FieldType::Blob: {
        QByteArray hex = text.toLatin1();
        QByteArray bytes = QByteArray::fromHex(hex);
        ok = hex.size() == bytes.size() * 2;
        if (ok) f.appendText(bytes.constData(), size_t(bytes.size()));
        break;
      }
      default: f.appendText(text.toString()); break;
    }
    if (!ok)
      fail(QStringLiteral("the value '%1' of field '%2' in row %3 is not valid").arg(text.toString(), f.FieldName()).arg(rowNumber));
  }

  DataSet& ds_;
  QXmlStreamReader xml_;
  std::vector<QString> attrNames_;
};

}  // namespace

QByteArray DataSet::saveToXml() const {
  QByteArray body;
  QXmlStreamWriter xml(&body);
  std::vector<const Field*> fields;
  for (auto& f : d_->fields)
    if (f->Kind() == FieldKind::Data) fields.push_back(f.get());
  std::vector<QString> attrNames;
  xml.writeStartElement(QStringLiteral("DATAPACKET"));
  xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
  xml.writeStartElement(QStringLiteral("METADATA"));
  xml.writeStartElement(QStringLiteral("FIELDS"));
  for (const Field* f : fields) {
    const PacketType& p = packetTypeOf(f->DataType());
    attrNames.push_back(attrNameOf(*f));
    xml.writeEmptyElement(QStringLiteral("FIELD"));
    xml.writeAttribute(QStringLiteral("attrname"), attrNames.back());
    if (attrNames.back() != f->FieldName()) xml.writeAttribute(QStringLiteral("fieldname"), f->FieldName());
    xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(p.fieldtype));
    if (p.subtype) xml.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(p.subtype));
    bool text = f->DataType() == FieldType::String || f->DataType() == FieldType::WideString;
    if (text || f->Size() > 0) {
      int width = f->DataType() == FieldType::WideString ? f->Size() * 2 : f->Size();
      xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(width));
    }
  }
  xml.writeEndElement();  // FIELDS
  xml.writeEmptyElement(QStringLiteral("PARAMS"));
  xml.writeEndElement();  // METADATA
  xml.writeStartElement(QStringLiteral("ROWDATA"));
  int rows = Active() ? d_->rowCount : 0;
  for (int row = 0; row < rows; ++row) {
    xml.writeEmptyElement(QStringLiteral("ROW"));
    for (size_t i = 0; i < fields.size(); ++i)
      if (!fields[i]->column().isNull(row)) xml.writeAttribute(attrNames[i], packetValue(*fields[i], row));
  }
  xml.writeEndElement();  // ROWDATA
  xml.writeEndElement();  // DATAPACKET
  return QByteArrayLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>") + body;
}

void DataSet::loadFromXml(const QByteArray& packet) {
  Close();
  clearFields();
  if (packet.trimmed().isEmpty()) throw Error(QStringLiteral("Missing data provider or data packet"));
  try {
    PacketReader(*this, packet).read();
  } catch (...) {
    // A bad packet leaves the dataset closed and empty, never half loaded.
    Close();
    clearFields();
    throw;
  }
}

void DataSet::saveToFile(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(saveToXml()) < 0 || !file.commit())
    throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

void DataSet::loadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  loadFromXml(file.readAll());
}

}  // namespace mercalis
