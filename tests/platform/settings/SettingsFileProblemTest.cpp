// A settings file that cannot serve reads as an empty one, as a missing file does, and says
// which file it was and what is wrong with it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixtures/QtPrinters.h"
#include "fixtures/ScopedEnvironment.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis::test {
namespace {

// ASSERT_TRUE returns from this helper only, so a failed open is recorded and the calling test
// still goes on. The file is closed, and its content flushed, when `file` goes out of scope.
void write(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

TEST(SettingsFileProblem, EachUnusableFileSaysWhatIsWrong) {
  QTemporaryDir folder;
  struct Case {
    const char* what;
    QString path;
    std::function<void(const QString&)> make;
    QString problem;  // empty: the file serves
  };
  const QString mercalis = QStringLiteral("[Mercalis]\nDatabaseServer=\nDatabaseRoot=/srv/zel\n");
  const std::vector<Case> cases = {
      {"missing", folder.filePath("ausente.ini"), [](const QString&) {}, "o arquivo não existe"},
      {"empty", folder.filePath("vazio.ini"), [](const QString& p) { write(p, ""); }, "o arquivo está vazio"},
      {"only blanks", folder.filePath("brancos.ini"), [](const QString& p) { write(p, " \r\n\n\t\n"); },
       "o arquivo está vazio"},
      {"binary", folder.filePath("binario.ini"),
       [](const QString& p) { write(p, QByteArray("[Mercalis]\nDatabaseRoot=/x\n\0\x01\x02", 30)); },
       "não é um arquivo de texto"},
      {"a folder", folder.filePath("pasta.ini"), [](const QString& p) { QDir().mkdir(p); }, "não é um arquivo comum"},
      {"a FIFO, which must not hang the reader", folder.filePath("fifo.ini"),
       [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }, "não é um arquivo comum"},
      {"an endless device", "/dev/zero", [](const QString&) {}, "não é um arquivo comum"},
      {"below a file", folder.filePath("vazio.ini/ZEL.ini"), [](const QString&) {},
       QStringLiteral("o arquivo não pode ser lido (%1)").arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)))},
      {"too large", folder.filePath("grande.ini"),
       [&](const QString& p) { write(p, mercalis.toUtf8() + QByteArray(IniFile::kMaxFileBytes, ';')); },
       QStringLiteral("o arquivo tem mais de %1 bytes").arg(IniFile::kMaxFileBytes)},
      {"no key at all", folder.filePath("sem-chaves.ini"), [](const QString& p) { write(p, "; nada\n[General]\n"); },
       "o arquivo não tem nenhuma chave"},
      {"no [Mercalis] keys", folder.filePath("sem-mercalis.ini"),
       [](const QString& p) { write(p, "[General]\nWebServerActive=0\n[Mercalis]\nSupportUser=SUPORTE\n"); },
       "faltam as chaves DatabaseServer e DatabaseRoot da seção [Mercalis]"},
      {"a set's file", folder.filePath("ok.ini"), [&](const QString& p) { write(p, mercalis.toUtf8()); }, ""},
      {"a server without a root", folder.filePath("servidor.ini"),
       [](const QString& p) { write(p, "[mercalis]\ndatabaseserver=zelsrv\n"); }, ""},
  };
  for (const Case& c : cases) c.make(c.path);
  for (const Case& c : cases) {
    ScopedEnvironment ini("ZEL_INI", QFile::encodeName(c.path));
    const ZelSettings s = ZelSettings::read();
    EXPECT_EQ(s.filePath, c.path) << c.what;
    EXPECT_EQ(s.fileProblem, c.problem) << c.what;
    if (c.problem.isEmpty()) {
      EXPECT_TRUE(s.fileDiagnosis().isEmpty()) << c.what;
    } else {
      EXPECT_EQ(s.fileDiagnosis(), "Arquivo de configuração " + c.path + ": " + c.problem + ".") << c.what;
      EXPECT_FALSE(s.webServerActive || !s.databaseRoot.isEmpty() || !s.databaseServer.isEmpty())
          << c.what << ": an unusable file gives the defaults";
    }
  }
}

}  // namespace
}  // namespace mercalis::test
