#include "platform/text/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace mercalis {

void installQtTranslations() {
  QCoreApplication* application = QCoreApplication::instance();
  // Qt's own boxes name their Yes button through this context: translated means done.
  if (!application || QCoreApplication::translate("QPlatformTheme", "&Yes") != QStringLiteral("&Yes")) return;
  // Owned by the application: it outlives a module that is unloaded before the host quits.
  auto* translator = new QTranslator(application);
  if (!translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator))
    delete translator;
}

}  // namespace mercalis
