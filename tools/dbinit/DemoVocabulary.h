#pragma once
// Words of the demo catalogue: product families of a motorcycle and bicycle parts chain, with
// their items, applications, manufacturers and tax data.
#include <QString>
#include <QStringList>
#include <vector>

namespace mercalis::dbinit {

struct ProductFamily {
  QString classe;           // PRODUTOS.CLASSE
  QStringList filos;        // family letters, one picked per product
  QStringList items;        // the name's first part, at most 30 characters
  QStringList applications; // joined to the item when the name stays within 30 characters; also TIPO
  QStringList fabricantes;
  QStringList unidades;
  QStringList cores;        // empty: mostly no colour
  double minPrice, maxPrice;  // factory price
  double minWeight, maxWeight;  // kilograms
  QString ncm;
  QString cest;             // empty: no tax substitution
  double ipi;
  int weight;               // share of the catalogue
};

const std::vector<ProductFamily>& productFamilies();
const QStringList& demoObservations();  // long observation texts (five characters or more)

}  // namespace mercalis::dbinit
