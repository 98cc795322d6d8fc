#pragma once
// The statements and texts of the copy of one product between two branches.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace mercalis {

QString copyLookupSql(int64_t code);       // what the red label shows, the code as its digits
QString copySourceSql();                   // the columns that travel, of :xCodigo
QString copyExistsSql(int64_t code);       // the code in the destination
QStringList copyProductColumns();          // the 12 PRODUTOS columns that travel
QStringList copyCostRecordColumns();       // loja, codigo, data, dt_entrada
QString copyProductInsertSql();            // PRODUTOS, 12 columns
QString copyCostRecordInsertSql();         // CALCULO: loja, codigo, data, dt_entrada

// Nome, Tipo, Cor and Fabricante joined by single blanks.
QString copyLookupText(const QString& nome, const QString& tipo, const QString& cor, const QString& fabricante);

}  // namespace mercalis
