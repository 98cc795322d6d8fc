#include "util/ProductImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>

#include "data/EngineReasons.h"
#include "data/TKestIBDatabase.h"
#include "platform/Error.h"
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
// answered: whether the server answered at all.
QString extensionOnServer(const HttpClient& client, const QString& address, bool& answered) {
  try {
    const HttpResponse head = client.head(address + QStringLiteral(".png"));
    answered = true;
    if (head.status >= 200 && head.status <= 299) return QStringLiteral(".png");
  } catch (const std::exception&) {
    answered = false;  // unreachable or refused: the .jpg is tried
  }
  return QStringLiteral(".jpg");
}

QString pictureServerText(const QString& base) {
  return QStringLiteral("O servidor de imagens (%1) não pôde ser alcançado. Verifique a rede e tente de novo; se "
                        "continuar, avise o suporte.").arg(base);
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

QString LoadProductImage(const TKestIBDatabase& connection, int reference, QLabel& picture, const QString& folder,
                         const HttpLimits& limits) {
  if (!usableFolder(folder))
    return QStringLiteral("A imagem não pode ser mostrada: não há uma pasta de imagens que possa ser gravada.");
  picture.clear();
  QString base;
  try {
    base = QueryScalar(connection, QStringLiteral("select urlimagens from config_path")).trimmed();
  } catch (const std::exception& e) {
    return QStringLiteral("O endereço do servidor de imagens não pôde ser lido do banco de suporte: %1.")
        .arg(engineReason(messageOf(e)).reason);
  }
  if (base.isEmpty()) return QStringLiteral("O endereço do servidor de imagens não está configurado.");
  if (!base.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
      !base.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return QStringLiteral("O endereço do servidor de imagens (%1) não é um endereço http.").arg(base);
  const QString address = base + QLatin1Char('/') + QString::number(reference);
  const HttpClient client(limits);  // no proxy: the picture server is the chain's own
  bool answered = false;
  const QString extension = extensionOnServer(client, address, answered);
  HttpResponse reply;
  try {
    reply = client.get(address + extension);
  } catch (const std::exception&) {
    if (!answered) return pictureServerText(base);
    return QStringLiteral("A imagem do produto %1 não pôde ser baixada de %2 (grande demais, ou a transferência "
                          "foi interrompida).").arg(reference).arg(address + extension);
  }
  if (reply.status == 404) return QStringLiteral("Não há imagem do produto %1.").arg(reference);
  if (reply.status < 200 || reply.status > 299)
    return QStringLiteral("O servidor de imagens respondeu HTTP %1 para %2.").arg(reply.status).arg(address + extension);
  QImage image;
  if (!image.loadFromData(reply.body))
    return QStringLiteral("O arquivo recebido de %1 não é uma imagem.").arg(address + extension);
  QSaveFile file(QDir(folder).filePath(QStringLiteral("Temp") + extension));
  if (!file.open(QIODevice::WriteOnly) || file.write(reply.body) != reply.body.size() || !file.commit())
    return QStringLiteral("A imagem não pôde ser gravada em %1.").arg(folder);
  picture.setPixmap(QPixmap::fromImage(image));
  return {};
}

QString LoadProductImage(const TKestIBDatabase& connection, int reference, QLabel& picture) {
  return LoadProductImage(connection, reference, picture, productImageFolder(QCoreApplication::applicationDirPath()),
                   productImageLimits(ZelSettings::read()));
}

}  // namespace mercalis
