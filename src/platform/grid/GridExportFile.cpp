/*
 * Wraps a POSIX file descriptor for exports and turns the system's error numbers into Portuguese
 * sentences. The constructor opens and empties the file, write() may follow any number of times,
 * and close() or remove() ends the work and gives up the descriptor. A negative fd_ means that
 * nothing is open, which is how the destructor knows whether a descriptor is left to release.
 */
#include "platform/grid/GridExportFile.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Error.h"

namespace mercalis {

namespace {

QString folderOf(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absolutePath()); }

QString reasonFor(const QString& path, int error) {
  switch (error) {
    case ENOENT:
      return QStringLiteral("a pasta %1 não existe").arg(folderOf(path));
    case ENOTDIR:
      return QStringLiteral("uma parte do caminho não é uma pasta");
    case EISDIR:
      return QStringLiteral("já existe uma pasta com esse nome");
    case EACCES:
    case EPERM:
      // The same refusal has two causes: if the path exists the file itself refuses, otherwise the
      // folder does.
      return QFileInfo::exists(path) ? QStringLiteral("o arquivo está protegido contra gravação ou em uso")
                                     : QStringLiteral("sem permissão para gravar na pasta %1").arg(folderOf(path));
    case EROFS:
      return QStringLiteral("o disco só permite leitura");
    case ENOSPC:
      return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
      return QStringLiteral("a cota de disco do usuário acabou");
    case ENAMETOOLONG:
      return QStringLiteral("o nome do arquivo é longo demais");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("há arquivos abertos demais");
    case EIO:
      return QStringLiteral("erro de gravação no disco");
    default:
      return QStringLiteral("erro do sistema número %1").arg(error);
  }
}

int openForWriting(const QString& path, int flags) {
  return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
}

}  // namespace

QString writeFailureText(const QString& path, int error) {
  return QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(QDir::toNativeSeparators(path), reasonFor(path, error));
}

ExportFile::ExportFile(const QString& path) : path_(path), fd_(openForWriting(path, O_TRUNC)) {
  if (fd_ < 0) throw Error(writeFailureText(path_, errno));
}

ExportFile::~ExportFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ExportFile::write(const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd_, data, size_t(left));
    if (written < 0 && errno == EINTR) continue;
    // A write may take only part of the bytes, so the loop goes on from where it stopped. Zero
    // bytes taken sets no errno and would repeat forever, so it is reported as a full disk.
    if (written <= 0) throw Error(writeFailureText(path_, written < 0 ? errno : ENOSPC));
    data += written;
    left -= written;
  }
}

void ExportFile::close() {
  const int fd = fd_;
  // Cleared before the close, so that the destructor does not close the same number again when the
  // next line throws.
  fd_ = -1;
  if (::close(fd) != 0) throw Error(writeFailureText(path_, errno));
}

void ExportFile::remove() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  QFile::remove(path_);
}

void ExportFile::checkWritable(const QString& path) {
  // Without O_TRUNC the contents of an existing file survive the test.
  const int fd = openForWriting(path, 0);
  if (fd < 0) throw Error(writeFailureText(path, errno));
  ::close(fd);
}

}  // namespace mercalis
