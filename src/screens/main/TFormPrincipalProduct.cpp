// The commands on the current product: the quick edit's keys and clicks.
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/KeyFilter.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis {

void TFormPrincipal::installProductCommands() {
  onKeyPress(*Grade, [this](QKeyEvent& key) {
    if (key.key() != Qt::Key_F2) return false;
    runHandler([this] { GradeF2(); });
    return true;
  });
  onKeyPress(*Edit2, [this](QKeyEvent& key) { return Edit2KeyDown(key.key()); });
  connect(Grade, &DataGrid::cellClicked, this, [this](int, const QString& fieldName) { GradeCellClick(fieldName); });
}

}  // namespace mercalis
