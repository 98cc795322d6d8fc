// zel-dbinit --upgrade on a set made before the rights had their own procedure: the editor's
// role, a user's own grant and a grant to PUBLIC are taken away, the procedure is there, the
// set's folder is its owner's; a second run finds nothing to do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/Error.h"
#include "DbInitProgram.h"

namespace mercalis::test {
namespace {

// Each call opens an attachment of its own, so the rights it meets are those stored at that moment
// for the given user and role. Attaching stands outside the try: an error there ends the test
// instead of passing for a refused statement. A false says only that the statement raised an
// Error, not which one.
bool runs(const TestDatabaseSet& set, const QString& user, const QString& sql, const QString& role = {}) {
  auto attachment = fb::AttachmentHandle::attach(set.support(), user, {}, role);
  try {
    attachment->executeImmediate(sql);
    return true;
  } catch (const Error&) {
    return false;
  }
}

// Two users run this same text, so a different outcome can only come from who is calling.
const QString kSaveForNobody = QStringLiteral(
    "execute procedure zel_grava_privilegios ('NINGUEM', 'DORVAL', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', "
    "'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM', 'SIM')");

TEST(SetUpgrade, TakesAwayEveryGrantToWriteTheRightsAndIsIdempotent) {
  TestDatabaseSet set({.demo = true, .products = 30});
  {  // the set as the editor's role left it, with a self-grant and a grant to PUBLIC beside
    auto sysdba = set.attach(set.support());
    for (const char* sql : {"revoke execute on procedure zel_grava_privilegios from public",
                            "drop procedure zel_grava_privilegios", "drop exception zel_sem_privilegios",
                            "create role ZEL_PRIVILEGIOS",
                            "grant select, insert, delete on autoriza_produtos to role ZEL_PRIVILEGIOS",
                            "grant ZEL_PRIVILEGIOS to user GERENTE with admin option",
                            "grant insert, update on autoriza_produtos to user VENDEDOR",
                            "grant delete on autoriza_produtos to public"})
      sysdba->executeImmediate(QString::fromLatin1(sql));
    // The first pending table, whose rows held statements anyone could write, with one record.
    for (const char* name : {"zel_pendencia_encerra", "zel_pendencia_libera", "zel_pendencia_assume", "zel_pendencia_loja",
                             "zel_pendencia_abre", "zel_pendencia_pode"})
      sysdba->executeImmediate(QStringLiteral("drop procedure %1").arg(QLatin1String(name)));
    for (const char* sql : {"drop exception zel_pendencia_recusada", "drop table pendencias_filiais_lojas",
                            "drop table pendencias_filiais",
                            "create table PENDENCIAS_FILIAIS (OPERACAO_ID varchar(38) not null, POSICAO integer not null, "
                            "OPERACAO varchar(60), CODIGOS varchar(200), DIREITO varchar(40), LOJA varchar(30), "
                            "BANCO varchar(255), ESTADO varchar(20), MENSAGEM varchar(1000), USUARIO varchar(31), "
                            "MOMENTO timestamp, VALORES blob sub_type text)",
                            "grant select, insert, update, delete on pendencias_filiais to public",
                            "insert into pendencias_filiais (operacao_id, posicao, operacao, codigos, loja, estado) values "
                            "('a', 0, 'Alteração de NOME', '50001', 'TERMIOLA', 'RECUSADO')"})
      sysdba->executeImmediate(QString::fromUtf8(sql));
    auto termiola = set.attach(set.branch(BranchId::Termiola));
    termiola->executeImmediate("drop table operacoes_aplicadas");
  }
  ASSERT_TRUE(runs(set, "VENDEDOR", "update autoriza_produtos set tela_privilegios = 'SIM' where usuario = 'NINGUEM'"));
  ASSERT_EQ(::chmod(QFile::encodeName(set.root()).constData(), 0777), 0);

  const ProgramRun first = runDbInit({set.root(), "--upgrade"});
  ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
  for (const char* done : {"ZEL_GRAVA_PRIVILEGIOS criada", "papel ZEL_PRIVILEGIOS removido", "insert retirado de VENDEDOR",
                           "update retirado de VENDEDOR", "delete retirado de PUBLIC", ": modo 0755",
                           "registro antigo descartado: Alteração de NOME 50001 em TERMIOLA", "PENDENCIAS_FILIAIS criada",
                           "OPERACOES_APLICADAS criada em"})
    EXPECT_TRUE(first.output.contains(QString::fromUtf8(done))) << done << "\n" << first.output.toStdString();

  for (const char* sql : {"update autoriza_produtos set tela_privilegios = 'SIM'", "delete from autoriza_produtos",
                          "insert into autoriza_produtos (usuario, cd) values ('NINGUEM', 'DORVAL')"}) {
    EXPECT_FALSE(runs(set, "VENDEDOR", QString::fromLatin1(sql))) << sql;
    EXPECT_FALSE(runs(set, "GERENTE", QString::fromLatin1(sql), "ZEL_PRIVILEGIOS")) << sql;
  }
  EXPECT_FALSE(runs(set, "VENDEDOR", kSaveForNobody)) << "no Tela_Privilegios anywhere";
  EXPECT_TRUE(runs(set, "GERENTE", kSaveForNobody)) << "Tela_Privilegios at every branch";
  struct stat folder;
  ASSERT_EQ(::stat(QFile::encodeName(set.root()).constData(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0755u);

  const ProgramRun second = runDbInit({set.root(), "--upgrade"});
  ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
  EXPECT_EQ(second.output.count("em dia"), 4) << second.output.toStdString();
  EXPECT_FALSE(runs(set, "VENDEDOR", "insert into pendencias_filiais_lojas (operacao_id, posicao, loja, estado) values "
                                     "('x', 0, 'DORVAL', 'GRAVADO')"))
      << "the records are written through their procedures alone";
  EXPECT_TRUE(runs(set, "VENDEDOR", "execute procedure zel_pendencia_abre('0f8fad5b-d9cb-469f-a165-70867728950e', "
                                    "'ALTERACAO_RAPIDA', 'NOME:1', '1', '{}', 'DORVAL')"))
      << "every user records his own changes";
}

TEST(SetUpgrade, IsOfferedByHelpAndRefusesAFolderWithoutASet) {
  const ProgramRun help = runDbInit({"--help"});
  EXPECT_TRUE(help.output.contains("zel-dbinit DIR --upgrade")) << help.output.toStdString();
  const ProgramRun none = runDbInit({"/nao/existe", "--upgrade"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_TRUE(none.output.contains("holds no database set")) << none.output.toStdString();
}

}  // namespace
}  // namespace mercalis::test
