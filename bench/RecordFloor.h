#pragma once
// The floors' part of a change's record in the support database: each branch's state in one
// statement, as the module writes them.
#include <QString>
#include <QStringList>

#include "data/SqlParams.h"
#include "data/firebird/FbApi.h"

namespace mercalis::bench {

inline void recordWrittenStates(fb::AttachmentHandle& support, const QString& id, int branches) {
  QStringList calls;
  for (int i = 0; i < branches; ++i)
    calls << QStringLiteral("execute procedure ZEL_PENDENCIA_LOJA(%1, %2, 'GRAVADO', '');").arg(QuotedSqlString(id)).arg(i);
  support.executeImmediate(QStringLiteral("execute block as begin\n") + calls.join(u'\n') + QStringLiteral("\nend"));
}

}  // namespace mercalis::bench
