#pragma once
// The demo product register: ordinary products with their promotional copies, the border
// codes of the code ranges, and the stock of each product in each database.
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace mercalis::dbinit {

constexpr int kDefaultDemoProducts = 5000;
constexpr int kMinDemoProducts = 20;
constexpr int kMaxDemoProducts = 1000000;

// One PRODUTOS row, the same in every database that holds it (stock aside). A null QVariant
// is a NULL column.
struct DemoProduct {
  int codigo = 0;
  int referencia = 0;
  bool headOfficeOnly = false;  // the range borders live in the head office only (see demoCatalogue)
  QString nome, tipo, classe, fabricante, unidade, unidadePeso;
  QVariant cor, filo;
  int embalagem = 1;
  double peso = 0, despesa = 0;
  int estoqueMinimo = 0, estoqueMaximo = 0, cat = 0;
  double precoFabrica = 0, custoEntrada = 0, custoSaida = 0, custoFilial = 0;
  std::array<double, 4> dorval{};
  double valorBalcao = 0, comissao = 0;
  std::array<int, 4> quant{};
  QVariant alteradoPor;
  int cfopDentroUf = 0, cfopForaUf = 0;
  double icmsDufCnpj = 0, icmsDufCpf = 0, icmsFufCnpj = 0, icmsFufCpf = 0;
  QString cstIcms, cstIpi, cstPis, cstCofins;
  double pis = 0, cofins = 0, ipi = 0, icmsSt = 0;
  QString ncm;
  QVariant cest;
  int origemProduto = 0;
  std::array<QVariant, 3> galpao, rua, coluna, local;  // storage places 1 to 3
  QVariant localizacao, ean, novidades, obs;
};

// `rows` PRODUTOS rows (kMinDemoProducts to kMaxDemoProducts): ordinary products, each followed
// by its promotional copies, a few rows whose FILO is empty, NULL or another letter, and the
// border codes 4999999, 5000000, 9999999 and 10000000. The borders are held by the head office
// only: with 9999999 in every database the code allocation could never propose a range-9 code.
// The same `rows` always gives the same catalogue.
std::vector<DemoProduct> demoCatalogue(int rows);

// What differs per database: stock and last arrival.
struct DatabaseStock {
  int estoqueAtual = 0;
  int estoqueAnterior = 0;
  QVariant ultimaChegada;
  int qtdadeChegada = 0;
};
// databaseSalt tells the databases apart (0 for the head office).
DatabaseStock demoStock(const DemoProduct& product, int databaseSalt, const QDate& today);

}  // namespace mercalis::dbinit
