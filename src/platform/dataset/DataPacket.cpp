// The XML data packet of the client dataset (DATAPACKET Version="2.0"): the data fields'
// definitions under METADATA and one ROW per physical row, a null being an absent attribute.
// Written and read here byte by byte in UTF-8: a general XML library costs several seconds on
// a list of 300,000 rows, and a packet from the network must be read in bounded memory.
#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTime>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/dataset/DataSetImpl.h"
#include "platform/dataset/ValueText.h"
#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

using valuetext::encodeDateTime;
using valuetext::julianDayOf;
using valuetext::msecsOf;

// Ties one fieldtype and SUBTYPE pair of the packet to one field type. The table of these is
// searched in both directions, by type when writing and by the pair when reading, so the order of
// its rows decides which one wins.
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

// Takes the first row with this type, so Blob goes out as bin.hex with SUBTYPE Binary and SmallInt
// as i2, never as i1 or ui1. A new alias that only has to be read belongs below the row used for
// writing.
const PacketType& packetTypeOf(FieldType type) {
  for (const PacketType& p : kPacketTypes)
    if (p.type == type) return p;
  throw Error(QStringLiteral("A field of unknown type cannot be written to a data packet"));
}

std::optional<FieldType> fieldTypeOf(QStringView fieldtype, QStringView subtype) {
  // A row without a subtype matches whatever SUBTYPE the packet gives, so rows with one must stand
  // before it. "r8" with "Money" stops at Currency; "r8" with no or another subtype passes that
  // row and ends at Float. If the plain row came first, Currency would be lost.
  for (const PacketType& p : kPacketTypes)
    if (fieldtype == QLatin1String(p.fieldtype) && (!p.subtype || subtype == QLatin1String(p.subtype))) return p.type;
  return std::nullopt;
}

// Field names that are no XML names travel as "F<n>", with the real name in fieldname.
bool isXmlName(const QString& name) {
  // The first character is held to a stricter rule than the rest: "_id" and "A-1" pass, while
  // "1A", "-A" and a name with a blank do not.
  if (name.isEmpty() || !(name[0].isLetter() || name[0] == QLatin1Char('_'))) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'))) return false;
  return true;
}

// The number is the field's index among all the dataset's fields, not only those written, so the F
// numbers of a packet may have gaps. A reader relies on fieldname for the real name, not on the
// number.
QString attrNameOf(const Field& f) { return isXmlName(f.FieldName()) ? f.FieldName() : QStringLiteral("F%1").arg(f.Index()); }


// ---------------------------------------------------------------- writing

class PacketWriter {
 public:
  void raw(std::string_view text) { out_.append(text.data(), qsizetype(text.size())); }
  // An attribute value: the five markup characters and the line breaks and tab as references, so
  // a reader gets them back as they were.
  void escaped(std::string_view utf8) {
    // Text that needs no escaping is copied in whole runs instead of byte by byte. For a<b the
    // loop appends "a" and "&lt;" and moves run to "b", which the append after the loop writes.
    const char* run = utf8.data();
    const char* end = run + utf8.size();
    for (const char* p = run; p < end; ++p) {
      const char* entity = nullptr;
      switch (*p) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\t': entity = "&#9;"; break;
        case '\n': entity = "&#10;"; break;
        case '\r': entity = "&#13;"; break;
        // Continues the for loop, not the switch, so an ordinary byte just lengthens the current
        // run. Bytes of multi-byte UTF-8 characters also come here, as none of them equals an
        // ASCII character.
        default: continue;
      }
      out_.append(run, qsizetype(p - run));
      out_.append(entity);
      run = p + 1;
    }
    out_.append(run, qsizetype(end - run));
  }
  void attribute(std::string_view name, std::string_view utf8Value) {
    raw(" ");
    raw(name);
    raw("=\"");
    escaped(utf8Value);
    raw("\"");
  }
  // The temporary QByteArray lives until the end of the full expression, so the view on it holds
  // for the whole inner call.
  void attribute(std::string_view name, const QString& value) { attribute(name, std::string_view(value.toUtf8())); }
  // Hands the buffer over without copying it, which matters for packets of many megabytes. The
  // writer has given up its content and is done after this.
  QByteArray take() { return std::move(out_); }
  qsizetype size() const { return out_.size(); }

 private:
  QByteArray out_;
};

// XML 1.0 has no way to carry the control characters other than tab, line feed and carriage
// return: they are refused rather than dropped.
void requireXmlText(const Field& f, int row, std::string_view text) {
  // The cast to unsigned matters where char is signed: a byte from 0x80 up would otherwise be
  // negative and be taken for a control character. The row in the message counts from 1.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
      throw Error(QStringLiteral("Cannot write the data packet: the value of field '%1' in row %2 holds the control "
                                 "character %3, which XML cannot carry.")
                      .arg(f.FieldName())
                      .arg(row + 1)
                      .arg(int(c)));
}

bool isAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Writes the last width digits of a value that is not negative, padded with zeros: 7 in width 2
// gives "07". The result points into the caller's buffer, so it must be appended before that
// buffer is used again.
std::string_view digitsOf(char* buffer, int value, int width) {
  char* end = buffer + width;
  for (char* p = end; p > buffer; value /= 10) *--p = char('0' + value % 10);
  return {buffer, size_t(width)};
}

void writeDate(std::string& out, int64_t julianDay) {
  int y, m, d;
  QDate::fromJulianDay(julianDay).getDate(&y, &m, &d);
  char b[4];
  // Four digits hold the years 0 to 9999 only, and digitsOf would cut a longer year and garble a
  // negative one, so other years take the slower way through Qt's formatting.
  if (y < 0 || y > 9999) {
    out += QDate::fromJulianDay(julianDay).toString(QStringLiteral("yyyyMMdd")).toStdString();
    return;
  }
  out += digitsOf(b, y, 4);
  out += digitsOf(b, m, 2);
  out += digitsOf(b, d, 2);
}

// Hours, minutes and seconds are separated by colons, but the three digits of milliseconds follow
// the seconds directly: 45,296,789 ms becomes "12:34:56789". readTime expects this same shape.
void writeTime(std::string& out, int32_t msecs) {
  char b[3];
  out += digitsOf(b, msecs / 3'600'000, 2);
  out += ':';
  out += digitsOf(b, msecs / 60'000 % 60, 2);
  out += ':';
  out += digitsOf(b, msecs / 1000 % 60, 2);
  out += digitsOf(b, msecs % 1000, 3);
}

// The value at a row as the packet's UTF-8 text; scratch holds it when it is not stored so.
std::string_view packetValue(const Field& f, int row, std::string& scratch) {
  // The view returned may point into scratch, into the column's own bytes or at a literal. It must
  // be used before the next call with the same scratch and before the column changes; saveToXml
  // does so by writing each value at once.
  const Column& c = f.column();
  scratch.clear();
  char number[32];
  switch (f.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
      // The 32 characters are enough for any 64-bit integer, whose longest text has 20, so the
      // error code of to_chars needs no check.
      auto end = std::to_chars(number, number + sizeof number, f.integerAt(row)).ptr;
      return scratch.assign(number, end);
    }
    case FieldType::Float:
    case FieldType::Currency: {
      // Without a precision, to_chars gives the shortest text that reads back as the same double,
      // at most 24 characters, and with a point whatever the locale. 0.1 is written as "0.1", and
      // number() gets the identical value from it.
      auto end = std::to_chars(number, number + sizeof number, c.doubleAt(row)).ptr;
      return scratch.assign(number, end);
    }
    case FieldType::Boolean: return c.int32At(row) ? "TRUE" : "FALSE";
    case FieldType::Date: writeDate(scratch, c.int32At(row)); return scratch;
    case FieldType::Time: writeTime(scratch, c.int32At(row)); return scratch;
    case FieldType::DateTime:
      // Date and time are joined by a T, so half past eight on 31 January 2024 is
      // "20240131T08:30:00000".
      writeDate(scratch, julianDayOf(c.int64At(row)));
      scratch += 'T';
      writeTime(scratch, msecsOf(c.int64At(row)));
      return scratch;
    // Each byte becomes two hexadecimal digits, the high half first: 0x3F is written as "3F". The
    // loop variable is unsigned so that the shift gives an index of 0 to 15 for bytes from 0x80 up
    // too.
    case FieldType::Blob: {
      static const char hex[] = "0123456789ABCDEF";
      for (unsigned char b : c.bytesAt(row)) {
        scratch += hex[b >> 4];
        scratch += hex[b & 15];
      }
      return scratch;
    }
    case FieldType::String:
      if (c.storage() == Storage::Bytes) {  // Windows-1252, mostly plain ASCII
        // The control character check can run on the stored bytes, since Windows-1252 and UTF-8
        // agree on everything below 0x80. For the same reason ASCII text is returned as it is
        // stored, with no copy, and only other text pays for the conversion.
        std::string_view bytes = c.bytesAt(row);
        requireXmlText(f, row, bytes);
        if (isAscii(bytes)) return bytes;
        return scratch = win1252::toQString(bytes).toUtf8().toStdString();
      }
      [[fallthrough]];
    // Takes wide strings, memos and those String fields that are not stored as bytes. A memo thus
    // travels as escaped text, although its fieldtype is bin.hex, and appendValue reads it back as
    // text.
    default: {
      scratch = f.stringAt(row).toUtf8().toStdString();
      requireXmlText(f, row, scratch);
      return scratch;
    }
  }
}

// ---------------------------------------------------------------- reading

// Bounds of what a packet may ask for, whatever its size: elements nested deeper than the
// packet's own shape needs many times over, more fields than any table has, and more values
// than the largest list holds many times over are refused before they cost memory.
constexpr int kMaxDepth = 32;
// Checked before a field is added. It also bounds findAttribute, which compares an unknown
// attribute name with every field of the packet.
constexpr int kMaxFields = 4096;
// Counted as rows times data fields, whether or not a row gives the attributes, because an absent
// one still costs a null in its column. With 100 data fields the limit is reached at 2,000,000
// rows.
constexpr int64_t kMaxValues = 200'000'000;

// Reads the packet's shape from the bytes in place: elements, attributes and the five predefined
// entities and character references of XML. A document type declaration is refused, so nothing
// can expand; text between elements is skipped.
class PacketReader {
 public:
  // Keeps pointers into the packet and copies nothing, so the packet must stay alive and unchanged
  // as long as the reader. The names it holds are views of the same bytes.
  PacketReader(DataSet& ds, const QByteArray& packet, bool intoDefinedFields)
      : ds_(ds), begin_(packet.constData()), p_(begin_), end_(begin_ + packet.size()), intoDefined_(intoDefinedFields) {}

  // Drives the whole load. METADATA has to come before ROWDATA, since the rows can only be placed
  // once the fields are known; a ROWDATA that comes earlier, a second one of either, and any other
  // element are skipped. Each branch consumes its element up to and including the end, so the loop
  // stops at the end of DATAPACKET.
  void read() {
    skipDeclaration();
    if (next() != Token::Start || name_ != "DATAPACKET") fail(QStringLiteral("it has no DATAPACKET element"));
    bool haveMetadata = false, haveRows = false;
    while (next() == Token::Start) {
      if (name_ == "METADATA" && !haveMetadata) {
        readMetadata();
        haveMetadata = true;
      } else if (name_ == "ROWDATA" && haveMetadata && !haveRows) {
        readRows();
        haveRows = true;
      } else {
        skipElement();
      }
    }
    if (next() != Token::Eof) syntax("content after the DATAPACKET element");
    if (!haveMetadata) fail(QStringLiteral("it has no METADATA"));
    // With ROWDATA, even an empty one, endLoad has opened the dataset. Without it nothing has, so
    // it is opened here with no rows.
    if (!haveRows) ds_.CreateDataSet();
  }

 private:
  enum class Token { Start, End, Eof };

  [[noreturn]] void fail(const QString& why) { throw Error(QStringLiteral("Invalid data packet: %1.").arg(why)); }
  // The offset is where p_ stands at the call, counted from the start of the packet with any byte
  // order mark included. Code that has looked ahead moves p_ back to the offending byte first.
  [[noreturn]] void syntax(const char* what) {
    fail(QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(p_ - begin_));
  }
  [[noreturn]] void truncated() { syntax("the packet ends early"); }

  bool startsWith(std::string_view text) const {
    return size_t(end_ - p_) >= text.size() && std::memcmp(p_, text.data(), text.size()) == 0;
  }
  void skipPast(std::string_view terminator) {
    std::string_view rest(p_, size_t(end_ - p_));
    size_t at = rest.find(terminator);
    if (at == std::string_view::npos) truncated();
    p_ += at + terminator.size();
  }
  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  void expect(char c) {
    if (p_ >= end_) truncated();
    if (*p_ != c) syntax("unexpected character");
    ++p_;
  }

  // A UTF-8 byte order mark and an XML declaration, which may name UTF-8 only.
  void skipDeclaration() {
    if (startsWith("\xEF\xBB\xBF")) p_ += 3;
    // The blank after "<?xml" is required so that an instruction such as "<?xml-stylesheet" is
    // left for next() to skip. A packet that ends right after "<?xml" goes on, and skipPast
    // reports it as cut short.
    if (!startsWith("<?xml") || (end_ - p_ > 5 && p_[5] != ' ' && p_[5] != '\t' && p_[5] != '\r' && p_[5] != '\n'))
      return;
    const char* start = p_;
    skipPast("?>");
    std::string_view declaration(start, size_t(p_ - start));
    size_t encoding = declaration.find("encoding");
    if (encoding == std::string_view::npos) return;
    // Lower case lets "UTF-8" and "utf-8" both pass, and the quotes in the search keep a longer
    // name that merely contains it from matching. A declaration that names no encoding has
    // returned already, UTF-8 being the default of XML.
    QByteArray name = QByteArray(declaration.data() + encoding, qsizetype(declaration.size() - encoding)).toLower();
    if (!name.contains("\"utf-8\"") && !name.contains("'utf-8'")) fail(QStringLiteral("it is not encoded in UTF-8"));
  }

  // Every byte from 0x80 up is accepted, so names with accented letters pass whole without being
  // decoded here. Names are compared as bytes everywhere in the reader.
  static bool isNameByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.' || c >= 0x80;
  }
  std::string_view readName() {
    const char* start = p_;
    if (p_ < end_ && ((*p_ >= '0' && *p_ <= '9') || *p_ == '-' || *p_ == '.')) syntax("a name was expected");
    while (p_ < end_ && isNameByte(static_cast<unsigned char>(*p_))) ++p_;
    if (p_ == start) p_ >= end_ ? truncated() : syntax("a name was expected");
    return {start, size_t(p_ - start)};
  }

  // The next start or end of an element, skipping text, comments, processing instructions and
  // CDATA; the attributes of a start not read by the caller are skipped (and checked) first.
  Token next() {
    // The callers may stop reading attributes at any point, but the scan below looks for the next
    // '<' and has to begin behind the tag's closing '>'.
    if (inTag_) skipAttributes();
    // An element written as <ROW/> yields a Start and then, here, an End without consuming a byte.
    // The callers therefore handle it just like <ROW></ROW>.
    if (selfClosing_) {
      selfClosing_ = false;
      return closeElement();
    }
    for (;;) {
      // Jumps straight to the next markup. Inside the root the text passed over is not looked at;
      // outside it only blanks are allowed, and the loop below stops on the first other character.
      const char* lt = static_cast<const char*>(std::memchr(p_, '<', size_t(end_ - p_)));
      const char* textEnd = lt ? lt : end_;
      if (depth_ == 0)
        for (; p_ < textEnd; ++p_)
          if (*p_ != ' ' && *p_ != '\t' && *p_ != '\n' && *p_ != '\r') syntax("text outside the DATAPACKET element");
      p_ = textEnd;
      if (!lt) {
        // The end of the bytes is a proper end only when no element is open, so Eof is never
        // returned from inside the packet.
        if (depth_ > 0) truncated();
        return Token::Eof;
      }
      if (startsWith("<?")) {
        skipPast("?>");
      } else if (startsWith("<!--")) {
        skipPast("-->");
      } else if (startsWith("<![CDATA[")) {
        if (depth_ == 0) syntax("CDATA outside the DATAPACKET element");
        skipPast("]]>");
      } else if (startsWith("<!")) {
        // This test must follow those for comments and CDATA, which begin with the same two
        // characters.
        syntax("a document type declaration is not accepted");
      } else if (startsWith("</")) {
        p_ += 2;
        std::string_view name = readName();
        skipSpace();
        expect('>');
        // The depth is tested first, as depth 0 would index open_ at -1. The names must match
        // exactly, so <A><B></A> is refused at the </A>.
        if (depth_ == 0 || open_[size_t(depth_ - 1)] != name) syntax("an end tag that closes no open element");
        return closeElement();
      } else {
        ++p_;
        if (depth_ == 0 && rootDone_) syntax("a second root element");
        // Guards the array open_, which has kMaxDepth places. A FIELD sits at depth 4, so ordinary
        // packets stay far below it.
        if (depth_ >= kMaxDepth) syntax("elements nested too deeply");
        name_ = readName();
        open_[size_t(depth_++)] = name_;
        inTag_ = true;
        return Token::Start;
      }
    }
  }
  Token closeElement() {
    // Both kinds of end, an end tag and a self-closing start, pass here, so depth_ and rootDone_
    // agree however an element was closed.
    if (--depth_ == 0) rootDone_ = true;
    return Token::End;
  }

  // The next attribute of the start tag just read; false at its end.
  bool nextAttribute(std::string_view& name, std::string_view& value) {
    // Keeps returning false once the tag has ended, so next() and the callers can ask again
    // without harm. The value handed out holds only until the next call, because it may lie in
    // value_.
    if (!inTag_) return false;
    const char* before = p_;
    skipSpace();
    if (p_ >= end_) truncated();
    if (*p_ == '>' || *p_ == '/') {
      // A '/' must be followed directly by '>'. The element stays open in depth_ and only
      // selfClosing_ is set; the next call of next() closes it.
      if (*p_++ == '/') {
        expect('>');
        selfClosing_ = true;
      }
      inTag_ = false;
      return false;
    }
    // When skipSpace has moved nothing, the name touches what came before it, as in a="1"b="2",
    // which XML does not allow.
    if (p_ == before) syntax("attributes must be separated by blanks");
    name = readName();
    skipSpace();
    expect('=');
    skipSpace();
    value = readValue();
    return true;
  }
  void skipAttributes() {
    std::string_view name, value;
    while (nextAttribute(name, value)) {
    }
  }
  // Skips the element just started, with everything inside it.
  void skipElement() {
    // The element itself is already counted in depth_, so the loop ends when the depth falls below
    // this value. It works equally whether its attributes have been read or not, as long as its
    // end has not been consumed.
    const int depth = depth_;
    while (depth_ >= depth)
      if (next() == Token::Eof) truncated();
  }

  // An attribute value with its references resolved and its blanks normalised as XML says;
  // nonAscii_ tells whether it holds any byte beyond ASCII.
  std::string_view readValue() {
    if (p_ >= end_) truncated();
    const char quote = *p_;
    if (quote != '"' && quote != '\'') syntax("an attribute value must be quoted");
    const char* start = ++p_;
    // A first pass finds the closing quote and checks the bytes. If no reference or line break
    // turns up, the value is returned as a view of the packet itself, which spares a copy for
    // nearly all numbers and short texts; otherwise a second pass builds it in value_.
    bool plain = true;
    nonAscii_ = false;
    const char* s = start;
    for (; s < end_ && *s != quote; ++s) {
      const auto c = static_cast<unsigned char>(*s);
      if (c >= 0x80) {
        nonAscii_ = true;
      } else if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
        plain = false;
      } else if (c == '<' || c < 0x20) {
        // Moves the position to the offending byte, so the message names it and not the start of
        // the value.
        p_ = s;
        syntax(c == '<' ? "'<' in an attribute value" : "a control character in an attribute value");
      }
    }
    if (s >= end_) truncated();
    p_ = s + 1;
    if (plain) return {start, size_t(s - start)};
    value_.clear();
    for (const char* q = start; q < s; ++q) {
      if (*q == '&') {
        const char* semicolon = static_cast<const char*>(std::memchr(q, ';', size_t(s - q)));
        if (!semicolon) syntax("an unterminated reference");
        appendReference(std::string_view(q + 1, size_t(semicolon - q - 1)));
        // The loop's own increment then steps past the semicolon.
        q = semicolon;
      } else if (*q == '\r') {
        // A literal line break becomes one blank, and the pair of carriage return and line feed
        // counts as one break. A line break written as &#13;&#10; goes through appendReference and
        // is kept, which is why the writer uses references.
        value_ += ' ';
        if (q + 1 < s && q[1] == '\n') ++q;
      } else if (*q == '\t' || *q == '\n') {
        value_ += ' ';
      } else {
        value_ += *q;
      }
    }
    return value_;
  }

  void appendReference(std::string_view name) {
    static const std::pair<std::string_view, char> predefined[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : predefined)
      if (name == entity) {
        value_ += c;
        return;
      }
    // The size test rejects a bare "&#;" and makes the access to name[1] below valid. No entity
    // can be defined in a packet, so any other name is an error.
    if (name.size() < 2 || name[0] != '#') syntax("an entity other than the five of XML");
    const bool hex = name[1] == 'x';
    std::string_view digits = name.substr(hex ? 2 : 1);
    uint32_t code = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // Excludes zero, most control characters, the surrogates 0xD800 to 0xDFFF and 0xFFFE and
    // 0xFFFF. A number too large for 32 bits fails in from_chars, and leftover characters such as
    // the "z" of "&#12z;" fail the comparison with end.
    const bool isXmlChar = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || !isXmlChar)
      syntax("a character reference to no XML character");
    // The bytes of "&#233;" are all ASCII, so the first pass of readValue has not seen that the
    // value is not. Without this, appendValue would store the two UTF-8 bytes of the character as
    // if they were Windows-1252.
    if (code >= 0x80) nonAscii_ = true;
    char32_t c = code;
    value_ += QString::fromUcs4(&c, 1).toUtf8().toStdString();
  }

  QString textOf(std::string_view utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: the conversion to QString does the decoding, so hasError may only
    // be asked afterwards.
    QString text = decoder(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
    if (decoder.hasError()) fail(QStringLiteral("it holds bytes that are no UTF-8"));
    return text;
  }

  void readMetadata() {
    while (next() == Token::Start) {
      if (name_ != "FIELDS") {
        skipElement();
        continue;
      }
      while (next() == Token::Start) {
        if (name_ == "FIELD") addField();
        // addField reads only the attributes; this call then consumes the end of the FIELD and
        // anything nested in it. Other elements among the fields are skipped by the same line.
        skipElement();
      }
    }
    if (packetFields_.empty()) fail(QStringLiteral("it defines no fields"));
    // When loading into existing fields, each data field of the dataset must be given by the
    // packet. The reverse is not required: packet fields the dataset lacks keep target -1 and
    // their values are passed over.
    if (intoDefined_)
      for (int i = 0; i < ds_.fieldCount(); ++i) {
        const Field& f = ds_.fieldAt(i);
        if (f.Kind() != FieldKind::Data) continue;
        const bool found = std::any_of(packetFields_.begin(), packetFields_.end(),
                                       [&](const PacketField& p) { return p.target == i; });
        if (!found) fail(QStringLiteral("it has no field '%1'").arg(f.FieldName()));
      }
  }

  void addField() {
    QString attrName, name, subtype, width;
    std::string attrBytes, fieldtype;
    bool haveName = false;
    std::string_view key, value;
    while (nextAttribute(key, value)) {
      if (key == "attrname") {
        // Copied because value may lie in value_, which the next attribute overwrites. The raw
        // bytes are kept beside the decoded name so that the rows can be matched without decoding
        // theirs.
        attrBytes = value;
        attrName = textOf(value);
      } else if (key == "fieldname") {
        name = textOf(value);
        haveName = true;
      } else if (key == "fieldtype") {
        fieldtype = value;
      } else if (key == "SUBTYPE") {
        subtype = textOf(value);
      } else if (key == "WIDTH") {
        width = textOf(value);
      }
    }
    // Without a fieldname the attrname is the real name. A fieldname that is present wins even
    // when empty, and then the check below refuses the field.
    if (!haveName) name = attrName;
    if (name.isEmpty()) fail(QStringLiteral("a field has no name"));
    if (packetFields_.size() >= size_t(kMaxFields)) fail(QStringLiteral("it defines more than %1 fields").arg(kMaxFields));
    const QString typeName = textOf(fieldtype);
    auto type = fieldTypeOf(typeName, subtype);
    // The type must be known even for a field the dataset will not take. In defined fields the
    // packet's type is used for nothing else: appendValue reads each value by the type of the
    // dataset's own field.
    if (!type) fail(QStringLiteral("field '%1' has the unknown type '%2'").arg(name, typeName));
    int target = -1;
    if (intoDefined_) {
      const Field* defined = ds_.FindField(name);
      if (defined && defined->Kind() == FieldKind::Data) target = defined->Index();
    } else {
      // FindField ignores case, so a packet that defines both "Id" and "ID" is refused here.
      if (ds_.FindField(name)) fail(QStringLiteral("field '%1' is defined twice").arg(name));
      // A missing or unreadable WIDTH gives 0. For a wide string the number is halved, so WIDTH 40
      // makes a field of size 20, the reverse of the doubling in saveToXml.
      int size = width.toInt();
      if (*type == FieldType::WideString) size /= 2;  // the packet gives bytes of UTF-16
      target = ds_.addField(name, *type, size).Index();
    }
    packetFields_.push_back({std::move(attrBytes), target});
  }

  // The packet field an attribute names; attributes come in field order, so the one after the
  // last found is tried first.
  int findAttribute(std::string_view name, int hint) const {
    // Is above zero, as readMetadata refuses a packet without fields; the remainder below depends
    // on it. The hint may equal n after a match on the last field and then wraps to 0. With hint 2
    // and fields 2 and 3 null, the attribute of field 4 is found at the third try.
    const int n = int(packetFields_.size());
    for (int k = 0; k < n; ++k) {
      const int i = (hint + k) % n;
      if (packetFields_[size_t(i)].attrName == name) return i;
    }
    return -1;
  }

  void readRows() {
    std::vector<Field*> dataFields;
    for (int i = 0; i < ds_.fieldCount(); ++i)
      if (ds_.fieldAt(i).Kind() == FieldKind::Data) dataFields.push_back(&ds_.fieldAt(i));
    // One mark per field of the dataset, by its index, reused for each row to avoid an allocation
    // per row.
    std::vector<char> present(size_t(ds_.fieldCount()));
    int64_t values = 0;
    int rowNumber = 0;
    ds_.beginLoad();
    while (next() == Token::Start) {
      if (name_ != "ROW") {
        skipElement();
        continue;
      }
      ++rowNumber;
      // Counted before the row's values are appended, so the limit stops a packet of many tiny ROW
      // elements before its nulls use up memory.
      values += int64_t(dataFields.size());
      if (values > kMaxValues || rowNumber == INT32_MAX) fail(QStringLiteral("it holds more than %1 values").arg(kMaxValues));
      std::fill(present.begin(), present.end(), 0);
      int hint = 0;
      std::string_view name, value;
      while (nextAttribute(name, value)) {
        const int k = findAttribute(name, hint);
        if (k < 0) continue;
        hint = k + 1;
        const int target = packetFields_[size_t(k)].target;
        if (target < 0) continue;
        // A second value for the field would make its column one longer than the others, and every
        // later row would be shifted in it.
        if (present[size_t(target)]) syntax("a ROW that gives one field twice");
        present[size_t(target)] = 1;
        appendValue(ds_.fieldAt(target), value, rowNumber);
      }
      // Together with the check above this gives each data field exactly one value per row, which
      // is what endLoad verifies by comparing the column sizes.
      for (Field* f : dataFields)
        if (!present[size_t(f->Index())]) f->appendNull();
      skipElement();
    }
    ds_.endLoad();
  }

  static bool digits(std::string_view text, size_t at, size_t count, int& out) {
    // Tested before any byte is read, so a text that is too short fails instead of being read
    // beyond its end.
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  }
  static std::optional<int64_t> readDate(std::string_view text) {
    int y, m, d;
    if (text.size() != 8 || !digits(text, 0, 4, y) || !digits(text, 4, 2, m) || !digits(text, 6, 2, d)) return std::nullopt;
    // The digits alone do not make a date: "20230229" has the right shape, but QDate finds it
    // invalid and the value is refused.
    QDate date(y, m, d);
    if (!date.isValid()) return std::nullopt;
    return date.toJulianDay();
  }
  static std::optional<int32_t> readTime(std::string_view text) {
    int h, m, s, ms = 0;
    if (text.size() < 8 || text.size() > 11 || text[2] != ':' || text[5] != ':' || !digits(text, 0, 2, h) ||
        !digits(text, 3, 2, m) || !digits(text, 6, 2, s) || (text.size() > 8 && !digits(text, 8, text.size() - 8, ms)))
      return std::nullopt;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    // The largest result, for 23:59:59 and 999 ms, is 86,399,999 and fits easily in 32 bits.
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
  }
  template <typename T>
  static bool number(std::string_view text, T& out) {
    // from_chars accepts no plus sign, so one is removed first. "+5" reads as 5, while "+-5" is
    // left whole and fails, as it would otherwise pass as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number: "12abc" and "12 " are refused because end falls short, and
    // a value too large for T reports an error.
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
  }

  void appendValue(Field& f, std::string_view text, int rowNumber) {
    // A case appends exactly one value or clears ok and appends nothing, after which the load
    // fails. An attribute that is present but empty is a value, not a null: text gets an empty
    // string, and a number is refused.
    bool ok = true;
    switch (f.DataType()) {
      case FieldType::SmallInt:
      case FieldType::Integer:
      case FieldType::LargeInt: {
        // All integer types are read as 64 bits and then checked against the field's range, so
        // 40000 is refused for a SmallInt and accepted for an Integer.
        int64_t n = 0;
        ok = number(text, n);
        // A number beyond the field's type would be stored cut to its width.
        if (f.DataType() == FieldType::SmallInt) ok = ok && n >= INT16_MIN && n <= INT16_MAX;
        if (f.DataType() == FieldType::Integer) ok = ok && n >= INT32_MIN && n <= INT32_MAX;
        if (ok) f.appendInteger(n);
        break;
      }
      case FieldType::Float:
      case FieldType::Currency: {
        double d = 0;
        ok = number(text, d);
        if (ok) f.appendFloat(d);
        break;
      }
      case FieldType::Boolean: {
        const QByteArray upper = QByteArray(text.data(), qsizetype(text.size())).toUpper();
        ok = upper == "TRUE" || upper == "FALSE";
        if (ok) f.appendInteger(upper == "TRUE");
        break;
      }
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
        auto day = readDate(text.substr(0, 8));
        auto msecs = text.size() > 9 && text[8] == 'T' ? readTime(text.substr(9)) : std::optional<int32_t>(0);
        ok = day && msecs && (text.size() == 8 || text.size() > 9);
        if (ok) f.appendDateTime(*day, *msecs);
        break;
      }
      case FieldType::Blob: {
        // An odd number of digits cannot be whole bytes. Each pair is then parsed on its own and
        // both characters must be used, so "3G" fails although from_chars would accept the "3"
        // alone. Small letters are read as well.
        ok = text.size() % 2 == 0;
        std::string bytes(text.size() / 2, '\0');
        for (size_t i = 0; ok && i < bytes.size(); ++i) {
          const char* pair = text.data() + 2 * i;
          auto [end, error] = std::from_chars(pair, pair + 2, reinterpret_cast<unsigned char&>(bytes[i]), 16);
          ok = error == std::errc() && end == pair + 2;
        }
        if (ok) f.appendText(bytes.data(), bytes.size());
        break;
      }
      case FieldType::WideString: f.appendText(textOf(text)); break;
      default:
        // nonAscii_ describes the value read last, so a value has to be appended before the next
        // attribute is read, as readRows does.
        if (nonAscii_)
          f.appendText(textOf(text));
        else
          f.appendText(text.data(), text.size());  // ASCII is Windows-1252 as it is
        break;
    }
    if (!ok)
      fail(QStringLiteral("the value '%1' of field '%2' in row %3 is not valid")
               .arg(textOf(text.substr(0, 100)), f.FieldName())
               .arg(rowNumber));
  }

  struct PacketField {
    std::string attrName;  // as the rows name it
    int target;            // the dataset field it fills; -1: none
  };

  DataSet& ds_;
  const char* begin_;
  const char* p_;
  const char* end_;
  bool intoDefined_;
  int depth_ = 0;
  // Only the first depth_ entries are in use. They are views of the packet, not copies.
  std::string_view open_[kMaxDepth];  // names of the open elements
  std::string_view name_;             // of the element just started
  // inTag_ holds from a Start until its attributes are used up; selfClosing_ from the "/>" until
  // next() has reported the End; rootDone_ from the end of the root onwards.
  bool inTag_ = false, selfClosing_ = false, rootDone_ = false;
  bool nonAscii_ = false;
  // Holds the last value that needed rewriting and keeps its memory from one value to the next.
  std::string value_;
  std::vector<PacketField> packetFields_;
};

void loadPacket(DataSet& ds, const QByteArray& packet, bool intoDefinedFields) {
  // Must come first, since clearFields refuses an open dataset. A blank packet therefore also
  // leaves the dataset closed.
  ds.Close();
  if (!intoDefinedFields) ds.clearFields();
  if (packet.trimmed().isEmpty()) throw Error(QStringLiteral("Missing data provider or data packet"));
  try {
    PacketReader(ds, packet, intoDefinedFields).read();
  } catch (...) {
    // A bad packet leaves the dataset closed and empty, never half loaded.
    ds.Close();
    // Removes fields the packet had defined before it failed. Fields that were there beforehand,
    // in the other mode, are kept.
    if (!intoDefinedFields) ds.clearFields();
    throw;
  }
}

}  // namespace

QByteArray DataSet::saveToXml(qsizetype maxBytes) const {
  d_->loadRest();  // a packet holds every row
  std::vector<const Field*> fields;
  for (auto& f : d_->fields)
    if (f->Kind() == FieldKind::Data) fields.push_back(f.get());
  std::vector<std::string> attrNames;
  PacketWriter xml;
  xml.raw("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  for (const Field* f : fields) {
    const PacketType& p = packetTypeOf(f->DataType());
    const QString attrName = attrNameOf(*f);
    attrNames.push_back(attrName.toUtf8().toStdString());
    xml.raw("<FIELD");
    xml.attribute("attrname", attrNames.back());
    if (attrName != f->FieldName()) xml.attribute("fieldname", f->FieldName());
    xml.attribute("fieldtype", std::string_view(p.fieldtype));
    if (p.subtype) xml.attribute("SUBTYPE", std::string_view(p.subtype));
    bool text = f->DataType() == FieldType::String || f->DataType() == FieldType::WideString;
    if (text || f->Size() > 0) {
      int width = f->DataType() == FieldType::WideString ? f->Size() * 2 : f->Size();
      xml.attribute("WIDTH", QString::number(width));
    }
    xml.raw("/>");
  }
  xml.raw("</FIELDS><PARAMS/></METADATA><ROWDATA>");
  std::string scratch;
  int rows = Active() ? d_->rowCount : 0;
  for (int row = 0; row < rows; ++row) {
    xml.raw("<ROW");
    for (size_t i = 0; i < fields.size(); ++i)
      if (!fields[i]->column().isNull(row)) xml.attribute(attrNames[i], packetValue(*fields[i], row, scratch));
    xml.raw("/>");
    if (maxBytes >= 0 && xml.size() > maxBytes)
      throw Error(QStringLiteral("O pacote de dados passa de %1 bytes; restrinja a consulta.").arg(maxBytes));
  }
  xml.raw("</ROWDATA></DATAPACKET>");
  return xml.take();
}

// Replaces the dataset's fields by those of the packet; any Field pointer or reference obtained
// earlier is dangling afterwards.
void DataSet::loadFromXml(const QByteArray& packet) { loadPacket(*this, packet, false); }

// Keeps the fields as they are, with their types and calculated fields, and fills them by name.
void DataSet::loadFromXmlIntoFields(const QByteArray& packet) { loadPacket(*this, packet, true); }

void DataSet::saveToFile(const QString& path) const {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so an existing
  // file survives a failed write or an exception from saveToXml().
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
