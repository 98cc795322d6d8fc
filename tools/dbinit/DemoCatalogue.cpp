/*
 * Builds the demo products from one seeded number stream, and the stock of each product from a
 * separate stream of its own. demoCatalogue puts the border codes first, then loops: OrdinaryCodes
 * gives a code, pickFamily a family, makeProduct the row and copyOf its promotional copies. The
 * stream is shared state, so adding, dropping or reordering a draw changes the products that come
 * after it. demoStock stays outside that stream and can be called in any order.
 */
#include "dbinit/DemoCatalogue.h"

#include <algorithm>
#include <cmath>

#include "dbinit/DemoRandom.h"
#include "dbinit/DemoVocabulary.h"
#include "screens/promotions/CodeRanges.h"

namespace mercalis::dbinit {
namespace {

constexpr uint64_t kSeed = 20240601;

double round2(double v) { return std::round(v * 100.0) / 100.0; }
double round3(double v) { return std::round(v * 1000.0) / 1000.0; }
QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Weighted choice: a draw below the sum of the weights is walked down the list. With weights 45,
// 6, 8 and so on, a draw of 47 passes the first family, leaves 2, and 2 < 6 selects the second.
const ProductFamily& pickFamily(DemoRandom& rng) {
  const auto& families = productFamilies();
  int total = 0;
  for (const auto& f : families) total += f.weight;
  int n = rng.below(total);
  for (const auto& f : families) {
    if (n < f.weight) return f;
    n -= f.weight;
  }
  return families.front();
}

const ProductFamily& familyOf(const QString& classe) {
  for (const auto& f : productFamilies())
    if (f.classe == classe) return f;
  return productFamilies().front();
}

// A family with both motorcycle and bicycle letters is decided by the item's text and uses no
// draw, so a bicycle tyre never gets "M". Other families draw one of their letters.
QString filoFor(const ProductFamily& f, const QString& item, DemoRandom& rng) {
  const bool motorcycle = f.filos.contains(QStringLiteral("M"));
  const bool bicycle = f.filos.contains(QStringLiteral("B")) || f.filos.contains(QStringLiteral("K"));
  if (motorcycle && bicycle) return item.contains(QStringLiteral("BICICLETA")) ? QStringLiteral("B") : QStringLiteral("M");
  return rng.pick(f.filos);
}

// EAN-13: twelve digits weighted 1 and 3 in turn from the left, then the digit that lifts the sum
// to a multiple of 10. For 789000000001 the sum is 7+24+9+3 = 43, so the check digit is 7; the
// outer % 10 turns a 10 into 0.
QString eanCode(DemoRandom& rng) {
  QString digits = QStringLiteral("789");
  for (int i = 0; i < 9; ++i) digits += QChar(u'0' + rng.below(10));
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
  return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// Places are filled without gaps: the first always, the second for 25% of products, the third for
// 20% of those; the rest stay NULL. LOCALIZACAO describes place 1 only, e.g. GALPÃO 2, street B,
// column 7, place 3 gives "2 B-07-3".
void fillStorage(DemoProduct& p, DemoRandom& rng) {
  static const QStringList galpoes = {QString::fromUtf8("GALPÃO 1"), QString::fromUtf8("GALPÃO 2"),
                                      QStringLiteral("MEZANINO")};
  for (int i = 0; i < 3; ++i) {
    if (i == 1 && !rng.percent(25)) break;
    if (i == 2 && !rng.percent(20)) break;
    p.galpao[i] = rng.pick(galpoes);
    p.rua[i] = QString(QChar(u'A' + rng.below(8)));
    p.coluna[i] = rng.between(1, 40);
    p.local[i] = rng.between(1, 8);
  }
  p.localizacao = QStringLiteral("%1 %2-%3-%4")
                      .arg(p.galpao[0].toString().right(1), p.rua[0].toString())
                      .arg(p.coluna[0].toInt(), 2, 10, QLatin1Char('0'))
                      .arg(p.local[0].toInt());
}

// Needs codigo and filo already set: the code decides how likely a foreign origin is, and the
// letter decides the NCM of tyres. A family with a CEST counts as tax substitution, which moves
// CFOP, CST and the ST rate together.
void fillFiscal(DemoProduct& p, const ProductFamily& f, DemoRandom& rng) {
  const bool substitution = !f.cest.isEmpty();
  p.cfopDentroUf = substitution ? 5405 : 5102;
  p.cfopForaUf = substitution ? 6404 : 6102;
  if (p.codigo >= 4000000 && p.codigo <= 4999999)
    p.origemProduto = rng.percent(80) ? rng.between(1, 2) : 0;  // imported goods
  else
    p.origemProduto = rng.percent(90) ? 0 : rng.between(1, 2);
  p.icmsDufCnpj = 18.0;
  p.icmsDufCpf = 18.0;
  // The interstate rate follows the origin drawn above: 12% for origin 0, 4% for origins 1 and 2.
  p.icmsFufCnpj = p.origemProduto == 0 ? 12.0 : 4.0;
  p.icmsFufCpf = 18.0;
  p.cstIcms = substitution ? QStringLiteral("60") : QStringLiteral("00");
  p.ipi = f.ipi;
  p.cstIpi = f.ipi > 0 ? QStringLiteral("50") : QStringLiteral("53");
  p.cstPis = QStringLiteral("01");
  p.cstCofins = QStringLiteral("01");
  p.pis = 1.65;
  p.cofins = 7.6;
  static const double stRates[] = {34.0, 38.46, 43.0};
  p.icmsSt = substitution ? stRates[rng.below(3)] : 0.0;
  p.ncm = f.ncm;
  if (p.ncm == QLatin1String("40114000") && p.filo == QStringLiteral("B")) p.ncm = QStringLiteral("40115000");
  p.cest = textOrNull(f.cest);
}

// Each price builds on the one before, so the order matters. Squaring r favours cheap goods: for 6
// to 380 and r = 0.5 the factory price is 6 + 374 * 0.25 = 99.50. Without IPI the costs become
// 107.46, 120.36 and 126.38, and a markup of 1.5 gives a cash price of 189.90.
void fillPrices(DemoProduct& p, const ProductFamily& f, DemoRandom& rng) {
  const double r = rng.real(0.0, 1.0);
  p.precoFabrica = round2(f.minPrice + (f.maxPrice - f.minPrice) * r * r);
  p.custoEntrada = round2(p.precoFabrica * (1.0 + f.ipi / 100.0) * 1.08);
  p.custoSaida = round2(p.custoEntrada * 1.12);
  p.custoFilial = round2(p.custoSaida * 1.05);
  const double cash = std::floor(p.custoFilial * rng.real(1.45, 1.8)) + 0.90;
  p.dorval = {cash, round2(cash * 1.05), round2(cash * 1.09), round2(cash * 1.14)};
  p.valorBalcao = round2(cash * 0.95);
}

DemoProduct makeProduct(DemoRandom& rng, const ProductFamily& f, int codigo) {
  DemoProduct p;
  p.codigo = codigo;
  p.referencia = codigo;
  const QString item = rng.pick(f.items);
  const QString application = rng.pick(f.applications);
  const QString joined = item + QLatin1Char(' ') + application;
  // The application is left out when the item already says it or when both name a rim size, so
  // "ARO 26 ALUMÍNIO" never becomes "ARO 26 ALUMÍNIO ARO 29". TIPO keeps the application either
  // way.
  const bool repeats = item.contains(application) || (item.contains(QStringLiteral("ARO ")) && application.startsWith(QStringLiteral("ARO ")));
  p.nome = joined.size() <= 30 && !repeats ? joined : item.left(30);
  p.tipo = application;
  p.classe = f.classe;
  p.fabricante = rng.pick(f.fabricantes);
  p.unidade = rng.pick(f.unidades);
  p.cor = f.cores.isEmpty() ? (rng.percent(20) ? QVariant(QStringLiteral("PRT")) : QVariant())
                            : QVariant(rng.pick(f.cores));
  p.filo = filoFor(f, item, rng);
  static const int packages[] = {1, 1, 1, 2, 5, 10, 12, 50};
  p.embalagem = packages[rng.below(8)];
  const double kilos = round3(rng.real(f.minWeight, f.maxWeight));
  // About half of the weights under one kilogram are stored in grams, so PESO means nothing
  // without UNIDADEPESO: 0.45 KG becomes 450 G.
  const bool grams = kilos < 1.0 && rng.percent(50);
  p.peso = grams ? std::round(kilos * 1000.0) : kilos;
  p.unidadePeso = grams ? QStringLiteral("G") : QStringLiteral("KG");
  p.despesa = round2(rng.real(2.0, 8.0));
  p.estoqueMinimo = rng.between(0, 20);
  p.estoqueMaximo = p.estoqueMinimo + rng.between(10, 200);
  p.cat = rng.between(1, 5);
  fillPrices(p, f, rng);
  p.comissao = CalculaComissao(codigo, p.nome, p.classe);
  if (rng.percent(5))
    p.alteradoPor = QStringLiteral("ALTERADO POR GERENTE EM %1 %2")
                        .arg(QDate(2024, 1, 2).addDays(rng.below(300)).toString(QStringLiteral("dd/MM/yyyy")),
                             QTime(8, 0).addSecs(rng.below(36000)).toString(QStringLiteral("hh:mm:ss")));
  fillFiscal(p, f, rng);
  fillStorage(p, rng);
  if (rng.percent(70)) p.ean = eanCode(rng);
  p.novidades = rng.percent(4) ? QVariant(200) : (rng.percent(60) ? QVariant(0) : QVariant());
  const int obs = rng.below(100);
  static const QStringList shortObs = {QStringLiteral("OK"), QStringLiteral("  ab "), QStringLiteral("X"),
                                       QStringLiteral("VER")};
  if (obs < 6)
    p.obs = rng.pick(demoObservations());
  else if (obs < 8)
    p.obs = rng.pick(shortObs);  // under five characters once trimmed
  return p;
}

// A promotional copy: the reference product's data under a code of a promotional range,
// with cheaper prices and the quantities that its range asks for.
DemoProduct copyOf(const DemoProduct& reference, int codigo, DemoRandom& rng) {
  DemoProduct c = reference;
  c.codigo = codigo;
  c.referencia = reference.codigo;
  const int faixa = FaixaPromocional(codigo);
  // One factor for each of the ranges 5 to 9, indexed by faixa - 5; codigo must therefore lie in
  // one of those ranges, or the index leaves the array. Only the selling prices drop; the costs
  // stay those of the reference.
  static const double factors[] = {0.92, 0.88, 0.85, 0.80, 0.78};
  const double factor = factors[faixa - 5];
  for (double& price : c.dorval) price = round2(price * factor);
  c.valorBalcao = round2(c.valorBalcao * factor);
  c.quant = {};
  if ((faixa == 5 || faixa == 6) && rng.percent(80)) c.quant[0] = rng.between(1, 10);
  if (faixa == 7 && rng.percent(80)) {
    // Four rising steps from one draw: q = 2 gives 2, 4, 6, 8.
    const int q = rng.between(1, 3);
    c.quant = {q, 2 * q, 3 * q, 4 * q};
  }
  if (faixa == 8 && rng.percent(85)) c.quant[0] = rng.between(5, 50);
  c.comissao = CalculaComissao(codigo, c.nome, c.classe);
  c.ean = QVariant();
  c.alteradoPor = QVariant();
  return c;
}

// Ordinary codes: old low codes up to 50001 first (the stock box treats codes up to 50000
// apart), then the three allocation sub-ranges.
class OrdinaryCodes {
 public:
  // The low codes run up to and including 50001, one for every 25 rows but at least two: 5000 rows
  // give 200 codes, 49802 to 50001.
  explicit OrdinaryCodes(int rows) : old_(50002 - std::max(2, rows / 25)) {}
  int next(DemoRandom& rng) {
    if (old_ <= 50001) return old_++;
    const int r = rng.below(100);
    // 72% of the later codes come from the first sub-range, 15% from the second and 13% from the
    // third. Each counter only rises, by 1 to 4, which leaves gaps but never repeats a code.
    int& counter = r < 72 ? first_ : (r < 87 ? comercial_ : importadora_);
    counter += 1 + (rng.percent(20) ? rng.below(4) : 0);
    return counter;
  }

 private:
  int old_;
  int first_ = 1000000, comercial_ = 3000000, importadora_ = 4000000;
};

QVariant oddFilo(int oddIndex) {
  switch (oddIndex % 4) {
    case 0: return QStringLiteral("");  // an empty text, not NULL
    case 1: return QVariant();
    case 2: return QStringLiteral("X");
    default: return QStringLiteral("Z");
  }
}

}  // namespace

std::vector<DemoProduct> demoCatalogue(int rows) {
  DemoRandom rng(kSeed);
  std::vector<DemoProduct> out;
  out.reserve(size_t(rows));

  // The copies 5000000 and 9999999 need this product as their reference, so it is made first. The
  // four border rows count towards `rows`.
  DemoProduct border = makeProduct(rng, familyOf(QStringLiteral("PNEUS")), 4999999);
  border.headOfficeOnly = true;
  out.push_back(border);
  for (int code : {5000000, 9999999}) out.push_back(copyOf(border, code, rng));
  out.push_back(makeProduct(rng, pickFamily(rng), 10000000));
  for (auto& p : out) p.headOfficeOnly = true;

  OrdinaryCodes codes(rows);
  std::array<int, 5> nextCopy = {5000001, 6000001, 7000001, 8000001, 9000001};
  int ordinary = 0, odd = 0;
  while (int(out.size()) < rows) {
    DemoProduct p = makeProduct(rng, pickFamily(rng), codes.next(rng));
    // The early positions 3, 5 and 7 bring odd FILO values into small catalogues too; after that
    // one comes up per thousand ordinary products. These rows skip the copy step, so no
    // promotional copy inherits an odd letter.
    const bool oddRow = ordinary == 3 || ordinary == 5 || ordinary == 7 || ordinary % 1000 == 500;
    ++ordinary;
    if (oddRow) {
      p.filo = oddFilo(odd++);
      out.push_back(p);
      continue;
    }
    out.push_back(p);
    if (!rng.percent(14)) continue;
    std::array<int, 5> ranges = {5, 6, 7, 8, 9};
    // Shuffles the five ranges, so the first `copies` entries are distinct and a product has at
    // most one copy in each range.
    for (int i = 4; i > 0; --i) std::swap(ranges[size_t(i)], ranges[size_t(rng.below(i + 1))]);
    const int copies = rng.between(1, 3);
    // The size test is repeated here because a group of copies could otherwise run past `rows`.
    for (int i = 0; i < copies && int(out.size()) < rows; ++i) {
      const int faixa = ranges[size_t(i)];
      out.push_back(copyOf(p, nextCopy[size_t(faixa - 5)]++, rng));
    }
  }
  return out;
}

// Seeded from the code and the salt alone, so a product keeps its stock figures in a database
// whatever the catalogue size; arrival dates move with `today`. Copies hold at most 20 pieces,
// other products 400 in the head office and 120 elsewhere.
DatabaseStock demoStock(const DemoProduct& product, int databaseSalt, const QDate& today) {
  DemoRandom r = derivedRandom(uint64_t(product.codigo), uint64_t(databaseSalt));
  const bool copy = product.codigo != product.referencia;
  const int most = copy ? 20 : (databaseSalt == 0 ? 400 : 120);
  DatabaseStock s;
  s.estoqueAtual = r.percent(10) ? 0 : r.between(1, most);
  // Clamped because the change can exceed the stock: 3 pieces with a draw of -10 would give -7 and
  // is stored as 0.
  s.estoqueAnterior = std::max(0, s.estoqueAtual + r.between(-10, 30));
  if (!r.percent(8)) {
    s.ultimaChegada = today.addDays(-r.between(2, 420));
    s.qtdadeChegada = r.between(1, 20) * product.embalagem;
  }
  return s;
}

}  // namespace mercalis::dbinit
