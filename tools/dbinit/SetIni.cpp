/*
 * Renders the settings of a database set as INI text and puts them on disk in one step. The text
 * goes to a temporary file beside the target, is flushed, and only then gets the final name, so a
 * half-written file never appears under it. Any failure raises an Error.
 */
#include "dbinit/SetIni.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Error.h"
#include "plugin/Branch.h"

namespace mercalis::dbinit {
namespace {

// The single arg() call fills all markers at once, so a '%1' inside a password or path is not
// substituted again. One password serves all three logins.
QString settingsText(const SetIniValues& v) {
  return QStringLiteral(
             "; Written by zel-dbinit for the database set in this folder.\n"
             "[General]\n"
             "WebServerActive=0\n"
             "DBSuporte=%1\n"
             "\n"
             "[Mercalis]\n"
             "DatabaseServer=%2\n"
             "DatabaseRoot=%3\n"
             "SupportUser=%4\n"
             "SupportPassword=%5\n"
             "AdminUser=%4\n"
             "AdminPassword=%5\n"
             "\n"
             "[Host]\n"
             "Database=%6\n"
             "User=%7\n"
             "Password=%5\n")
      .arg(v.supportDatabase, v.databaseServer, v.databaseRoot, v.user, v.password, branchOf(BranchId::Dorval).Path,
           v.hostUser);
}

bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    // A signal may interrupt the write before any byte is taken; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

void writeSetIni(const QString& path, const SetIniValues& v) {
  const QByteArray text = settingsText(v).toUtf8();
  // A new file that is the owner's alone from its first moment (mkstemp creates it 0600), given
  // its name only when complete; a link, unlike a rename, never replaces an existing file.
  QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
  const QByteArray target = QFile::encodeName(path);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw Error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // The cause is saved here because close and unlink may overwrite errno; EIO stands in when errno
  // is zero.
  int failure = written ? 0 : (errno ? errno : EIO);
  if (::close(fd) != 0 && !failure) failure = errno;
  // An existing target makes link fail with EEXIST. After a success the unlink below removes only
  // the temporary name, not the file.
  if (!failure && ::link(temporary.constData(), target.constData()) != 0) failure = errno;
  ::unlink(temporary.constData());
  if (failure)
    throw Error(QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(failure))));
}

}  // namespace mercalis::dbinit
