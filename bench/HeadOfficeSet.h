#pragma once
// A database set whose head office alone holds a demo catalogue of the given size.
#include "dbinit/DbInit.h"

namespace mercalis {

inline dbinit::Result createHeadOfficeSet(const QString& folder, int products) {
  dbinit::Options options;
  options.folder = folder;
  options.demo = true;
  options.products = products;
  options.branchesOnly = true;
  return dbinit::createDatabaseSet(options);
}

}  // namespace mercalis
