// The product picture: the address from the support database, HEAD for the .png, the download
// with its limits into the local folder, and what a dead, slow or hostile server leaves.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "data/TKestIBDatabase.h"
#include "fixtures/LocalHttpServer.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/ZelSettings.h"
#include "util/ProductImage.h"

namespace mercalis::test {
namespace {

// Encodes a one-colour picture in memory in the given format. Flat colour compresses well, which
// keeps the small pictures under the fixture's limit of 10000 bytes.
std::string pictureBytes(const char* format, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// A port that takes connections into its backlog and never answers them.
class SilentPort {
 public:
  // The port is left at zero, so the system picks a free one, and getsockname reads back which.
  // Since the socket listens, the system completes a connection without accept being called; a
  // client connects and then waits for an answer that does not come.
  SilentPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 8);
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Frees the port, after which connections to it are refused.
  ~SilentPort() { ::close(socket_); }
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

class ProductImage : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = web_.server();
    // 1234567 has a .png, 7654321 only a .jpg, 1111111 answers its .png HEAD with a redirect,
    // 2222222 is too big, 3333333 is no picture; everything else is missing.
    s.Get(R"(/imagens/(\d+)\.(png|jpg))", [this](const httplib::Request& q, httplib::Response& r) {
      // Runs on a server thread while the test runs on its own, hence the mutex around the list.
      // HEAD requests arrive here too, since httplib serves them through the GET handlers.
      log(q);
      const std::string name = q.matches[1].str() + "." + q.matches[2].str();
      if (name == "1234567.png") return r.set_content(pictureBytes("PNG", {40, 30}), "image/png");
      if (name == "7654321.jpg") return r.set_content(pictureBytes("JPG", {64, 48}), "image/jpeg");
      // A valid picture followed by padding that takes it past 10000 bytes, so it fails by its
      // size and not by its content.
      if (name == "2222222.png") return r.set_content(pictureBytes("PNG", {400, 400}) + std::string(20000, 'x'), "image/png");
      // Labelled as a PNG although the body is HTML, so only decoding it can show that it is no
      // picture.
      if (name == "3333333.png") return r.set_content("<html><body>sem imagem</body></html>", "image/png");
      // Covers the .jpg as well, so falling back from the .png does not get round the redirect.
      if (name.rfind("1111111.", 0) == 0) return r.set_redirect("/imagens/1234567.png");
      r.status = 404;
    });
    web_.start();
    // After start(), because the address must contain the port the server listens on.
    setAddress(web_.url("/imagens"));
    connection_.setDatabaseName(set_.support());
    connection_.Params() << "user_name=" + set_.user() << "password=" + set_.password();
    picture_.setPixmap(QPixmap(5, 5));
  }

  void setAddress(const QString& url) {
    auto attachment = set_.attach(set_.support());
    fb::TransactionHandle transaction(*attachment);
    fb::StatementHandle(*attachment, transaction, "delete from config_path").execute();
    if (!url.isNull())
      fb::StatementHandle(*attachment, transaction, "insert into config_path (urlimagens) values ('" + url + "')").execute();
    transaction.commit();
  }
  void log(const httplib::Request& q) {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_ << QString::fromStdString(q.method + " " + q.path);
  }
  QStringList requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  QString load(int reference, HttpLimits limits = {.connectTimeoutMs = 2000, .totalTimeoutMs = 2000, .maxBytes = 10000}) {
    return LoadProductImage(connection_, reference, picture_, folder_.path(), limits);
  }
  bool shown() const { return !picture_.pixmap().isNull(); }
  QString stored(const char* name) const { return QDir(folder_.path()).filePath(QLatin1String(name)); }

  TestDatabaseSet set_;
  LocalHttpServer web_;
  TKestIBDatabase connection_{QStringLiteral("IBSuporte")};
  QTemporaryDir folder_;
  QLabel picture_;
  std::mutex mutex_;
  QStringList requests_;
  std::vector<Dialogs::Request> boxes_;
  // Records each message box and answers it at once, so no test waits for a user. Declared after
  // boxes_, it is destroyed first and cannot write to a list that is gone.
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{};
  }};
};

TEST_F(ProductImage, APngFoundByItsHeadIsDownloadedKeptAndShown) {
  EXPECT_EQ(load(1234567), QString());
  EXPECT_EQ(requests(), (QStringList{"HEAD /imagens/1234567.png", "GET /imagens/1234567.png"}));
  ASSERT_TRUE(shown());
  EXPECT_EQ(picture_.pixmap().size(), QSize(40, 30));
  EXPECT_TRUE(QImage(stored("Temp.png")).size() == QSize(40, 30));
  EXPECT_FALSE(QFile::exists(stored("Temp.jpg")));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ProductImage, WithoutAPngTheJpgIsTaken) {
  EXPECT_EQ(load(7654321), QString());
  EXPECT_EQ(requests(), (QStringList{"HEAD /imagens/7654321.png", "GET /imagens/7654321.jpg"}));
  ASSERT_TRUE(shown());
  EXPECT_EQ(picture_.pixmap().size(), QSize(64, 48));
  EXPECT_TRUE(QFile::exists(stored("Temp.jpg")));
}

// Whatever fails clears the picture, keeps nothing, shows no box and says why, for the window.
TEST_F(ProductImage, WhatFailsClearsThePictureAndSaysWhy) {
  struct Case {
    const char* what;
    int reference;
    QString address;  // null: no config_path row
    HttpLimits limits;
    QString why;
  };
  const HttpLimits usual{.connectTimeoutMs = 2000, .totalTimeoutMs = 2000, .maxBytes = 10000};
  SilentPort silent;
  const int closedPort = [] {
    SilentPort probe;
    return probe.port();
  }();  // closed again once probed
  const QString images = web_.url("/imagens");
  const QString closed = QStringLiteral("http://127.0.0.1:%1/imagens").arg(closedPort);
  const QString mute = QStringLiteral("http://127.0.0.1:%1/imagens").arg(silent.port());
  const QString unreachable = QString::fromUtf8(
      "O servidor de imagens (%1) não pôde ser alcançado. Verifique a rede e tente de novo; se continuar, avise o suporte.");
  const Case cases[] = {
      {"missing", 9999999, images, usual, QString::fromUtf8("Não há imagem do produto 9999999.")},
      {"a redirect, not followed", 1111111, images, usual,
       QString::fromUtf8("O servidor de imagens respondeu HTTP 302 para %1/1111111.jpg.").arg(images)},
      {"too big", 2222222, images, usual,
       QString::fromUtf8("A imagem do produto 2222222 não pôde ser baixada de %1/2222222.png (grande demais, ou a "
                         "transferência foi interrompida).").arg(images)},
      {"no picture but a page", 3333333, images, usual,
       QString::fromUtf8("O arquivo recebido de %1/3333333.png não é uma imagem.").arg(images)},
      {"a port nobody listens on", 1234567, closed, usual, unreachable.arg(closed)},
      {"a server that never answers", 1234567, mute, {.connectTimeoutMs = 300, .totalTimeoutMs = 300, .maxBytes = 10000},
       unreachable.arg(mute)},
      {"no address row", 1234567, QString(), usual, QString::fromUtf8("O endereço do servidor de imagens não está configurado.")},
      {"not http", 1234567, QStringLiteral("file:///etc"), usual,
       QString::fromUtf8("O endereço do servidor de imagens (file:///etc) não é um endereço http.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setAddress(c.address);
    picture_.setPixmap(QPixmap(5, 5));
    EXPECT_EQ(load(c.reference, c.limits).toStdString(), c.why.toStdString());
    EXPECT_FALSE(shown());
    EXPECT_TRUE(boxes_.empty());
  }
  EXPECT_FALSE(requests().contains("GET /imagens/1234567.png")) << "the redirect's target is never fetched";
  EXPECT_TRUE(QDir(folder_.path()).isEmpty()) << "nothing failed was kept";
}

TEST_F(ProductImage, AFolderThatCannotBeMadeLeavesThePictureAndRequestsNothing) {
  QFile blocker(stored("bloqueio"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString why = LoadProductImage(connection_, 1234567, picture_, stored("bloqueio") + "/Imagens",
                                       {.connectTimeoutMs = 2000, .totalTimeoutMs = 2000, .maxBytes = 10000});
  EXPECT_EQ(why.toStdString(), "A imagem não pode ser mostrada: não há uma pasta de imagens que possa ser gravada.");
  EXPECT_TRUE(shown());
  EXPECT_EQ(picture_.pixmap().size(), QSize(5, 5));
  EXPECT_TRUE(requests().isEmpty());
}

TEST(ProductImageFolder, BesideTheProgramElseTheUsersCache) {
  QTemporaryDir root;
  const QString program = root.filePath("bin");
  ASSERT_TRUE(QDir().mkpath(program));
  // Imagens is created next to the program's folder, not inside it: for root/bin it is
  // root/Imagens.
  EXPECT_EQ(productImageFolder(program), root.filePath("Imagens"));
  EXPECT_TRUE(QFileInfo(root.filePath("Imagens")).isDir());

  QTemporaryDir blocked, cache;
  QFile file(blocked.filePath("Imagens"));  // a file where the folder should be
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // Both the variable and the test mode belong to the whole process, so they are saved here and
  // put back at the end for the tests that follow.
  const QByteArray previousCache = qgetenv("XDG_CACHE_HOME");
  const bool testMode = QStandardPaths::isTestModeEnabled();  // which ignores XDG_CACHE_HOME
  QStandardPaths::setTestModeEnabled(false);
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
  const QString fallback = productImageFolder(blocked.filePath("bin"));
  EXPECT_TRUE(fallback.startsWith(cache.path())) << fallback.toStdString();
  EXPECT_TRUE(fallback.endsWith("/Imagens"));
  EXPECT_TRUE(QFileInfo(fallback).isDir());

  // Neither place: no folder.
  QFile cacheBlocker(cache.filePath("blocked"));
  ASSERT_TRUE(cacheBlocker.open(QIODevice::WriteOnly));
  cacheBlocker.close();
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.filePath("blocked")));
  EXPECT_EQ(productImageFolder(blocked.filePath("bin")), QString());
  // A null value means the variable was not set; it is then removed, since setting it to an empty
  // text would be a different state.
  if (previousCache.isNull())
    qunsetenv("XDG_CACHE_HOME");
  else
    qputenv("XDG_CACHE_HOME", previousCache);
  QStandardPaths::setTestModeEnabled(testMode);
}

TEST(ProductImageLimits, ComeFromTheSettingsWithTheirDefaults) {
  const HttpLimits defaults = productImageLimits(ZelSettings::fromIni(IniFile::parse("")));
  EXPECT_EQ(defaults.connectTimeoutMs, 10'000);
  EXPECT_EQ(defaults.totalTimeoutMs, 60'000);
  EXPECT_EQ(defaults.maxBytes, 20 * 1024 * 1024);
  // The timeouts are given in seconds and kept in milliseconds: 3 becomes 3000. The byte limit is
  // taken as it stands. Section and key names match in any case, as the lower-case spellings here
  // show.
  const HttpLimits set = productImageLimits(ZelSettings::fromIni(
      IniFile::parse("[mercalis]\nimageconnecttimeout=3\nImageTimeout=7\nImageMaxBytes=5000\n")));
  EXPECT_EQ(set.connectTimeoutMs, 3000);
  EXPECT_EQ(set.totalTimeoutMs, 7000);
  EXPECT_EQ(set.maxBytes, 5000);
  // Zero, a negative number and a word are each replaced by the default instead of being used as a
  // limit.
  const HttpLimits bad = productImageLimits(
      ZelSettings::fromIni(IniFile::parse("[Mercalis]\nImageConnectTimeout=0\nImageTimeout=-4\nImageMaxBytes=lots\n")));
  EXPECT_EQ(bad.connectTimeoutMs, 10'000);
  EXPECT_EQ(bad.totalTimeoutMs, 60'000);
  EXPECT_EQ(bad.maxBytes, 20 * 1024 * 1024);
}

}  // namespace
}  // namespace mercalis::test
