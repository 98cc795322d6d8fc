#include "dbinit/DbInit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dbinit/BranchRows.h"
#include "dbinit/CentreRows.h"
#include "dbinit/DemoBranchList.h"
#include "dbinit/DemoCatalogue.h"
#include "dbinit/DemoPromotions.h"
#include "dbinit/DemoUsers.h"
#include "dbinit/ProductRows.h"
#include "dbinit/SchemaScript.h"
#include "dbinit/SetIni.h"
#include "dbinit/SetLayout.h"
#include "dbinit/SupportRows.h"
#include "data/firebird/FbApi.h"
#include "platform/Error.h"

namespace mercalis::dbinit {
namespace {

const QString kImageAddress = QStringLiteral("http://127.0.0.1:8089/imagens");
const QString kDemoHostUser = QStringLiteral("GERENTE");
// The account group under which the Debian package runs the Firebird server.
const char* const kServerGroup = "firebird";

void validate(const Options& o) {
  if (o.folder.trimmed().isEmpty()) throw Error(QStringLiteral("No folder given for the database set."));
  if (o.products != 0 && !o.demo) throw Error(QStringLiteral("A product count needs the demo catalogue (--demo)."));
  if (o.products != 0 && (o.products < kMinDemoProducts || o.products > kMaxDemoProducts))
    throw Error(QStringLiteral("The product count must lie between %1 and %2.").arg(kMinDemoProducts).arg(kMaxDemoProducts));
}

// Nothing may be overwritten: a folder that holds any file of a set is refused as a whole.
void refuseExistingSet(const QString& root, const std::vector<DatabaseFile>& layout, const QString& iniPath) {
  const QFileInfo folder(root);
  if (folder.exists() && !folder.isDir()) throw Error(QStringLiteral("%1 is not a folder.").arg(root));
  QStringList paths{iniPath};
  for (const DatabaseFile& f : layout) paths << f.localPath;
  for (const QString& path : paths)
    if (QFileInfo::exists(path))
      throw Error(QStringLiteral("%1 already holds a database set (%2 exists); nothing was changed.").arg(root, path));
}

// Lets other accounts pass through the folder; its other rights stay as they are.
bool openPassage(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info;
  if (::stat(name.constData(), &info) != 0) return false;
  const mode_t passage = S_IXGRP | S_IXOTH;
  return (info.st_mode & passage) == passage || ::chmod(name.constData(), (info.st_mode & 07777) | passage) == 0;
}

// The group of the database server's account, which must write the server's folders.
gid_t serverGroup() {
  const struct group* found = ::getgrnam(kServerGroup);
  if (!found)
    throw Error(QStringLiteral("The database server's group %1 does not exist on this machine.").arg(kServerGroup));
  return found->gr_gid;
}

// A folder for the server's files: its owner and the server's group may read and write it,
// nobody else may enter it (no one else can move a database away or put another in its place).
void handToServer(const QString& path, gid_t group) {
  const QByteArray name = QFile::encodeName(path);
  if (::chown(name.constData(), uid_t(-1), group) != 0 || ::chmod(name.constData(), 0770) != 0)
    throw Error(QStringLiteral("Cannot give the folder %1 to the database server's group %2: %3 (run as root or as "
                               "a member of that group).")
                    .arg(path, kServerGroup, QString::fromLocal8Bit(std::strerror(errno))));
}

// A folder this run made, with its modes set whatever the umask: only its owner writes it, so
// nobody else can put a ZEL.ini or a database of their own in the set.
void makeOwnFolder(const QString& path, mode_t mode) {
  if (!QDir().mkdir(path)) throw Error(QStringLiteral("Cannot create the folder %1.").arg(path));
  if (::chmod(QFile::encodeName(path).constData(), mode) != 0)
    throw Error(QStringLiteral("Cannot set the modes of the folder %1.").arg(path));
}

// Creates the folder and its missing parents below the root. For a server (its group given)
// the folders made here belong to the server's group; the root, which may be a folder of the
// user's own, only lets the server pass. The folders of an embedded set are 0755.
void makeFolder(const QString& root, const QString& folder, const gid_t* serverGroup) {
  if (!QFileInfo(root).isDir()) {
    const QString parent = QFileInfo(root).absolutePath();
    if (!QDir().mkpath(parent)) throw Error(QStringLiteral("Cannot create the folder %1.").arg(parent));
    makeOwnFolder(root, serverGroup ? 0711 : 0755);
  }
  if (serverGroup && !openPassage(root))
    throw Error(QStringLiteral("Cannot open the folder %1 to the database server.").arg(root));
  QString path = root;
  const QString rest = QDir(root).relativeFilePath(folder);
  const QStringList parts = rest == QLatin1String(".") ? QStringList() : rest.split(QLatin1Char('/'));
  for (const QString& part : parts) {
    path += QLatin1Char('/') + part;
    if (QFileInfo(path).isDir()) continue;
    makeOwnFolder(path, 0755);
    if (serverGroup) handToServer(path, *serverGroup);
  }
}

// The files this run created, removed again when the run fails.
class CreatedFiles {
 public:
  void add(const QString& path) { paths_ << path; }
  void removeAll() {
    for (const QString& path : paths_) QFile::remove(path);
  }

 private:
  QStringList paths_;
};

struct Catalogue {
  std::vector<DemoProduct> rows;
  std::vector<const DemoProduct*> headOffice, branches, ordinary;
};

Catalogue buildCatalogue(const Options& o) {
  Catalogue c;
  if (!o.demo) return c;
  c.rows = demoCatalogue(o.products ? o.products : kDefaultDemoProducts);
  for (const DemoProduct& p : c.rows) {
    c.headOffice.push_back(&p);
    if (p.headOfficeOnly) continue;
    c.branches.push_back(&p);
    if (p.codigo == p.referencia) c.ordinary.push_back(&p);
  }
  return c;
}

class SetWriter {
 public:
  SetWriter(const Options& o, std::vector<DatabaseFile> layout)
      : options_(o), layout_(std::move(layout)), catalogue_(buildCatalogue(o)), today_(QDate::currentDate()) {
    for (const DatabaseFile& f : layout_) {
      if (f.kind == DatabaseKind::Branch) branches_.push_back(f);
      if (f.kind == DatabaseKind::DistributionCentre) centres_.push_back(f);
    }
  }

  void write(CreatedFiles& created) {
    for (const DatabaseFile& file : layout_) {
      try {
        auto attachment = fb::AttachmentHandle::create(file.connection, options_.user, options_.password);
        created.add(file.localPath);
        for (const QString& statement : schemaStatements(file.kind)) attachment->executeImmediate(statement);
        fb::TransactionHandle transaction(*attachment);
        fill(file, *attachment, transaction);
        transaction.commit();
      } catch (const Error& e) {
        throw Error(QStringLiteral("%1: %2").arg(file.connection, e.message()));
      }
    }
  }

 private:
  bool fullDemo() const { return options_.demo && !options_.branchesOnly; }

  void fill(const DatabaseFile& file, fb::AttachmentHandle& a, fb::TransactionHandle& t) {
    switch (file.kind) {
      case DatabaseKind::Branch: {
        writeCentreList(a, t, centres_);
        const bool headOffice = *file.branch == BranchId::Dorval;
        if (!options_.demo || (options_.branchesOnly && !headOffice)) return;
        const auto& rows = headOffice ? catalogue_.headOffice : catalogue_.branches;
        writeProducts(a, t, rows, {int(*file.branch), headOffice, branchOf(*file.branch).Code, today_});
        writeCostRecords(a, t, rows, today_);
        writePromotionLists(a, t, rows);
        writePromotionDemo(a, t, rows, *file.branch);
        return;
      }
      case DatabaseKind::Support:
        writeBranchList(a, t, branches_);
        writeImageAddress(a, t, kImageAddress);
        if (fullDemo()) writeDemoRights(a, t);
        if (fullDemo()) writeDemoInactiveBranch(a, t);
        return;
      case DatabaseKind::DistributionCentre:
        if (fullDemo()) writeCentreDemo(a, t, catalogue_.ordinary, file.centre, today_);
        return;
    }
  }

  const Options& options_;
  std::vector<DatabaseFile> layout_, branches_, centres_;
  Catalogue catalogue_;
  QDate today_;
};

Result resultOf(const QString& root, const QString& iniPath, const std::vector<DatabaseFile>& layout) {
  Result r;
  r.root = root;
  r.iniPath = iniPath;
  for (const DatabaseFile& f : layout) {
    r.databases << f.connection;
    if (f.kind == DatabaseKind::Branch) r.branchDatabases[size_t(*f.branch)] = f.connection;
    if (f.kind == DatabaseKind::Support) r.supportDatabase = f.connection;
    if (f.kind == DatabaseKind::DistributionCentre) r.centreDatabases << f.connection;
  }
  return r;
}

}  // namespace

Result createDatabaseSet(const Options& options) {
  validate(options);
  const QString root = QDir::cleanPath(QDir(options.folder).absolutePath());
  const std::vector<DatabaseFile> layout = setLayout(root, options.server);
  const QString iniPath = root + QStringLiteral("/ZEL.ini");
  refuseExistingSet(root, layout, iniPath);

  const bool forServer = !options.server.isEmpty();
  const gid_t group = forServer ? serverGroup() : gid_t(-1);
  for (const DatabaseFile& f : layout) makeFolder(root, QFileInfo(f.localPath).path(), forServer ? &group : nullptr);

  CreatedFiles created;
  try {
    SetWriter(options, layout).write(created);
    setUpDemoUsers(options, resultOf(root, iniPath, layout));
    SetIniValues ini;
    ini.databaseServer = options.server;
    ini.databaseRoot = root;
    ini.supportDatabase = resultOf(root, iniPath, layout).supportDatabase;
    ini.user = options.user;
    ini.password = options.password;
    ini.hostUser = options.demo && !forServer ? kDemoHostUser : options.user;
    created.add(iniPath);
    writeSetIni(iniPath, ini);
  } catch (...) {
    created.removeAll();
    throw;
  }
  return resultOf(root, iniPath, layout);
}

}  // namespace mercalis::dbinit
