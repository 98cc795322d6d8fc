/*
 * Judges a bound value by the shape of the parameter that takes it and returns a message for the
 * clerk. valueProblem() puts text through encoding, typed-text and length checks in that order,
 * then sends values for numeric columns to numberProblem(); the first problem found is the one
 * returned.
 */
#include "data/branchwrite/ValueCheck.h"

#include <cmath>
#include <limits>

#include "platform/Error.h"
#include "platform/text/TypedText.h"
#include "platform/text/Win1252.h"

namespace mercalis {
namespace {

// "xNome" and "Nome" both name the column NOME to the clerk.
QString fieldName(const TParam& p) {
  QString name = p.Name();
  // Only an x before a capital is a prefix: xNome gives NOME, while xale stays whole as XALE.
  if (name.size() > 1 && name[0] == u'x' && name[1].isUpper()) name.remove(0, 1);
  return name.toUpper();
}

bool fitsInteger(double value, int64_t lowest, int64_t highest) {
  return std::isfinite(value) && value >= double(lowest) && value <= double(highest);
}

QString numberProblem(const fb::ParameterShape& shape, const TParam& p) {
  bool ok = false;
  const double value = p.Value().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return QStringLiteral("O valor de %1 não é um número.").arg(fieldName(p));
  // The column holds an integer scaled by a power of ten, and the limits apply to that integer:
  // with scale -2 a SmallInt takes 300 (30000) but not 400 (40000).
  const double unscaled = value * std::pow(10.0, -shape.scale);
  bool fits = true;
  switch (shape.kind) {
    case fb::ParameterShape::Kind::SmallInt: fits = fitsInteger(unscaled, -32768, 32767); break;
    case fb::ParameterShape::Kind::Integer:
      fits = fitsInteger(unscaled, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      break;
    // A double rounds the 64-bit maximum up to 2^63, so the limit sits a little below it.
    case fb::ParameterShape::Kind::BigInt: fits = std::fabs(unscaled) < 9.2e18; break;
    default: break;
  }
  if (!fits) return QStringLiteral("O valor %1 de %2 está fora do que o banco de dados aceita.").arg(value).arg(fieldName(p));
  return {};
}

}  // namespace

QString valueProblem(const fb::ParameterShape& shape, const TParam& p) {
  // A null passes whatever the shape.
  if (p.IsNull()) return {};
  const bool textValue = p.DataType() == FieldType::String || p.DataType() == FieldType::Memo ||
                         p.DataType() == FieldType::WideString;
  if (textValue) {
    const QString text = p.Value().toString();
    if (!win1252::canEncode(text)) {
      try {
        // Called for its exception, whose message becomes the answer.
        win1252::fromQString(text);
      } catch (const std::exception& e) {
        return fieldName(p) + QStringLiteral(": ") + messageOf(e);
      }
    }
    // The values of a change are one-line fields: no control character, no line break.
    if (const QString problem = typedTextProblem(text, false); !problem.isEmpty())
      return fieldName(p) + QStringLiteral(": ") + problem;
    if (shape.kind == fb::ParameterShape::Kind::Text && unsigned(text.size()) > shape.length)
      return QStringLiteral("O valor de %1 tem %2 caracteres; o banco de dados guarda até %3.")
          .arg(fieldName(p))
          .arg(text.size())
          .arg(shape.length);
  }
  // Text bound to a numeric column is checked here too: "12.5" converts, "12,5" does not and is
  // reported as not a number.
  switch (shape.kind) {
    case fb::ParameterShape::Kind::SmallInt:
    case fb::ParameterShape::Kind::Integer:
    case fb::ParameterShape::Kind::BigInt:
    case fb::ParameterShape::Kind::Float:
      return numberProblem(shape, p);
    default: return {};
  }
}

}  // namespace mercalis
