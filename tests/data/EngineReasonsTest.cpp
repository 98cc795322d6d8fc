// The engine's failures in a clerk's words, read from the messages of real failures: the embedded
// engine's, and the server's where only a server fails so (a file it may not open, a link cut
// under a connection).
#include <gtest/gtest.h>

#include <QFile>
#include <chrono>
#include <functional>
#include <thread>

#include "TestDatabases.h"
#include "data/EngineReasons.h"
#include "data/firebird/FbApi.h"
#include "platform/Error.h"
#include "relay/LinkRelay.h"

namespace mercalis {
namespace {

using fb::AttachmentHandle;
using fb::StatementHandle;
using fb::TransactionHandle;

// The message of the failure that f runs into.
QString failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return messageOf(e);
  }
  ADD_FAILURE() << "no failure";
  return {};
}

struct Case {
  const char* what;
  std::function<void()> fail;
  EngineFailure failure;
  QString reason;
};

void expectReasons(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString message = failureOf(c.fail);
    const EngineReason got = engineReason(message);
    EXPECT_EQ(int(got.failure), int(c.failure)) << message.toStdString();
    EXPECT_EQ(got.reason.toStdString(), c.reason.toStdString()) << message.toStdString();
    EXPECT_FALSE(got.advice.isEmpty());
  }
}

class EngineReasons : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = test::freshDatabasePath("motivos");
    db_ = test::createDatabase(
        path_, {"create table produtos (codigo integer not null primary key, nome varchar(10) not null,"
                " preco double precision check (preco >= 0), referencia integer references produtos (codigo))",
                "create unique index produtos_nome on produtos (nome)", "create table notas (codigo integer)"});
    db_->executeImmediate("insert into produtos values (1, 'PNEU', 10, null)");
    db_->executeImmediate("insert into produtos values (2, 'CAMARA', 5, 1)");
  }
  // One statement in a transaction of its own, committed.
  void run(const QString& sql) { run(*db_, sql); }
  static void run(AttachmentHandle& on, const QString& sql) {
    TransactionHandle t(on);
    StatementHandle s(on, t, sql);
    s.execute();
    t.commit();
  }

  QString path_;
  std::unique_ptr<AttachmentHandle> db_;
};

TEST_F(EngineReasons, TheEmbeddedEnginesFailuresReadInTheClerksWords) {
  const QString missing = test::testFolder() + "/lojas/quiramca/dados/zel.fdb";
  expectReasons({
      {"a branch database that is not there",
       [&] { AttachmentHandle::attach(missing, "SYSDBA", ""); },
       EngineFailure::DatabaseMissing, "o banco de dados dessa loja não foi encontrado no servidor"},
      {"a file that is no database", [] { AttachmentHandle::attach("/etc/hostname", "SYSDBA", ""); },
       EngineFailure::DatabaseMissing, "o arquivo do banco de dados dessa loja não é um banco de dados válido"},
      {"a server where nothing listens", [] { AttachmentHandle::attach("127.0.0.1/3999:/srv/zel.fdb", "SYSDBA", "x"); },
       EngineFailure::DatabaseUnreachable, "não foi possível conectar ao servidor 127.0.0.1"},
      {"a server name the network does not know",
       [] { AttachmentHandle::attach("servidor-que-nao-existe.invalid:/srv/zel.fdb", "SYSDBA", "x"); },
       EngineFailure::DatabaseUnreachable, "o servidor servidor-que-nao-existe.invalid não foi encontrado na rede"},
      {"a code taken (primary key)", [&] { run("insert into produtos values (1, 'GUIDAO', 1, null)"); },
       EngineFailure::CodeTaken, "o código 1 já existe nessa loja"},
      {"a value taken (unique index)", [&] { run("insert into produtos values (3, 'PNEU', 1, null)"); },
       EngineFailure::CodeTaken, "NOME = 'PNEU' já existe nessa loja"},
      {"a value left empty (not null)", [&] { run("insert into produtos (codigo, nome) values (4, null)"); },
       EngineFailure::ValueRefused, "o campo NOME não pode ficar vazio"},
      {"a value refused by a check", [&] { run("update produtos set preco = -1 where codigo = 1"); },
       EngineFailure::ValueRefused, "um valor foi recusado pela regra INTEG_4 da tabela PRODUTOS"},
      {"a reference to nothing", [&] { run("insert into produtos values (5, 'ARO', 1, 99)"); },
       EngineFailure::ValueRefused, "REFERENCIA = 99 não existe no cadastro que a tabela PRODUTOS exige"},
      {"a row others still refer to", [&] { run("delete from produtos where codigo = 1"); },
       EngineFailure::ValueRefused, "o registro CODIGO = 1 ainda é usado por outros cadastros"},
      {"a text too long", [&] { run("update produtos set nome = 'PNEU TRASEIRO 18' where codigo = 1"); },
       EngineFailure::ValueRefused, "um texto tem 16 caracteres, onde o campo aceita 10"},
      {"a number too large", [&] { run("update produtos set codigo = 99999999999 where codigo = 2"); },
       EngineFailure::ValueRefused, "um número passa do limite que o campo aceita"},
      {"a text that is no number", [&] { run("update produtos set codigo = 'abc' where codigo = 2"); },
       EngineFailure::ValueRefused, "o valor \"abc\" não é um número nem uma data válida"},
      {"a table the database lacks", [&] { run("update produtos_novos set nome = 'x'"); },
       EngineFailure::StatementRefused, "a tabela PRODUTOS_NOVOS não existe no banco de dados dessa loja"},
      {"a column the database lacks", [&] { run("update produtos set ncm = 'x'"); },
       EngineFailure::StatementRefused, "a coluna NCM não existe no banco de dados dessa loja"},
      {"a procedure the database lacks", [&] { run("execute procedure recalcula_precos"); },
       EngineFailure::StatementRefused, "o procedimento RECALCULA_PRECOS não existe no banco de dados dessa loja"},
      {"a statement the engine cannot read", [&] { run("updat produtos set nome = 'x'"); },
       EngineFailure::StatementRefused, "o banco de dados dessa loja não entendeu o comando perto de \"updat\""},
      {"a prepare error with another cause", [&] { run("select count(*) from produtos group by 2"); },
       EngineFailure::StatementRefused,
       "o banco de dados dessa loja não aceitou o comando (Invalid column position used in the GROUP BY clause)"},
      {"a login without the right", [&] {
         auto clerk = AttachmentHandle::attach(path_, "VENDEDOR", "");
         run(*clerk, "update notas set codigo = 1");
       },
       EngineFailure::NoPermission, "o usuário não tem permissão para alterar a tabela NOTAS nessa loja"},
      {"a row another user changed meanwhile", [&] {
         auto other = AttachmentHandle::attach(path_, "SYSDBA", "");
         TransactionHandle first(*db_);
         StatementHandle change(*db_, first, "update produtos set nome = 'PNEU 18' where codigo = 1");
         change.execute();
         // The second change waits for the first, which commits: the second's row moved under it.
         std::thread committer([&] {
           std::this_thread::sleep_for(std::chrono::milliseconds(200));
           first.commit();
         });
         try {
           run(*other, "update produtos set nome = 'PNEU 17' where codigo = 1");
         } catch (...) {
           committer.join();
           throw;
         }
         committer.join();
       },
       EngineFailure::RowInUse, "o mesmo registro estava sendo alterado por outro usuário nessa loja"},
  });
}

TEST(EngineReasonsOnTheServer, WhatOnlyAServerSaysReadsInTheClerksWordsToo) {
  const test::TestServer server = test::TestServer::fromEnvironment();
  if (!server.available()) GTEST_SKIP() << "no test server";
  const QString path = test::TestServer::sharedFolder() + "/motivos-servidor.fdb";
  QFile::remove(path);
  auto owner = AttachmentHandle::create("127.0.0.1:" + path, "SYSDBA", server.password);
  owner->executeImmediate("create table produtos (codigo integer not null primary key, nome varchar(10))");
  relay::LinkRelay link("127.0.0.1", 3050);
  expectReasons({
      {"a branch database the server does not find",
       [&] { AttachmentHandle::attach("127.0.0.1:" + test::TestServer::sharedFolder() + "/nao-existe.fdb", "SYSDBA", server.password); },
       EngineFailure::DatabaseMissing, "o banco de dados dessa loja não foi encontrado no servidor"},
      {"a folder the server may not enter",
       [&] { AttachmentHandle::attach("127.0.0.1:/root/zel.fdb", "SYSDBA", server.password); },
       EngineFailure::DatabaseMissing, "o servidor não tem permissão para abrir o banco de dados dessa loja"},
      {"a wrong password", [&] { AttachmentHandle::attach("127.0.0.1:" + path, "SYSDBA", server.password + "x"); },
       EngineFailure::LoginRefused, "o servidor não aceitou o usuário e a senha"},
      {"a link cut under the connection", [&] {
         auto far = AttachmentHandle::attach("127.0.0.1/" + QString::number(link.port()) + ":" + path, "SYSDBA",
                                             server.password);
         link.cutAll();
         TransactionHandle t(*far);
       },
       EngineFailure::LinkLost, "a ligação com o servidor caiu no meio da operação"},
  });
  owner.reset();
  QFile::remove(path);
}

// Texts no engine call of a test can produce: a database its administrator shut, a conflict
// under a no-wait transaction (the module's wait), the module's own message.
TEST(EngineReasonsOfStoredTexts, TheRarerFailuresAndTheModulesOwnMessages) {
  const struct {
    const char* message;
    EngineFailure failure;
    const char* reason;
  } cases[] = {
      {"database /srv/zel/lojas/quiramca/dados/zel.fdb shutdown", EngineFailure::DatabaseUnreachable,
       "o banco de dados dessa loja está fechado para manutenção"},
      {"lock conflict on no wait transaction\n-Acquire lock for relation (PRODUTOS) failed", EngineFailure::RowInUse,
       "o mesmo registro estava sendo alterado por outro usuário nessa loja"},
      {"connection lost to database", EngineFailure::LinkLost, "a ligação com o servidor caiu no meio da operação"},
      {"Gravar Alteração de Nome: o servidor do banco de dados zelsrv:/zel/lojas/x.fdb não respondeu em 8 segundos ao conectar.",
       EngineFailure::Other,
       "Gravar Alteração de Nome: o servidor do banco de dados zelsrv:/zel/lojas/x.fdb não respondeu em 8 segundos ao conectar"},
      {"", EngineFailure::Other, "o banco de dados não disse o motivo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const EngineReason got = engineReason(QString::fromUtf8(c.message));
    EXPECT_EQ(int(got.failure), int(c.failure));
    EXPECT_EQ(got.reason.toStdString(), c.reason);
  }
}

TEST(StoppedBeforeWriting, NamesTheBranchSaysNothingWasWrittenAndWhatToDoAndKeepsTheEnginesText) {
  const QString engine = QStringLiteral(
      "I/O error during \"open\" operation for file \"/zel/lojas/quiramca/dados/zel.fdb\"\n"
      "-Error while trying to open file\n-No such file or directory");
  const Error raised = stoppedBeforeWriting(QStringLiteral("QUIRAMÇA"), QStringLiteral("consultar os códigos"), Error(engine));
  EXPECT_EQ(raised.message().toStdString(),
            "Não foi possível consultar os códigos na loja QUIRAMÇA: o banco de dados dessa loja não foi encontrado no "
            "servidor.\nNada foi gravado. Peça ao suporte que confira o banco de dados dessa loja no servidor e tente "
            "de novo.");
  EXPECT_EQ(raised.details(), engine);
}

}  // namespace
}  // namespace mercalis
