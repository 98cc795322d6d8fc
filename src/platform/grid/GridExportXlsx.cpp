#include <xlsxwriter.h>

#include <QFile>
#include <cerrno>
#include <map>

#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridExportFile.h"
#include "platform/text/CNumbers.h"

namespace mercalis {

namespace {

constexpr int kMaxCellCharacters = 32767;  // what a spreadsheet cell holds

// The library's failure in the user's words; the system's error number tells a full disk.
QString failureText(const QString& path, lxw_error status, int error) {
  switch (status) {
    case LXW_ERROR_CREATING_XLSX_FILE:
      return writeFailureText(path, error);
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("Não foi possível gravar o arquivo %1: faltou memória.").arg(path);
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return QStringLiteral("Não foi possível gravar o arquivo %1: a pasta temporária não aceitou os dados da planilha.").arg(path);
    default:
      // The remaining codes say little about the cause, so an errno that points to the disk is
      // preferred; otherwise the library's code is shown as a number.
      if (error == ENOSPC || error == EDQUOT || error == EIO || error == EROFS) return writeFailureText(path, error);
      return QStringLiteral("Não foi possível gravar o arquivo %1: erro ao compactar a planilha (código %2).").arg(path).arg(int(status));
  }
}

// The workbook and the number formats of its cells, made once per format text.
class Workbook {
 public:
  explicit Workbook(const QString& path) : path_(path.toUtf8()) {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
    ExportFile::checkWritable(path);  // the library opens the file only at the end
    // Cleared so that a value left by an earlier call is not taken for the cause of this failure.
    errno = 0;
    book_ = workbook_new_opt(path_.constData(), &options);
    if (!book_) throw Error(failureText(path, LXW_ERROR_MEMORY_MALLOC_FAILED, errno));
    sheet_ = workbook_add_worksheet(book_, "Lista");
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
  }
  // Reached with a book only when close() did not run, for instance while an Error unwinds.
  // workbook_close also frees the library's memory; its status is dropped here because a
  // destructor must not throw.
  ~Workbook() {
    if (book_) workbook_close(book_);
  }
  void close() {
    errno = 0;
    const lxw_error status = workbook_close(book_);
    // Copied at once, since later calls may change errno.
    const int error = errno;
    // The library frees the book even when closing fails, so the pointer is dropped before the
    // throw; otherwise the destructor would close it a second time.
    book_ = nullptr;
    if (status != LXW_NO_ERROR) throw Error(failureText(QString::fromUtf8(path_), status, error));
  }
  lxw_worksheet* sheet() const { return sheet_; }
  lxw_format* bold() const { return bold_; }
  lxw_format* numberFormat(const QString& text) {
    // A null format gives the cell the library's default look.
    if (text.isEmpty()) return nullptr;
    auto found = formats_.find(text);
    if (found != formats_.end()) return found->second;
    lxw_format* format = workbook_add_format(book_);
    format_set_num_format(format, text.toUtf8().constData());
    // The book owns the format; the map only remembers the pointer, so columns with the same
    // format text share one.
    formats_.emplace(text, format);
    return format;
  }

 private:
  QByteArray path_;
  lxw_workbook* book_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* bold_ = nullptr;
  std::map<QString, lxw_format*> formats_;
};

struct CellWriter {
  const Field* field;
  lxw_format* format;
};

// Parts that are not valid stay 0. The time 13:45:30.250 with no date gives hour 13, min 45 and
// sec 30.25, and with year, month and day at 0 the library stores only the fraction of a day.
lxw_datetime dateTimeOf(const QDate& date, const QTime& time) {
  lxw_datetime value = {};
  if (date.isValid()) {
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
  }
  if (time.isValid()) {  // an invalid time answers -1 for its parts
    value.hour = time.hour();
    value.min = time.minute();
    value.sec = time.second() + time.msec() / 1000.0;
  }
  return value;
}

QString formatOf(const Field& field) {
  switch (field.DataType()) {
    case FieldType::Date: return QStringLiteral("dd/mm/yyyy");
    case FieldType::Time: return QStringLiteral("hh:mm:ss");
    case FieldType::DateTime: return QStringLiteral("dd/mm/yyyy hh:mm:ss");
    default: return field.DisplayFormat();  // "#,##0.00", "00000": the same codes in a spreadsheet
  }
}

lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t r, lxw_col_t c, const CellWriter& cell, int row) {
  const Field& f = *cell.field;
  // A null value writes nothing, so the cell stays blank instead of showing 0 or a false date.
  if (f.isNullAt(row)) return LXW_NO_ERROR;
  switch (f.DataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
      return worksheet_write_number(sheet, r, c, double(f.integerAt(row)), cell.format);
    case FieldType::Float:
    case FieldType::Currency:
      return worksheet_write_number(sheet, r, c, f.floatAt(row), cell.format);
    case FieldType::Boolean:
      return worksheet_write_boolean(sheet, r, c, f.integerAt(row) != 0, nullptr);
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime: {
      const QVariant value = f.valueAt(row);
      lxw_datetime when = f.DataType() == FieldType::Time ? dateTimeOf({}, value.toTime())
                          : f.DataType() == FieldType::Date ? dateTimeOf(value.toDate(), {})
                                                            : dateTimeOf(value.toDateTime().date(), value.toDateTime().time());
      return worksheet_write_datetime(sheet, r, c, &when, cell.format);
    }
    default: {
      const QString text = f.displayTextAt(row);
      // The cut is made before the conversion because the limit counts characters, not UTF-8
      // bytes. The library refuses a longer text with an error status, which would end the whole
      // export.
      return worksheet_write_string(sheet, r, c, text.left(kMaxCellCharacters).toUtf8().constData(), nullptr);
    }
  }
}

}  // namespace

bool exportXlsx(const DataGrid& grid, const QString& path, const ExportProgress& progress) {
  const std::vector<ExportColumn> columns = exportColumns(grid);
  const DataSet* data = grid.dataSet();
  const int total = data ? data->RecordCount() : 0;
  CNumbers cNumbers;  // the library writes every number of the sheet with printf
  Workbook book(path);
  std::vector<CellWriter> cells;
  for (lxw_col_t c = 0; c < columns.size(); ++c) {
    cells.push_back({columns[c].field, book.numberFormat(formatOf(*columns[c].field))});
    worksheet_write_string(book.sheet(), 0, c, columns[c].title.toUtf8().constData(), book.bold());
  }
  for (int record = 0; record < total; ++record) {
    const int row = data->rowAt(record);
    for (lxw_col_t c = 0; c < cells.size(); ++c) {
      const lxw_error status = writeCell(book.sheet(), lxw_row_t(record + 1), c, cells[c], row);
      if (status != LXW_NO_ERROR) throw Error(failureText(path, status, errno));
    }
    if (progress && (record + 1) % kExportProgressEvery == 0 && !progress(record + 1, total)) {
      book.close();
      QFile::remove(path);
      return false;
    }
  }
  book.close();
  return true;
}

}  // namespace mercalis
