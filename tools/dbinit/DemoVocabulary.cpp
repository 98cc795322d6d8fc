/*
 * Holds the word lists and tax data from which the demo products are drawn, as tables built on
 * first use and then shared by reference for the rest of the run. The generator picks by position
 * with a fixed seed, so adding, removing or reordering an entry changes the generated catalogue,
 * not just the products that use the entry. Accented text passes through words or fromUtf8 to
 * become proper QString characters.
 */
#include "dbinit/DemoVocabulary.h"

namespace mercalis::dbinit {
namespace {

// Decodes each literal as UTF-8, so an accented letter counts as one character, not two bytes. The
// 30-character limit on product names relies on this: "KIT RELAÇÃO" has a length of 11.
QStringList words(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* w : list) out << QString::fromUtf8(w);
  return out;
}

// Shared by the two motorcycle families. Short names matter, because an application that makes the
// product name longer than 30 characters is left out: "KIT RELAÇÃO C/ RETENTOR" has 23, so "CG
// 150" just fits at 30 while "FAN 160" would make 31.
const QStringList& motoApplications() {
  static const QStringList apps = words({"CG 150", "CG 125", "TITAN 160", "FAN 160", "BIZ 125", "YBR 125",
                                         "FACTOR 150", "XRE 300", "CB 300", "BROS 160", "FAZER 250", "POP 110",
                                         "NXR 150", "CRYPTON 115", "LEAD 110", "XTZ 250", "TWISTER 250"});
  return apps;
}

}  // namespace

// The weights add up to 100, so each reads as a percentage of the products drawn: 45 for
// MOTOPEÇAS, 2 for KIT BICICLETA. The total is summed at each draw, so another sum works too but
// shifts all the shares. The class text "PNEUS" must stay as it is, since the border product is
// looked up by it and a failed lookup falls back to the first family. All lists except cores need
// at least one entry, because a pick from an empty list would read past its end.
const std::vector<ProductFamily>& productFamilies() {
  // Values are positional: after the colours come lowest and highest price, lowest and highest
  // weight in kilograms, NCM, CEST, IPI and share, so swapped numbers still compile. A repeated
  // entry raises its chance: "PC" three times in five units means 60%. In a family with both "M"
  // and "B" the bicycle items must contain "BICICLETA", or they are filed as motorcycle goods. An
  // empty CEST gives CFOP 5102 and CST 00, a filled one 5405 and 60.
  static const std::vector<ProductFamily> families = {
      {QString::fromUtf8("MOTOPEÇAS"), {"M"},
       words({"AMORTECEDOR DIANT.", "AMORTECEDOR TRAS.", "PASTILHA FREIO DIANT.", "PASTILHA FREIO TRAS.",
              "LONA FREIO", "CABO EMBREAGEM", "CABO ACELERADOR", "CABO VELOCÍMETRO", "MANETE EMBREAGEM",
              "MANETE FREIO", "RETROVISOR ESQ.", "RETROVISOR DIR.", "JUNTA CABEÇOTE", "PISTÃO C/ ANÉIS 0.50",
              "VÁLVULA ADMISSÃO", "VELA IGNIÇÃO", "FILTRO AR", "FILTRO ÓLEO", "BOBINA IGNIÇÃO",
              "REGULADOR RETIFICADOR", "CARBURADOR", "PEDALEIRA DIANT.", "PARALAMA DIANT.", "PISCA DIANT. DIR.",
              "LÂMPADA FAROL", "ROLAMENTO RODA 6301", "RAIO TRAS.", "GUIDÃO", "TAMPA TANQUE", "DISCO FREIO DIANT.",
              "EMBREAGEM COMPLETA", "BATERIA 12V 5AH", "ESCAPAMENTO", "BANCO", "RELÉ PISCA", "CHAVE IGNIÇÃO",
              "COROA 43D", "PINHÃO 14D", "CORRENTE 428H X 118L", "CORRENTE 520H X 108L", "BORRACHA PEDALEIRA"}),
       motoApplications(),
       words({"COFAP", "COBREQ", "FRAS-LE", "RIFFEL", "MAGNETRON", "NGK", "METAL LEVE", "VAZ", "TECFIL",
              "VOLSPAR", "MAXMOTO", "SCUD", "KMP"}),
       words({"PC", "PC", "PC", "JG", "KT"}), words({"PRT", "CRM"}), 6.0, 380.0, 0.05, 4.5, "87141000", "0100100",
       0.0, 45},
      {QString::fromUtf8("KIT RELAÇÃO"), {"M"},
       words({"KIT RELAÇÃO", "KIT RELAÇÃO C/ RETENTOR", "KIT RELAÇÃO AÇO 1045"}), motoApplications(),
       words({"RIFFEL", "VAZ", "ALLEN", "VOLSPAR"}), words({"KT"}), {}, 55.0, 260.0, 1.2, 2.8, "87141000",
       "0100100", 0.0, 6},
      {QStringLiteral("PNEUS"), {"M", "M", "B"},
       words({"PNEU 90/90-18 TRASEIRO", "PNEU 2.75-18 DIANTEIRO", "PNEU 100/80-18 TRAS.", "PNEU 80/100-14 TRAS.",
              "PNEU 60/100-17 DIANT.", "PNEU 110/90-17 TRAS.", "PNEU 3.00-18 TRAS.", "PNEU 26X1.95 BICICLETA",
              "PNEU 29X2.10 BICICLETA", "PNEU 700X35C BICICLETA"}),
       words({"CITY DRAGON", "SPORT DEMON", "MT 60", "MANDRAKE", "ML 52", "CROSS", "CITY"}),
       words({"PIRELLI", "LEVORIN", "RINALDI", "METZELER", "TECHNIC"}), words({"PC"}), {}, 45.0, 420.0, 0.6,
       5.5, "40114000", "1600100", 0.0, 8},
      {QString::fromUtf8("CÂMARAS DE AR"), {"M", "B"},
       words({"CÂMARA AR ARO 18", "CÂMARA AR ARO 17", "CÂMARA AR ARO 14", "CÂMARA AR ARO 26 BICICLETA",
              "CÂMARA AR ARO 29 BICICLETA", "CÂMARA AR ARO 20 BICICLETA"}),
       words({"BICO FINO", "BICO GROSSO", "REFORÇADA"}), words({"PIRELLI", "LEVORIN", "RINALDI"}), words({"PC"}),
       {}, 9.0, 38.0, 0.15, 0.5, "40131090", "1600200", 0.0, 4},
      {QStringLiteral("BICICLETA"), {"B"},
       words({"BICICLETA ARO 26 18V", "BICICLETA ARO 29 21V", "BICICLETA ARO 20 INFANTIL",
              "BICICLETA ARO 16 C/ RODINHA", "BICICLETA ARO 24 MTB", "BICICLETA ARO 700 SPEED"}),
       words({"MASCULINA", "FEMININA", "ALUMÍNIO", "AÇO CARBONO", "SUSPENSÃO"}),
       words({"CALOI", "MONARK", "ATHOR", "HOUSTON", "TSW"}), words({"UN"}),
       words({"PRT", "VRM", "AZL", "BCO", "VRD", "PRA", "AMR"}), 420.0, 3200.0, 11.0, 17.0, "87120010", "", 10.0,
       4},
      {QString::fromUtf8("PEÇAS BICICLETA"), {"K", "B"},
       words({"CORRENTE BIKE 1/2 X 1/8", "PEDAL PLÁSTICO", "PEDAL ALUMÍNIO", "SELIM CONFORT", "CATRACA 7V",
              "PEDIVELA AÇO", "MOVIMENTO CENTRAL", "ARO 26 ALUMÍNIO", "GARFO SUSPENSÃO ARO 26", "FREIO V-BRAKE",
              "CÂMBIO TRAS. 7V", "MANOPLA", "RAIO INOX ARO 26", "CANOTE SELIM", "GUIDÃO MTB", "CAMPAINHA",
              "PARALAMA BICICLETA", "BAGAGEIRO BICICLETA"}),
       words({"ARO 26", "ARO 29", "ARO 20", "MTB", "UNIVERSAL"}),
       words({"SHIMANO", "KMC", "ABSOLUTE", "WELLGO", "VZAN"}), words({"PC", "PR", "JG"}),
       words({"PRT", "PRA", "AZL", "VRM"}), 4.0, 240.0, 0.05, 2.2, "87149990", "", 5.0, 15},
      {QStringLiteral("KIT BICICLETA"), {"K"},
       words({"KIT TRANSMISSÃO BICICLETA", "KIT FREIO BICICLETA", "KIT CÂMBIO BICICLETA 21V"}),
       words({"ARO 26", "ARO 29", "UNIVERSAL"}), words({"SHIMANO", "ABSOLUTE", "VZAN"}), words({"KT"}), {},
       45.0, 320.0, 0.4, 1.8, "87149990", "", 5.0, 2},
      {QString::fromUtf8("ÓLEOS E LUBRIFICANTES"), {"O"},
       words({"ÓLEO MOTOR 4T 20W50 1L", "ÓLEO MOTOR 4T 10W30 1L", "ÓLEO 2T 500ML", "GRAXA LÍTIO 500G",
              "LUBRIFICANTE CORRENTE 300ML", "FLUIDO FREIO DOT4 200ML", "DESENGRIPANTE 300ML"}),
       words({"MINERAL", "SEMISSINTÉTICO", "SINTÉTICO"}), words({"MOBIL", "CASTROL", "LUBRAX", "IPIRANGA", "WD-40"}),
       words({"LT", "UN"}), {}, 9.0, 65.0, 0.25, 1.0, "27101932", "0600500", 0.0, 5},
      {QStringLiteral("CAPACETES"), {"O"},
       words({"CAPACETE ABERTO", "CAPACETE FECHADO", "CAPACETE ESCAMOTEÁVEL", "VISEIRA CAPACETE"}),
       words({"TAM 56", "TAM 58", "TAM 60", "TAM 62"}), words({"PROTORK", "EBF", "MT HELMETS", "BIEFFE"}),
       words({"UN"}), words({"PRT", "BCO", "VRM", "AZL", "PRA"}), 35.0, 680.0, 0.2, 1.6, "65061000", "", 15.0, 4},
      {QString::fromUtf8("ACESSÓRIOS"), {"O"},
       words({"BAÚ 41L", "CAPA CHUVA PVC", "LUVA MOTOCICLISTA", "CADEADO DISCO", "SUPORTE CELULAR GUIDÃO",
              "SUPORTE BICICLETA PAREDE", "BOMBA AR BICICLETA", "ANTENA CORTA PIPA", "PROTETOR MOTOR",
              "ALARME MOTO", "TRAVA BICICLETA"}),
       words({"UNIVERSAL", "TAM M", "TAM G", "TAM GG"}), words({"PRO TORK", "SMART", "CHAMPION", "ATHOR"}),
       words({"UN", "PC"}), words({"PRT", "AMR", "AZL"}), 12.0, 290.0, 0.1, 3.0, "87149990", "", 5.0, 7},
  };
  return families;
}

// About 6% of the products get one of these texts. Keep each at five characters or more after
// trimming, since shorter observations are a separate case with a list of their own in the
// catalogue code.
const QStringList& demoObservations() {
  static const QStringList texts =
      words({"SUBSTITUI O CÓDIGO ANTIGO, CONFERIR APLICAÇÃO", "VERIFICAR APLICAÇÃO ANTES DE VENDER",
             "PRODUTO COM DEFEITO DE FÁBRICA - DEVOLVER AO FORNECEDOR", "NÃO VENDER SEM CONSULTAR O GERENTE",
             "ÚLTIMAS UNIDADES, NÃO SERÁ MAIS FABRICADO", "EMBALAGEM DANIFICADA NO ESTOQUE",
             "PREÇO REVISADO PELA DIRETORIA"});
  return texts;
}

}  // namespace mercalis::dbinit
