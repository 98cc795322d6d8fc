#pragma once
// What a sales table prints: its rows' statement, its title and the five value columns of
// layout 1, per chosen entry ("NORMAL", a fixed list or a list of the users').
#include <QString>
#include <array>
#include <optional>

namespace mercalis {

// One value column of layout 1: heading, field and format; an empty heading is an empty column.
struct ValueColumn {
  QString heading;
  QString field;
  QString format;
};

struct PriceTableSetup {
  std::optional<QString> title;  // none: asked, or kept (see titleRule)
  QString note;                  // above the columns
  bool noteCentred = false;      // otherwise at the right edge
  std::array<ValueColumn, 5> columns;
};

enum class TitleRule { Fixed, Asked, Kept };

bool isNormalTable(const QString& entry);       // "NORMAL", case ignored, trimmed
bool showsFamilyChoice(const QString& entry);   // NORMAL and the fixed lists
TitleRule titleRule(const QString& entry);       // NORMAL and the fixed lists fixed, 20000 and 30000 kept
QString familyKind(bool moto);                   // "Moto" or "Bicicleta"
// `family` is "B" or "M", or empty when the entry has no family choice.
QString salesTableSql(const QString& entry, const QString& family);
PriceTableSetup priceTableSetup(const QString& entry, bool moto);

// The stock list's statement for a family: "Moto" leaves out the bicycles, "Bicicletas" the motorcycles.
QString stockListSql(bool moto);

}  // namespace mercalis
