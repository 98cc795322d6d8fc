// "Gravar": the product row and its cost row into the destination, in one transaction.
#include <QComboBox>
#include <QDate>
#include <QLabel>

#include "data/StatementSteps.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/registration/ProductCopySql.h"
#include "screens/registration/TFrmCadastroAvulso.h"

namespace mercalis {

TFrmCadastroAvulso::TravellingProduct TFrmCadastroAvulso::readTravellingProduct() const {
  auto field = [this](const char* column) -> const Field& { return QryDados.FieldByName(QLatin1String(column)); };
  TravellingProduct p;
  for (const char* column : {"Nome", "Fabricante", "Classe", "Tipo", "Cor", "Unidade", "Filo"})
    p.texts << field(column).AsString();
  p.embalagem = field("Embalagem").AsInteger();  // missing: 0
  p.peso = field("Peso").AsFloat();
  p.referencia = field("Codigo_referencia").Value();
  return p;
}

void TFrmCadastroAvulso::Button1Click() {
  showStatus(QStringLiteral("Iniciando processos"));
  if (eOrigem->currentIndex() == eDestino->currentIndex())
    return refuse(QStringLiteral("Loja destino e origem são iguais"), eOrigem);
  const auto origin = chosen(eOrigem);
  const auto destination = chosen(eDestino);
  // Without a branch there is no database to reach.
  if (!origin) return refuse(QStringLiteral("Escolha a loja origem"), eOrigem);
  if (!destination) return refuse(QStringLiteral("Escolha a loja destino"), eDestino);
  const int32_t code = int32_t(eCodigo->integerValue());

  showStatus(QStringLiteral("Conectado loja origem"));
  pointAt(*origin);
  showStatus(QStringLiteral("Colhendo dados da loja origem"));
  beginRead(QryDados, copySourceSql());
  QryDados.ParamByName(QStringLiteral("xCodigo")).setAsInteger(code);
  QryDados.Open();
  if (QryDados.IsEmpty()) return refuse(QStringLiteral("Código não cadastrado"), eCodigo);
  const TravellingProduct product = readTravellingProduct();

  showStatus(QStringLiteral("Conectando loja destino"));
  pointAt(*destination);
  showStatus(QStringLiteral("Verificando se já está cadastrado na loja destino"));
  beginRead(QryDados, copyExistsSql(code));
  QryDados.Open();
  if (!QryDados.IsEmpty()) return refuse(QStringLiteral("Código já cadastrado na loja destino"), eDestino);

  // One transaction for both rows: a failed cost row leaves no product without it.
  showStatus(QStringLiteral("Inserindo produto na loja destino"));
  TraDados.setActive(false);
  TraDados.StartTransaction();
  try {
    insertProduct(product, code);
    showStatus(QStringLiteral("Inserindo informações do produtos de cálculos"));
    insertCostRecord(code);
    TraDados.Commit();
  } catch (const std::exception&) {
    TraDados.setActive(false);  // rolls the product row back
    throw;
  }

  Dialogs::information(QStringLiteral("Produto importado, favor cadastrar indices fiscais na loja"));
  Label5->clear();
  eOrigem->setFocus();
  Label4->clear();
  eCodigo->setValue(0);
}

void TFrmCadastroAvulso::insertProduct(const TravellingProduct& product, int32_t code) {
  QryDados.Close();
  QryDados.SQL().setText(copyProductInsertSql());
  QryDados.ParamByName(QStringLiteral("Codigo")).setAsInteger(code);
  const char* const texts[] = {"Nome", "Fabricante", "Classe", "Tipo", "Cor", "Unidade", "Filo"};
  for (int i = 0; i < product.texts.size(); ++i)
    QryDados.ParamByName(QLatin1String(texts[i])).setAsString(product.texts[i]);
  QryDados.ParamByName(QStringLiteral("Embalagem")).setAsInteger(product.embalagem);
  QryDados.ParamByName(QStringLiteral("Peso")).setAsFloat(product.peso);
  QryDados.ParamByName(QStringLiteral("Estoque_Atual")).setAsInteger(0);
  TParam& referencia = QryDados.ParamByName(QStringLiteral("Codigo_Referencia"));
  if (product.referencia.isValid())
    referencia.setAsInteger(product.referencia.toInt());
  else
    referencia.Clear();
  QryDados.ExecSQL();
}

void TFrmCadastroAvulso::insertCostRecord(int32_t code) {
  const QDate today = QDate::currentDate();
  QryDados.Close();
  QryDados.SQL().setText(copyCostRecordInsertSql());
  QryDados.ParamByName(QStringLiteral("loja")).setAsString(QStringLiteral("VENTOSA"));
  QryDados.ParamByName(QStringLiteral("codigo")).setAsInteger(code);
  QryDados.ParamByName(QStringLiteral("data")).setAsDate(today);
  QryDados.ParamByName(QStringLiteral("dt_entrada")).setAsDate(today);
  QryDados.ExecSQL();
}

}  // namespace mercalis
