#pragma once
// The statements of the histories and how their rows read as entries.
#include <QString>
#include <QVariantList>

#include "screens/history/HistoryEntry.h"

namespace mercalis {

// The changes logged in one branch database for the family :xReferencia (its rows, and a row
// that left it), one line per transaction, field and change however many rows of the family it
// touched: MOMENTO, USUARIO, CAMPO, VALOR_ANTERIOR, VALOR_NOVO, OPERACAO_ID.
QString productChangesSql();
// One row of productChangesSql() at the branch, as an entry.
HistoryEntry productChangeEntry(const QString& branch, const QVariantList& row);

// The changes to the rights of the user :xUsuario: MOMENTO, AUTOR, CD, DIREITO, ANTERIOR, NOVO,
// OPERACAO.
QString rightsHistorySql();
HistoryEntry rightsHistoryEntry(const QVariantList& row);

// A PRODUTOS column or a right column as the clerk reads it ("Código de Referência",
// "Altera Cadastro"); an unknown name as it is.
QString historyFieldLabel(const QString& column);

}  // namespace mercalis
