// The main screen's registration commands: the new product, the copy between branches and the
// product editor, with what the main screen hands each screen and does when it closes.
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <memory>

#include "platform/grid/DataGrid.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/KeyFilter.h"
#include "platform/widgets/Keys.h"

#include "plugin/SessionRights.h"
#include "screens/main/ProductFields.h"
#include "screens/main/TFormPrincipal.h"
#include "screens/registration/TFrmCadastroAvulso.h"
#include "screens/registration/TFrmEditar.h"
#include "screens/registration/TFrmNovo.h"

namespace mercalis {

// The screens are created anew for each use and go when they close.
void TFormPrincipal::installRegistrationCommands() {
  setCommandHandler(NovoProduto1, [this] {
    auto screen = std::make_unique<TFrmNovo>(this);
    screen->IBDados.Close();
    screen->IBDados.setDatabaseName(AIBZEL.DatabaseName());
    screen->IBDados.Params() = AIBZEL.Params();
    screen->LimparCampos();
    screen->exec();
    refreshPendingCount();
  });

  setCommandHandler(AvulsoImportandodaDorval1, [this] {
    auto screen = std::make_unique<TFrmCadastroAvulso>(this);
    screen->Label4->clear();
    screen->IBDados.Close();
    screen->IBDados.Params() = AIBZEL.Params();  // its databases are chosen on the screen
    screen->exec();
    refreshPendingCount();
  });

  setCommandHandler(AlterarProdutoSelecionado1, [this] {
    if (!Qry_Produtos.Active() || Qry_Produtos.IsEmpty()) return;  // no product to edit
    const int code = Qry_Produtos.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    bool wrote = false;
    {
      auto editor = std::make_unique<TFrmEditar>(AIBZEL, this);
      editor->ibDados.Close();
      editor->ibDados.Params() = AIBZEL.Params();
      editor->fillWarehouseLists();
      editor->loadProduct(Qry_Produtos);
      editor->applyRights(SessionRights);
      editor->exec();
      wrote = editor->wroteSomething();
    }
    if (!wrote) return;  // the list still holds what it shows
    refreshPendingCount();
    // The same list (list, search or filter) read again, with the edited product current.
    BusyCursor busy;
    Tra_Produtos.setActive(false);
    Tra_Produtos.setActive(true);
    Qry_Produtos.Close();
    Qry_Produtos.Open();
    applyProductFieldLabels(Qry_Produtos);
    Qry_Produtos.Locate(QStringLiteral("CODIGO"), code);
  });

  // Enter or a double click on a product opens it in the editor, as the menu entry does (and
  // only while it is enabled). A click on the OBS mark already opens the observations.
  const auto openEditor = [this] {
    if (AlterarProdutoSelecionado1->isEnabled()) AlterarProdutoSelecionado1->trigger();
  };
  onKeyPress(*Grade, [openEditor](QKeyEvent& key) {
    if (!isEnter(key.key()) || key.modifiers() & ~Qt::KeypadModifier) return false;
    openEditor();
    return true;
  });
  connect(Grade, &QAbstractItemView::doubleClicked, this, [this, openEditor](const QModelIndex& index) {
    if (Grade->column(index.column()).fieldName.compare(QLatin1String("OBS"), Qt::CaseInsensitive) != 0) openEditor();
  });
}

}  // namespace mercalis
