#pragma once
// The in-memory client dataset: a columnar, typed table with a cursor.
//
// Contract used by the data layer, the grid and the screens. Rows are addressed two ways:
//  - record index: 0-based position in the current view (active index order, filter applied);
//    the cursor's RecNo() is record index + 1;
//  - physical row: position in load order. Field::...At(row) take a physical row;
//    DataSet::rowAt(recordIndex) maps one to the other.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mercalis {

enum class FieldType {
  Unknown, SmallInt, Integer, LargeInt, Float, Currency, Boolean,
  Date, Time, DateTime, String, WideString, Memo, Blob
};
enum class FieldKind { Data, Calculated };
enum class DataSetState { Inactive, Browse, Edit, Insert };

class DataSet;
class Column;  // storage of one field, private to the implementation
class DeferredTextSource;
class RowFeed;

class Field {
 public:
  Field(DataSet& owner, int index, QString name, FieldType type, int size, FieldKind kind);
  ~Field();
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;

  DataSet& dataSet() const { return owner_; }
  int Index() const { return index_; }
  const QString& FieldName() const { return name_; }
  FieldType DataType() const { return type_; }
  int Size() const { return size_; }  // characters for text fields, 0 otherwise
  FieldKind Kind() const { return kind_; }
  bool isText() const;                 // String, WideString, Memo

  QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
  void setDisplayLabel(const QString& label) { label_ = label; }
  const QString& DisplayFormat() const { return displayFormat_; }  // "#,##0.00", "0.000", "00000"
  void setDisplayFormat(const QString& format) { displayFormat_ = format; }
  const QString& EditMask() const { return editMask_; }
  void setEditMask(const QString& mask) { editMask_ = mask; }
  const QString& Origin() const { return origin_; }  // table-qualified column, e.g. PRODUTOS.NOME
  void setOrigin(const QString& origin) { origin_ = origin; }

  // Values at the current record.
  bool IsNull() const;
  // Brazilian conventions: integers in decimal, floats with up to 15 significant digits and a
  // decimal comma ("12,5"), booleans True/False, dates "dd/mm/yyyy", times "hh:mm:ss",
  // date-times "dd/mm/yyyy hh:mm:ss"; null gives "".
  QString AsString() const;
  int32_t AsInteger() const;    // null gives 0; text is converted or raises
  int64_t AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;
  QDate AsDate() const;
  QTime AsTime() const;
  QDateTime AsDateTime() const;
  QVariant Value() const;       // null gives an invalid QVariant
  // AsString, or for a number with a DisplayFormat that format with '.' grouping thousands and
  // ',' before the decimals ("#,##0.00": "1.234,50"; "00000": "00042"); null gives "".
  QString DisplayText() const;

  // Writing the current record; the dataset must be in Edit or Insert state
  // (calculated fields also while their values are being calculated).
  void setAsString(const QString& value);
  void setAsInteger(int64_t value);
  void setAsFloat(double value);
  void setAsBoolean(bool value);
  void setAsDate(const QDate& value);
  void setAsTime(const QTime& value);
  void setAsDateTime(const QDateTime& value);
  void setValue(const QVariant& value);  // invalid or null QVariant stores null
  void Clear();                          // stores null

  // Values at a physical row (grid, filters, sorting).
  bool isNullAt(int row) const;
  QString stringAt(int row) const;
  int64_t integerAt(int row) const;
  double floatAt(int row) const;
  QVariant valueAt(int row) const;
  QString displayTextAt(int row) const;

  // Bulk loading, used by the data layer and the packet reader between
  // DataSet::beginLoad() and DataSet::endLoad(): one call per row, in row order.
  void appendNull();
  void appendInteger(int64_t value);               // SmallInt, Integer, LargeInt, Boolean
  void appendFloat(double value);                  // Float, Currency
  void appendDate(int64_t julianDay);              // Date
  void appendTime(int32_t msecsOfDay);             // Time
  void appendDateTime(int64_t julianDay, int32_t msecsOfDay);  // DateTime
  void appendText(const char* win1252, size_t length);         // text fields, Windows-1252 bytes
  void appendText(const QString& value);
  // Memo and blob fields: a non-null value that the dataset's deferred source reads by this
  // id (never 0) when it is first needed (DeferredText.h).
  void appendDeferred(uint64_t id);
  // True while the value at the row has not been read (also after its source failed).
  bool isUnreadAt(int row) const;

  Column& column() const { return *column_; }

 private:
  DataSet& owner_;
  int index_;
  QString name_;
  FieldType type_;
  int size_;
  FieldKind kind_;
  QString label_, displayFormat_, editMask_, origin_;
  std::unique_ptr<Column> column_;
};

struct IndexDef {
  QString name;
  QString fields;           // field names separated by ';'
  bool descending = false;  // every field descending
};

// Told about changes, so views can follow the dataset.
class DataSetObserver {
 public:
  virtual ~DataSetObserver() = default;
  virtual void dataSetChanged() {}   // opened, closed, emptied, sorted, filtered, rows appended
  virtual void recordChanged(int row) {}  // one physical row's values changed (post)
  virtual void scrolled() {}         // the current record moved
  virtual void dataSetDestroyed() {} // the dataset is going: forget it
  // A load that goes on after the dataset opened (setRowFeed): records appended at the end of
  // the view, once a second; and once, the load over (every row in, failed or stopped).
  virtual void rowsAppended(int /*firstRecord*/, int /*count*/) {}
  virtual void loadEnded() {}
};

class DataSet {
 public:
  explicit DataSet(const QString& name = {});
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  const QString& objectName() const { return name_; }
  void setObjectName(const QString& name) { name_ = name; }

  // Field definitions. Defining fields requires a closed dataset.
  Field& addField(const QString& name, FieldType type, int size = 0, FieldKind kind = FieldKind::Data);
  void clearFields();
  int fieldCount() const;
  Field& fieldAt(int index) const;
  Field* FindField(const QString& name) const;   // case-insensitive; nullptr when absent
  Field& FieldByName(const QString& name) const; // raises "Field 'X' not found"

  // Life cycle.
  void CreateDataSet();   // opens an empty table on the defined fields
  void beginLoad();       // opens for bulk loading: Field::append... per row
  void endLoad();         // closes the load, computes calculated fields, goes to the first record
  // While loading: the source of the values loaded with Field::appendDeferred. After endLoad
  // they are read when needed and the rest in the background while the program is idle;
  // the source is told when every value is read, and dropped with the rows.
  void setDeferredSource(std::unique_ptr<DeferredTextSource> source);
  int unreadCount() const;  // deferred values not read yet
  void readAllDeferred();   // reads them now, showing the progress when that takes long
  // Told, once per load, the message of a deferred source that failed; without one the
  // message goes to the error box.
  using DeferredFailureHandler = std::function<void(const QString& message)>;
  void setDeferredFailureHandler(DeferredFailureHandler handler);
  // While loading: the source of the rows after the ones loaded so far (RowFeed.h). endLoad then
  // opens the dataset on these, and the rest come in slices while the program is idle, appended
  // at the end of the view (the observers hear rowsAppended). Whatever needs every row takes the
  // rest first, with the busy cursor and, when that takes long, its progress: an index or a
  // filter set (a dataset that has one when it opens takes every row before), a Locate that the
  // rows so far do not answer, Append, a packet, readAllDeferred, loadAllRows. RecordCount, Last
  // and the like give the rows so far.
  void setRowFeed(std::unique_ptr<RowFeed> feed);
  bool loadingRows() const;  // rows of the load are still to come
  bool loadAllRows();        // takes the rest now; false when the source failed
  void stopLoading();        // ends the load where it is; the rows read stay
  // Told, once per load, the message of a feed that failed and the rows read, which stay;
  // without one the message goes to the error box.
  using LoadFailureHandler = std::function<void(const QString& message, int rowsRead)>;
  void setLoadFailureHandler(LoadFailureHandler handler);
  // Who takes what kept rows readable (a load's feed, the source of deferred values) when the
  // dataset lets go of it, to end it later (a reload then shows its rows first); without one it
  // ends at once.
  using LetGoHandler = std::function<void(std::shared_ptr<void> source)>;
  void setLetGoHandler(LetGoHandler handler);
  // Drops the rows, keeps the fields. The memory of a large table stays for the next load until
  // the program is idle again, so a reload writes into it instead of fresh pages.
  void Close();
  bool Active() const;
  DataSetState State() const;
  void EmptyDataSet();

  // Navigation, with the Delphi semantics: Next on the last record sets Eof and stays there,
  // Prior on the first sets Bof; on an empty dataset both are set. Moving while editing posts
  // a changed record (or cancels an untouched one).
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecNo() const;          // 1-based; 0 when empty
  void setRecNo(int recNo);
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const;
  bool Bof() const;
  int currentRow() const;     // physical row of the current record; -1 when none
  int rowAt(int recordIndex) const;

  // Locate from the first record of the view; moves the cursor when found, else leaves it.
  // Partial key: a text field matches when its value begins with the text (case-sensitive
  // unless caseInsensitive). Other fields must equal the value, converted to the field's type
  // (typed text such as "12,5" or "07/03/2024" included); a value that does not convert
  // matches nothing. A null value finds a null.
  bool Locate(const QString& fieldName, const QVariant& value, bool partialKey = false,
              bool caseInsensitive = false);

  // Indexes. Setting an index name or index field names reorders the view (a permutation);
  // an index over a field that cannot be ordered (memo, blob) raises.
  std::vector<IndexDef>& IndexDefs() { return indexDefs_; }
  void addIndex(const QString& name, const QString& fields, bool descending = false);
  const QString& IndexName() const { return indexName_; }
  void setIndexName(const QString& name);
  const QString& IndexFieldNames() const { return indexFieldNames_; }
  void setIndexFieldNames(const QString& fields);

  // Filter: rows for which the predicate (given a physical row) is false are hidden.
  using FilterPredicate = std::function<bool(const DataSet&, int row)>;
  void setFilter(FilterPredicate predicate);
  bool Filtered() const;
  void setFiltered(bool filtered);

  // Editing in memory; changes of a read-only dataset raise "Cannot modify a read-only dataset.".
  // Edit on an empty dataset appends. A posted record takes its place in the active index and
  // leaves the view when the filter no longer accepts it. Delete makes the next record current.
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  void Edit();
  void Append();  // a new empty record at the end of the table
  void Post();
  void Cancel();
  void Delete();

  // Calculated fields: called with the cursor on each record after loading and after a post.
  using CalcFieldsHandler = std::function<void(DataSet&)>;
  void setOnCalcFields(CalcFieldsHandler handler);

  // The XML data packet (DATAPACKET Version="2.0").
  // maxBytes >= 0: a packet that would be larger raises instead of growing on.
  QByteArray saveToXml(qsizetype maxBytes = -1) const;
  // Replaces fields and rows. A bad packet raises ("Missing data provider or data packet" when
  // empty) and leaves the dataset closed, without fields.
  void loadFromXml(const QByteArray& packet);
  // The same into the data fields already defined, by name: a packet field no data field takes
  // is skipped, a data field the packet lacks raises; calculated fields are calculated.
  void loadFromXmlIntoFields(const QByteArray& packet);
  void saveToFile(const QString& path) const;
  void loadFromFile(const QString& path);

  void addObserver(DataSetObserver* observer);
  void removeObserver(DataSetObserver* observer);

  // Bytes held for the rows' values (columns, arenas, null maps, view permutation).
  size_t memoryUsage() const;

 private:
  struct Impl;
  QString name_;
  bool readOnly_ = false;
  std::vector<IndexDef> indexDefs_;
  QString indexName_, indexFieldNames_;
  std::unique_ptr<Impl> d_;
  friend class Field;
};

}  // namespace mercalis
