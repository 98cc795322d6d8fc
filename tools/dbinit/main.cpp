// zel-dbinit DIR [--demo] [--products N] [--server HOST --user U --password P]
// zel-dbinit DIR --upgrade [--server HOST --user U --password P]
// Creates the chain's databases under DIR (standing for d:\zel) and DIR/ZEL.ini, or brings an
// existing set up to date.
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <limits>

#include "dbinit/DbInit.h"
#include "dbinit/DemoUsers.h"
#include "dbinit/SetUpgrade.h"
#include "platform/Error.h"

namespace {

const char* const kUsage =
    "usage: zel-dbinit DIR [--demo] [--products N] [--server HOST --user U --password P]\n"
    "       zel-dbinit DIR --upgrade [--server HOST --user U --password P]\n"
    "  Creates the head office, six branch, support and distribution-centre databases under DIR\n"
    "  (which stands for d:\\zel) and writes DIR/ZEL.ini.\n"
    "  --upgrade       bring the existing set in DIR up to date instead, step by step (each step\n"
    "                  changes only what is not yet so, so it may be run again): the rights of\n"
    "                  AUTORIZA_PRODUTOS written only through ZEL_GRAVA_PRIVILEGIOS, which checks\n"
    "                  Tela_Privilegios itself (the old role ZEL_PRIVILEGIOS and every other grant to\n"
    "                  write the table are taken away); the set's folder writable by its owner only;\n"
    "                  the record of the changes to several databases (PENDENCIAS_FILIAIS,\n"
    "                  written through its procedures) and OPERACOES_APLICADAS in every branch.\n"
    "                  The server defaults to DatabaseServer of DIR/ZEL.ini; log in as SYSDBA or\n"
    "                  the databases' owner\n"
    "  --demo          fill a demo catalogue, stock, orders and users\n"
    "  --products N    demo catalogue size (default 5000 rows per database)\n"
    "  --server HOST   create the databases through the Firebird server HOST (DIR must be a folder\n"
    "                  of that machine; the folders made for it belong to the group firebird, 0770);\n"
    "                  without it the embedded engine writes the files\n"
    "  --user U        login for the server (default SYSDBA)\n"
    "  --password P    its password; when omitted, ISC_PASSWORD of the environment (with --server\n"
    "                  only: an embedded set needs no password)\n";

// Returns the exit code 2 so that callers can write "return usage(...)"; failures while creating
// or upgrading a set exit with 1 instead.
int usage(const QString& problem) {
  std::fprintf(stderr, "zel-dbinit: %s\n%s", problem.toLocal8Bit().constData(), kUsage);
  return 2;
}

}  // namespace

// Reads all arguments first, then either upgrades the set and returns or falls through to creating
// one. Nothing is touched on disk until the arguments have been accepted.
int main(int argc, char** argv) {
  // The Firebird client converts file names by the locale's character set; without this it
  // takes plain ASCII and refuses a folder such as "lojas/açaí".
  std::setlocale(LC_ALL, "");
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  mercalis::dbinit::Options options;
  // passwordGiven tells an empty password that was typed from one that was left out; only the
  // latter falls back to ISC_PASSWORD.
  bool passwordGiven = false, upgrade = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // Takes the argument after the option and moves i onto it, so the loop does not read it again
    // as a folder or option. The next argument is taken whatever it looks like, even when it
    // starts with "--".
    auto value = [&]() -> QString {
      if (i + 1 >= args.size()) throw mercalis::Error(QStringLiteral("%1 needs a value").arg(a));
      return args[++i];
    };
    // Catches the missing value reported by value() and turns it into a usage message with exit
    // code 2.
    try {
      // Ends the run at once, so arguments after it are not examined, while a mistake before it
      // has already been reported.
      if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
        std::fputs(kUsage, stdout);
        return 0;
      } else if (a == QLatin1String("--upgrade")) {
        upgrade = true;
      } else if (a == QLatin1String("--demo")) {
        options.demo = true;
      } else if (a == QLatin1String("--products")) {
        bool ok = false;
        const QString text = value();
        // Parsed as 64 bits so that a number beyond int is still recognised as a number:
        // 9999999999 is capped to 2147483647 below, while "12x", "0" and "-5" are refused here.
        const qlonglong products = text.toLongLong(&ok);
        if (!ok || products <= 0) return usage(QStringLiteral("--products needs a positive whole number, not '%1'").arg(text));
        // Beyond the int range the range check still names the limits.
        options.products = int(std::min<qlonglong>(products, std::numeric_limits<int>::max()));
      } else if (a == QLatin1String("--server")) {
        options.server = value();
      } else if (a == QLatin1String("--user")) {
        options.user = value();
      } else if (a == QLatin1String("--password")) {
        options.password = value();
        passwordGiven = true;
      } else if (a.startsWith(QLatin1String("--")) || !options.folder.isEmpty()) {
        // Reached by an unknown "--" option and also by a second folder, since just one is
        // accepted.
        return usage(QStringLiteral("unknown argument '%1'").arg(a));
      } else {
        options.folder = a;
      }
    } catch (const mercalis::Error& e) {
      return usage(e.message());
    }
  }
  // Checked after the loop because the folder may stand anywhere among the options.
  if (options.folder.isEmpty()) return usage(QStringLiteral("no folder given"));
  // Only a server checks passwords; an embedded set keeps the environment's out of its ZEL.ini.
  if (!options.server.isEmpty() && !passwordGiven) options.password = qEnvironmentVariable("ISC_PASSWORD");

  if (upgrade) {
    // The parser accepts only positive values, so a nonzero products count means the option was
    // given.
    if (options.demo || options.products) return usage(QStringLiteral("--upgrade takes no --demo nor --products"));
    try {
      // The environment's password is used here even without --server, because the server may
      // still come from ZEL.ini, which is read only inside upgradeDatabaseSet. A password typed as
      // empty stays empty.
      const mercalis::dbinit::UpgradeOptions how{options.folder, options.server, options.user,
                                                 passwordGiven ? options.password : qEnvironmentVariable("ISC_PASSWORD")};
      // The report arrives only when every step has succeeded. If one fails, just the error is
      // printed, though the earlier steps remain done.
      for (const QString& line : mercalis::dbinit::upgradeDatabaseSet(how)) std::printf("%s\n", line.toLocal8Bit().constData());
      return 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zel-dbinit: %s\n", mercalis::messageOf(e).toLocal8Bit().constData());
      return 1;
    }
  }

  try {
    const auto result = mercalis::dbinit::createDatabaseSet(options);
    // The cast makes the count match %lld whatever integer type size() has.
    std::printf("Created %lld databases under %s\nSettings: %s\n", static_cast<long long>(result.databases.size()),
                result.root.toLocal8Bit().constData(), result.iniPath.toLocal8Bit().constData());
    // Written with fputs rather than as a printf format, so a '%' in the report is printed as it
    // is.
    std::fputs(mercalis::dbinit::demoUsersReport(options, result).toLocal8Bit().constData(), stdout);
    return 0;
  } catch (const std::exception& e) {
    // Catches every standard exception, not just mercalis::Error, so that each ends as one message
    // and exit code 1.
    std::fprintf(stderr, "zel-dbinit: %s\n", mercalis::messageOf(e).toLocal8Bit().constData());
    return 1;
  }
}
