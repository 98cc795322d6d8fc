/*
 * Reads the login from an INI-style text in one pass, with a flag that tells whether the current
 * line lies under [Host]. A file that cannot be opened gives an empty Login, whose complete() is
 * false, so main goes on to the login dialog.
 */
#include "HostSettings.h"

#include <QFile>

Login readHostLogin() {
  QString path = qEnvironmentVariable("ZEL_INI", "/etc/zel/ZEL.ini");
  QFile file(path);
  Login login;
  if (!file.open(QIODevice::ReadOnly)) return login;
  bool inHost = false;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith('[')) {
      inHost = line.compare("[Host]", Qt::CaseInsensitive) == 0;
      continue;
    }
    // Only the first = splits the line, so "Password=a=b" gives the value "a=b". A line without
    // one, or with nothing before it, is skipped.
    const qsizetype eq = line.indexOf('=');
    if (!inHost || eq <= 0) continue;
    const QString key = line.left(eq).trimmed().toLower();
    const QString value = line.mid(eq + 1).trimmed();
    if (key == "database") login.database = value;
    else if (key == "user") login.user = value;
    else if (key == "password") {
      login.password = value;
      // Set even for an empty value: "Password=" counts as a given password.
      login.passwordGiven = true;
    }
  }
  return login;
}
