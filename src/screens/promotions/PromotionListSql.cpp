/*
 * Composes the SQL for the promotion lists kept in Tabela, checks what the user types for them,
 * and describes the fields of a list item. Statements come in two kinds: some carry their values
 * in the text, with strings passed through QuotedSqlString, and others have named parameters for
 * the caller to fill. The item field table serves the dataset definition, the labels and the check
 * of search fields, so a change to it reaches all three.
 */
#include "screens/promotions/PromotionListSql.h"

#include "data/SqlParams.h"
#include "platform/Error.h"
#include "platform/dataset/DataSet.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis {
namespace {

// The quotes are part of the constant, because it is placed in the statements as it stands.
const QString kStore = QStringLiteral("'VENTOSA'");

struct ItemField {
  const char* name;
  const char* label;
  FieldType type;
  int size;
};
const ItemField kItemFields[] = {
    {"Promocao", "Promoção", FieldType::String, 10}, {"Titulo", "Titulo", FieldType::String, 100},
    {"Codigo", "Código", FieldType::Integer, 0},     {"Classe", "Classe", FieldType::String, 40},
    {"Nome", "Nome", FieldType::String, 70},         {"Filo", "Filo", FieldType::String, 1},
    {"CodRef", "CodRef", FieldType::Integer, 0},     {"Valor1", "Valor1", FieldType::Float, 0},
    {"Valor2", "Valor2", FieldType::Float, 0},       {"Valor3", "Valor3", FieldType::Float, 0},
    {"Valor4", "Valor4", FieldType::Float, 0},       {"Quant1", "Quant1", FieldType::Integer, 0},
    {"Quant2", "Quant2", FieldType::Integer, 0},     {"Quant3", "Quant3", FieldType::Integer, 0},
    {"Quant4", "Quant4", FieldType::Integer, 0},
};

QString number(int value) { return QString::number(value); }

}  // namespace

// Outer spaces are accepted, so " 123 " gives 123. Empty text, "12a" or a number too large for an
// int gives no value.
std::optional<int> parseProductCode(const QString& text) {
  bool ok = false;
  const int code = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(code) : std::nullopt;
}

QString newListNameProblem(const QString& name, const QStringList& existing) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty()) return QStringLiteral("A descrição da tabela não pode ficar em branco");
  // The length counts outer spaces, while the tests for a blank and for a duplicate name use the
  // trimmed text.
  if (name.size() > kMaxListNameLength) return QStringLiteral("Descrição não pode ser maior que 10 caractere");
  for (const QString& list : existing)
    if (list.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
      return QStringLiteral("Já existe uma tabela com a descrição %1").arg(list.trimmed());
  return {};
}

// Applies to ranges 5 to 8: code 8999999 with quantity 0 gives true, while 9000000 and ordinary
// codes give false.
bool needsQuantities(int code, int quant1) { return code >= 5000000 && code <= 8999999 && quant1 <= 0; }

QString listNamesSql() { return QStringLiteral("Select Distinct(Promocao) as Titulo From Tabela  Order by Promocao "); }

QString listItemsSql(const QString& list) {
  return " Select * From Tabela Where Promocao = " + QuotedSqlString(list) + " Order By Codigo";
}

QString newListSql() { return QStringLiteral("Insert Into Tabela (promocao, loja, codigo) values (:par1, :par2, :par3)"); }

QString productSql(int code) {
  return "Select Codigo, Classe, Nome, Filo, Codigo_Referencia, Dorval1, Dorval2, Dorval3, Dorval4, Quant1, Quant2, "
         "Quant3, Quant4 From Produtos Where Codigo = " +
         number(code);
}

QString itemInsertSql() {
  const QStringList columns = QStringLiteral("Promocao Codigo Classe Nome Filo CodRef Valor1 Valor2 Valor3 Valor4 "
                                             "Quant1 Quant2 Quant3 Quant4 Loja")
                                  .split(QLatin1Char(' '));
  // One list yields both the columns and the parameters, so their order cannot drift apart. It
  // gives "(Promocao, Codigo, ...) values (:Promocao, :Codigo, ...)".
  return "Insert Into Tabela (" + columns.join(", ") + ") values (:" + columns.join(", :") + ")";
}

QString itemDeleteSql(int code, const QString& list) {
  return "Delete From Tabela Where (Codigo = " + number(code) + ") and (Promocao = " + QuotedSqlString(list) + ")";
}

QString listDeleteSql(const QString& list) { return "Delete From Tabela Where Promocao = " + QuotedSqlString(list); }

// Only the list name is stored, in upper case, which is enough for listNamesSql to return it.
QString titleRowSql(const QString& list) {
  return "Insert Into Tabela (Promocao) Values (" + QuotedSqlString(list.toUpper()) + ")";
}

// The copies of a product are the promotional codes that name it in Codigo_Referencia.
QString copiesSql(int reference) {
  return "Select Codigo From Produtos Where (Codigo_Referencia = " + number(reference) + ") and (Codigo >= 5000000)";
}

// unfileCopySql uses the same three conditions, so it deletes the rows this statement finds;
// change them together.
QString filedCopySql(int copy, int reference) {
  return "Select Codigo, Loja, Promocao From Tabela Where (Codigo = " + number(copy) + ") and (Loja = " + kStore +
         ") and (codref = " + number(reference) + ")";
}

QString rangeProductSql(int code) {
  return "Select Codigo, Classe, Filo, Nome, Codigo_Referencia as CodRef, Quant1, Quant2, Quant3, Quant4, Dorval1, "
         "Dorval2, Dorval3, Dorval4 From Produtos Where Codigo = " +
         number(code);
}

// There is no condition on list or store, so the code leaves all lists at once.
QString codeDeleteSql() { return QStringLiteral("Delete From Tabela Where Codigo = :xTabela"); }

QString fileCopySql() {
  const QStringList columns = QStringLiteral("Codigo Classe Filo Nome CodRef Quant1 Quant2 Quant3 Quant4 Valor1 "
                                             "Valor2 Valor3 Valor4 Loja Promocao")
                                  .split(QLatin1Char(' '));
  // The parameters carry an x before the column name, as in :xCodigo and :xClasse, unlike those of
  // itemInsertSql.
  return "Insert into Tabela (" + columns.join(", ") + ") values (:x" + columns.join(", :x") + ")";
}

QString unfileCopySql(int copy, int reference) {
  return "Delete From Tabela Where (Codigo = " + number(copy) + ") and (Loja = " + kStore + ") and (codref = " +
         number(reference) + ")";
}

// Finds items whose field begins with the text: Nome and "PN" give Nome Like 'PN%'. Empty text
// leaves just the wildcard, which matches each row where the field is not NULL.
QString listSearchSql(const QString& field, const QString& text) {
  // A column name cannot be quoted like a value or sent as a parameter, so names outside the item
  // field table are refused with an error.
  if (!itemFieldNames().contains(field, Qt::CaseInsensitive))  // a column name goes in as text
    throw Error("Campo de pesquisa inválido: " + field);
  return "Select Promocao, Titulo, Codigo, Classe, Nome, Filo, CodRef, Valor1, Valor2, Valor3, Valor4, Quant1, "
         "Quant2, Quant3, Quant4 From Tabela Where " +
         field + " Like " + QuotedSqlString(text + "%") + " Order By " + field;
}

QStringList itemFieldNames() {
  QStringList names;
  for (const ItemField& f : kItemFields) names << QLatin1String(f.name);
  return names;
}

void defineItemFields(DataSet& items) {
  for (const ItemField& f : kItemFields) items.addField(QLatin1String(f.name), f.type, f.size);
  labelItemFields(items);
}

void labelItemFields(DataSet& items) {
  for (const ItemField& f : kItemFields) {
    Field* field = items.FindField(QLatin1String(f.name));
    // A dataset may hold only some of the item fields; those it lacks are passed over.
    if (!field) continue;
    field->setDisplayLabel(QString::fromUtf8(f.label));
    if (f.type == FieldType::Float) field->setDisplayFormat(QStringLiteral("#,##0.00"));
  }
}

}  // namespace mercalis
