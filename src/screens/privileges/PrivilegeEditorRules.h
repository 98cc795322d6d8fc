#pragma once
// What the privilege editor offers and the statements it runs on Autoriza_Produtos.
#include <QString>
#include <QStringList>
#include <array>

namespace mercalis {

// The server's users as the editor lists them: without SYSDBA in any letter case, sorted
// alphabetically (letter case ignored).
QStringList offeredUsers(const QStringList& serverUsers);

// The caption of box eOpcao<n> (n from 1), which stands for the n-th right column.
const std::array<QString, 15>& rightCaptions();

QString storedRightValue(bool granted);  // "SIM" or "NÃO"

// The user and the branch code travel as the parameters :xUsuario and :xCD.
QString rightsSelectSql();
// Replaces the user's row at the branch through the database's own rule (ZEL_GRAVA_PRIVILEGIOS,
// which refuses a caller who may not write the rights); every column from a parameter of its
// own name: :Usuario, :Cd, :Cadastra_Novo...
QString rightsSaveSql();
// Gives :Destino the rights of :Origem at every branch, through the database's own rule
// (ZEL_COPIA_PRIVILEGIOS, which writes each right changed to the rights history).
QString rightsCopySql();
// The users whose rights may be copied to the user: every other one offered.
QStringList copySources(const QStringList& offered, const QString& user);

}  // namespace mercalis
