#pragma once
// Statements and rules of the promotion lists (TABELA). Codes are integers written as digits;
// list names and search texts go in as quoted SQL strings.
#include <QString>
#include <QStringList>
#include <optional>

namespace mercalis {

class DataSet;

inline constexpr int kTitleRowCode = 1001000;  // Codigo of the title row of a new list
inline constexpr int kMaxListNameLength = 10;

// A typed product code: an integer, blanks around it allowed; nothing otherwise.
std::optional<int> parseProductCode(const QString& text);
// Why a new list cannot take this name, or nothing: an empty name (blanks only), one over 10
// characters, or one that a list already has (case and outer blanks ignored, as the list
// drop-down matches names).
QString newListNameProblem(const QString& name, const QStringList& existing);
// A copy of ranges 5 to 8 joins its fixed list only with a first quantity above zero.
bool needsQuantities(int code, int quant1);

QString listNamesSql();
QString listItemsSql(const QString& list);
QString newListSql();                                 // :par1 name, :par2 store, :par3 code
QString productSql(int code);                         // for Inserir Item and the range boxes' product
QString itemInsertSql();                              // :Promocao ... :Loja
QString itemDeleteSql(int code, const QString& list);
QString listDeleteSql(const QString& list);
QString titleRowSql(const QString& list);             // the cleared list's title row, name upper-cased
QString copiesSql(int reference);                     // the promotional codes that refer to a code
QString filedCopySql(int copy, int reference);        // the copy's row in any list
QString rangeProductSql(int code);                    // the copy to file
QString codeDeleteSql();                              // :xTabela
QString fileCopySql();                                // :xCodigo ... :xPromocao
QString unfileCopySql(int copy, int reference);
// The web-server search over every list: `field` one of the item fields.
QString listSearchSql(const QString& field, const QString& text);

// The item fields, in their order, with their labels and the value columns' format.
QStringList itemFieldNames();
void defineItemFields(DataSet& items);   // on a closed dataset without fields
void labelItemFields(DataSet& items);    // labels and formats of the fields it holds

}  // namespace mercalis
