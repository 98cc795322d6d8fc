/*
 * Fetches a product's picture over HTTP, keeps a copy in a local folder and shows it in a label.
 * The short overload works out the folder and limits and passes them to the full one, which reads
 * the base address from the database, asks the server which extension to use, downloads, decodes,
 * saves and then displays. An exception on that path ends in a cleared label.
 */
#include "util/ProductImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>

#include "data/TKestIBDatabase.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/ZelSettings.h"
#include "util/SupportFiles.h"

namespace mercalis {
namespace {

bool usableFolder(const QString& folder) {
  // Creation comes before the checks, because isDir and isWritable can hold only once the folder
  // exists.
  return !folder.isEmpty() && QDir().mkpath(folder) && QFileInfo(folder).isDir() && QFileInfo(folder).isWritable();
}

// The picture server answers the HEAD of the .png when it has one; anything else means the .jpg.
QString extensionOnServer(const HttpClient& client, const QString& address) {
  // The exception is swallowed here so that a failed HEAD request still leads to a GET of the
  // .jpg; only the failure of that GET reaches the caller.
  try {
    const HttpResponse head = client.head(address + QStringLiteral(".png"));
    if (head.status >= 200 && head.status <= 299) return QStringLiteral(".png");
  } catch (const std::exception&) {
    // Unreachable or refused: the .jpg is tried.
  }
  return QStringLiteral(".jpg");
}

}  // namespace

QString productImageFolder(const QString& programFolder) {
  const QString beside = QDir::cleanPath(programFolder + QStringLiteral("/../Imagens"));
  if (usableFolder(beside)) return beside;
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  const QString own = cache.isEmpty() ? QString() : cache + QStringLiteral("/Imagens");
  return usableFolder(own) ? own : QString();
}

HttpLimits productImageLimits(const ZelSettings& settings) {
  // The settings hold seconds and the limits take milliseconds, so 5 becomes 5000.
  return {.connectTimeoutMs = settings.imageConnectTimeout * 1000L,
          .totalTimeoutMs = settings.imageTimeout * 1000L,
          .maxBytes = settings.imageMaxBytes};
}

void LoadProductImage(const TKestIBDatabase& connection, int reference, QLabel& picture, const QString& folder,
                      const HttpLimits& limits) {
  if (!usableFolder(folder)) return;
  try {
    const QString address =
        QueryScalar(connection, QStringLiteral("select urlimagens from config_path")) + QLatin1Char('/') +
        QString::number(reference);
    const HttpClient client(limits);  // no proxy: the picture server is the chain's own
    const QString extension = extensionOnServer(client, address);
    const QByteArray body = client.getOk(address + extension).body;
    QImage image;
    // Decoding comes before saving, so a body that is no picture leaves the earlier Temp file in
    // place.
    if (!image.loadFromData(body)) {
      picture.clear();
      Dialogs::information(QStringLiteral("O arquivo recebido de %1 não é uma imagem.").arg(address + extension));
      return;
    }
    QSaveFile file(QDir(folder).filePath(QStringLiteral("Temp") + extension));
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit keeps the previous file. The picture shown comes from memory, not from this file.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
      picture.clear();
      return;
    }
    picture.setPixmap(QPixmap::fromImage(image));
  } catch (const std::exception&) {
    picture.clear();
  }
}

void LoadProductImage(const TKestIBDatabase& connection, int reference, QLabel& picture) {
  LoadProductImage(connection, reference, picture, productImageFolder(QCoreApplication::applicationDirPath()),
                   productImageLimits(ZelSettings::read()));
}

}  // namespace mercalis
