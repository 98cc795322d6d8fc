/*
 * Turns demo products into PRODUTOS and CALCULO rows. Each table has a column list and a function
 * that builds the values in the same order; RowInserter receives the names once and then one value
 * list per product. The two lists are tied by position alone, so a column added to one must be
 * added at the same place in the other. Nothing is committed here; the rows belong to the caller's
 * transaction.
 */
#include "dbinit/ProductRows.h"

#include <cmath>

#include "dbinit/RowInserter.h"
#include "plugin/Branch.h"

namespace mercalis::dbinit {
namespace {

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Split at single spaces across the joined literals: each piece but the last must end with a
// space, or two column names run together.
const QStringList& productColumns() {
  static const QStringList columns = QStringLiteral(
      "CODIGO CODIGO_REFERENCIA NOME TIPO COR CLASSE FABRICANTE UNIDADE FILO EMBALAGEM PESO UNIDADEPESO "
      "DESPESA ESTOQUE_ATUAL ESTOQUE_ANTERIOR ESTOQUE_MINIMO ESTOQUE_MAXIMO CAT ULTIMA_CHEGADA QTDADE_CHEGADA "
      "CUSTO_FILIAL PRECO_FABRICA CUSTO_ENTRADA CUSTO_SAIDA DORVAL1 DORVAL2 DORVAL3 DORVAL4 VALOR_BALCAO "
      "COMISSAO QUANT1 QUANT2 QUANT3 QUANT4 ALTERADO_POR CFOP_DENTRO_UF CFOP_FORA_UF ICMS_DUF_CNPJ ICMS_DUF_CPF "
      "ICMS_FUF_CNPJ ICMS_FUF_CPF CST_ICMS CST_IPI CST_PIS CST_COFINS PIS COFINS IPI ICMS_ST NCM CEST "
      "ORIGEM_PRODUTO GALPAO1 GALPAO2 GALPAO3 RUA1 RUA2 RUA3 COLUNA1 COLUNA2 COLUNA3 LOCAL1 LOCAL2 LOCAL3 "
      "LOCALIZACAO EAN NOVIDADES OBS E_NEUTRO CD").split(QLatin1Char(' '));
  return columns;
}

QVariantList productValues(const DemoProduct& p, const DatabaseStock& s, const QString& cd) {
  QVariantList v;
  v.reserve(productColumns().size());
  v << p.codigo << p.referencia << p.nome << p.tipo << p.cor << p.classe << p.fabricante << p.unidade << p.filo
    << p.embalagem << p.peso << p.unidadePeso << p.despesa << s.estoqueAtual << s.estoqueAnterior
    << p.estoqueMinimo << p.estoqueMaximo << p.cat << s.ultimaChegada << s.qtdadeChegada << p.custoFilial
    << p.precoFabrica << p.custoEntrada << p.custoSaida;
  for (double price : p.dorval) v << price;
  v << p.valorBalcao << p.comissao;
  for (int q : p.quant) v << q;
  v << p.alteradoPor << p.cfopDentroUf << p.cfopForaUf << p.icmsDufCnpj << p.icmsDufCpf << p.icmsFufCnpj
    << p.icmsFufCpf << p.cstIcms << p.cstIpi << p.cstPis << p.cstCofins << p.pis << p.cofins << p.ipi << p.icmsSt
    << p.ncm << p.cest << p.origemProduto;
  // Grouped by kind, not by place: the three GALPAO values first, then RUA, COLUNA and LOCAL, as
  // in the column list. Unused places go in as NULL.
  for (const auto* place : {&p.galpao, &p.rua, &p.coluna, &p.local})
    for (const QVariant& value : *place) v << value;
  v << p.localizacao << p.ean << p.novidades << p.obs << 0 << cd;
  return v;
}

const QStringList& costColumns() {
  static const QStringList columns = QStringLiteral(
      "LOJA CODIGO DATA DT_ENTRADA NOTA_FISCAL IPI FINANCEIRO FRETE ICM_ENTRADA VALOR_FABRICA CAT_CALCULO CAT "
      "ICM_SAIDA ICM_DIFERENCA CUSTO_ENTRADA DESPESA CUSTO_SAIDA LUCRO VLR_AVISTA VLR_30DD VLR_3060DD "
      "VLR_306090DD VLR_FILIAL LANCADO PEDIDO VLR_FRETE VLR_IPI VLR_FINANCEIRO VLR_ICME PIS COFINS FRETE2 "
      "SUBSTITUICAO").split(QLatin1Char(' '));
  return columns;
}

// Derives the cost sheet from prices and rates the product already has, without random draws, so a
// product gives the same row for the same day.
QVariantList costValues(const DemoProduct& p, const QDate& today) {
  const double pedido = p.precoFabrica;
  const double financeiro = 2.5, frete = 3.0, icmEntrada = p.icmsFufCnpj, icmSaida = p.icmsDufCnpj;
  // Spreads the entries over the past year by code: 1000001 % 365 = 266 days back.
  const QDate date = today.addDays(-(p.codigo % 365));
  QVariantList v;
  // The note number has six digits: code 1000001 gives 100000 + 100001 = 200001. The ICM
  // difference is 18 - 12 = 6 for origin 0 and 18 - 4 = 14 otherwise.
  v << QStringLiteral("VENTOSA") << p.codigo << date << date << double(100000 + p.codigo % 900000) << p.ipi
    << financeiro << frete << icmEntrada << p.precoFabrica << p.cat << p.cat << icmSaida << icmSaida - icmEntrada
    << p.custoEntrada << p.despesa << p.custoSaida << round2(p.dorval[0] - p.custoSaida) << p.dorval[0]
    << p.dorval[1] << p.dorval[2] << p.dorval[3] << p.custoFilial << QStringLiteral("SIM") << pedido
    << round2(pedido * frete / 100.0) << round2(pedido * p.ipi / 100.0) << round2(pedido * financeiro / 100.0)
    << round2(pedido * icmEntrada / 100.0) << p.pis << p.cofins << 0.0 << p.icmsSt;
  return v;
}

}  // namespace

// Writes every product it is given, so head-office-only rows must be filtered out before a branch
// is filled.
void writeProducts(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                   const std::vector<const DemoProduct*>& products, const ProductDatabase& database) {
  RowInserter insert(attachment, transaction, QStringLiteral("PRODUTOS"), productColumns());
  for (const DemoProduct* p : products) {
    // In the head office CD follows the reference code, so a promotional copy gets the same CD as
    // its original; elsewhere all rows share one value.
    const QString cd = database.headOffice ? headOfficeProductCd(p->referencia) : database.cd;
    insert.insert(productValues(*p, demoStock(*p, database.salt, database.today), cd));
  }
}

void writeCostRecords(fb::AttachmentHandle& attachment, fb::TransactionHandle& transaction,
                      const std::vector<const DemoProduct*>& products, const QDate& today) {
  RowInserter insert(attachment, transaction, QStringLiteral("CALCULO"), costColumns());
  for (const DemoProduct* p : products) insert.insert(costValues(*p, today));
}

}  // namespace mercalis::dbinit
