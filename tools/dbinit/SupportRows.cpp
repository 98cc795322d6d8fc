/*
 * Fills the support database with its starting rows: the branch list, the picture address and the
 * demo users' rights. Each writer prepares one RowInserter on the caller's transaction and leaves
 * the commit to the caller. The rights come from a compact table in which the position of a
 * character selects the column, so the column list and the strings must change together.
 */
#include "dbinit/SupportRows.h"

#include "dbinit/RowInserter.h"

namespace mercalis::dbinit {
namespace {

// Fifteen names, whose order gives meaning to the characters of RightsRow::rights. A new right
// needs a name here, a character in every demo row and a higher loop bound in writeDemoRights.
const QStringList& rightColumns() {
  static const QStringList columns = QStringLiteral(
      "CADASTRA_NOVO ALTERA_CADASTRO ALTERA_ESTOQUE ALTERA_FISCAL ALTERA_LOCALIZACAO VISUALIZA_PROMOCOES "
      "VISUALIZA_ESTOQUECDS TABELAS_NOVO TABELAS_INSERIRITEM TABELAS_EXCLUIRITEM TABELAS_EXCLUIR "
      "TABELAS_PROMOCOES TABELAS_RELATORIOS_VENDAS TABELAS_RELATORIOS_ESTOQUE TELA_PRIVILEGIOS")
                                           .split(QLatin1Char(' '));
  return columns;
}

// One character per right, in column order: 'S' "SIM", 'N' "NÃO", 's' "sim" (which grants
// nothing), '-' NULL.
struct RightsRow {
  const char* usuario;
  const char* cd;
  const char* rights;
};

// Each row holds for one user in one branch. VENDEDOR in DORVAL has 'S' at places 6, 7 and 13:
// VISUALIZA_PROMOCOES, VISUALIZA_ESTOQUECDS and TABELAS_RELATORIOS_VENDAS.
constexpr RightsRow kDemoRights[] = {
    {"GERENTE", "DORVAL", "SSSSSSSSSSSSSSS"},
    {"GERENTE", "LUMARES", "SSSSSSSSSSSSSSS"},
    {"GERENTE", "QUIRAMÇA", "SSSSSSSSSSSSSSS"},
    {"GERENTE", "TERMIOLA", "SSSSSSSSSSSSSSS"},
    {"GERENTE", "ORBELHAN", "SSSSSSSSSSSSSSS"},
    {"GERENTE", "FUNTA", "SSSSSSSSSSSSSSS"},
    {"GERENTE", "VELOPONTO", "SSSSSSSSSSSSSSS"},
    {"VENDEDOR", "DORVAL", "NNNNNSSNNNNNSNN"},
    {"VENDEDOR", "QUIRAMÇA", "NNNNNSNNNNNNNNN"},
    {"ESTOQUISTA", "DORVAL", "NNSNSNSNNNNNNSN"},
    {"ESTOQUISTA", "TERMIOLA", "NNSNSNSNNNNNNSN"},
    {"CADASTRO", "DORVAL", "SSNSSNNSSSNNNNN"},
    {"CADASTRO", "ORBELHAN", "SSNSSNNSSSNNNNN"},
    {"CADASTRO", "FUNTA", "SSNSSNNSSSNNNNN"},
    {"ESTAGIARIO", "DORVAL", "sssssssssssssss"},
    {"ESTAGIARIO", "FUNTA", "---------------"},
};

// Any character other than the three letters, not just '-', yields a null value.
QVariant rightValue(char c) {
  switch (c) {
    case 'S': return QStringLiteral("SIM");
    case 'N': return QString::fromUtf8("NÃO");
    case 's': return QStringLiteral("sim");
    default: return QVariant();
  }
}

}  // namespace

void writeBranchList(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                     const std::vector<DatabaseFile>& branches) {
  RowInserter insert(attachment, transaction, QStringLiteral("FILIAIS_PF"),
                     {QStringLiteral("NOME"), QStringLiteral("DB"), QStringLiteral("ATIVO")});
  // The branch id is dereferenced unchecked, so the caller must pass branch databases only, not
  // the whole layout. DB receives the connection string, not the catalogue path.
  for (const DatabaseFile& b : branches) insert.insert({branchOf(*b.branch).Name, b.connection, QStringLiteral("SIM")});
}

void writeImageAddress(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction, const QString& url) {
  RowInserter insert(attachment, transaction, QStringLiteral("CONFIG_PATH"), {QStringLiteral("URLIMAGENS")});
  insert.insert({url});
}

void writeDemoRights(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction) {
  RowInserter insert(attachment, transaction, QStringLiteral("AUTORIZA_PRODUTOS"),
                     QStringList{QStringLiteral("USUARIO"), QStringLiteral("CD")} + rightColumns());
  for (const RightsRow& row : kDemoRights) {
    QVariantList values{QString::fromUtf8(row.usuario), QString::fromUtf8(row.cd)};
    // Two key values plus fifteen rights match the seventeen columns; RowInserter raises an error
    // if the counts drift apart.
    for (int i = 0; i < 15; ++i) values << rightValue(row.rights[i]);
    insert.insert(values);
  }
}

}  // namespace mercalis::dbinit
