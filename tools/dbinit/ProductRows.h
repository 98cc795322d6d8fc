#pragma once
// PRODUTOS and CALCULO rows of the demo catalogue, written into one database.
#include <QDate>
#include <QString>
#include <vector>

#include "dbinit/DemoCatalogue.h"
#include "data/firebird/FbApi.h"

namespace mercalis::dbinit {

// How one database holds the catalogue.
struct ProductDatabase {
  int salt = 0;              // tells the databases' stock apart; 0 is the head office
  bool headOffice = false;   // holds the border codes; CD by product code
  QString cd;                // PRODUTOS.CD everywhere but in the head office
  QDate today;
};

void writeProducts(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                   const std::vector<const DemoProduct*>& products, const ProductDatabase& database);

// One 'VENTOSA' cost record per product.
void writeCostRecords(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                      const std::vector<const DemoProduct*>& products, const QDate& today);

}  // namespace mercalis::dbinit
