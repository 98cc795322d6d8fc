#pragma once
#include <QString>
#include <cstdint>

class QWidget;

namespace mercalis {

// What the host hands to CallProc, already converted from Windows-1252.
struct ModuleCall {
  QString caption;
  QWidget* parentWindow = nullptr;
  int32_t index = 0;
  QString databaseName;
  QString userName;
  QString password;
};

// Opens a main screen in the host's window and fills PluginState. A failing step stops the
// sequence with its message in an information box; the screen then stays, without its list.
void openModule(const ModuleCall& call);

// Hides the last main screen and shows it maximised again; nothing before the first one.
void repositionModule();

}  // namespace mercalis
