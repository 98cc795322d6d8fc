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
    // The inner block drops this handle before the upgrade program, a process of its own, opens
    // the same set.
    auto sysdba = set.attach(set.support());
    // The order matters: Firebird will not drop an exception that a procedure still uses, and the
    // role has to exist before anything is granted to it. Dropping pendencias_filiais gives the
    // upgrade a table to create.
    for (const char* sql : {"revoke execute on procedure zel_grava_privilegios from public",
                            "drop procedure zel_grava_privilegios", "drop exception zel_sem_privilegios",
                            "create role ZEL_PRIVILEGIOS",
                            "grant select, insert, delete on autoriza_produtos to role ZEL_PRIVILEGIOS",
                            "grant ZEL_PRIVILEGIOS to user GERENTE with admin option",
                            "grant insert, update on autoriza_produtos to user VENDEDOR",
                            "grant delete on autoriza_produtos to public", "drop table pendencias_filiais"})
      sysdba->executeImmediate(QString::fromLatin1(sql));
  }
  // Shows that the old grant really works; without this the refusals after the upgrade would prove
  // nothing. Firebird checks the right when it prepares the statement, so no row needs to match.
  ASSERT_TRUE(runs(set, "VENDEDOR", "update autoriza_produtos set tela_privilegios = 'SIM' where usuario = 'NINGUEM'"));
  // Opened to everyone so that the upgrade has a mode to correct and to report.
  ASSERT_EQ(::chmod(QFile::encodeName(set.root()).constData(), 0777), 0);

  const ProgramRun first = runDbInit({set.root(), "--upgrade"});
  ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
  // One message for each thing undone or missing above: the procedure, the role, the two grants of
  // VENDEDOR, the one to PUBLIC, the folder's mode and the table.
  for (const char* done : {"ZEL_GRAVA_PRIVILEGIOS criada", "papel ZEL_PRIVILEGIOS removido", "insert retirado de VENDEDOR",
                           "update retirado de VENDEDOR", "delete retirado de PUBLIC", ": modo 0755",
                           "PENDENCIAS_FILIAIS criada"})
    EXPECT_TRUE(first.output.contains(QString::fromUtf8(done))) << done << "\n" << first.output.toStdString();

  for (const char* sql : {"update autoriza_produtos set tela_privilegios = 'SIM'", "delete from autoriza_produtos",
                          "insert into autoriza_produtos (usuario, cd) values ('NINGUEM', 'DORVAL')"}) {
    EXPECT_FALSE(runs(set, "VENDEDOR", QString::fromLatin1(sql))) << sql;
    // Firebird lets a user attach under a role he does not hold and simply gives him none of its
    // rights, so it is the statement that fails here, not the attachment.
    EXPECT_FALSE(runs(set, "GERENTE", QString::fromLatin1(sql), "ZEL_PRIVILEGIOS")) << sql;
  }
  EXPECT_FALSE(runs(set, "VENDEDOR", kSaveForNobody)) << "no Tela_Privilegios anywhere";
  // GERENTE was just refused a direct write to the table, so this save succeeds through the
  // procedure alone.
  EXPECT_TRUE(runs(set, "GERENTE", kSaveForNobody)) << "Tela_Privilegios at every branch";
  struct stat folder;
  ASSERT_EQ(::stat(QFile::encodeName(set.root()).constData(), &folder), 0);
  // st_mode also carries the file type; the mask leaves the nine permission bits.
  EXPECT_EQ(folder.st_mode & 0777, 0755u);

  const ProgramRun second = runDbInit({set.root(), "--upgrade"});
  ASSERT_EQ(second.exitCode, 0) << second.output.toStdString();
  EXPECT_EQ(second.output.count("em dia"), 3) << second.output.toStdString();
  // The table was dropped and made anew, so this also checks that the upgrade grants its use and
  // not just that it exists.
  EXPECT_TRUE(runs(set, "VENDEDOR", "insert into pendencias_filiais (operacao_id, posicao) values ('x', 0)"))
      << "every user records the changes he leaves pending";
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
