#pragma once

namespace mercalis {

// Gives Qt's own texts (Yes and No of a box, the file dialog's "Look in", "File name", "Save",
// "Cancel") in Brazilian Portuguese, from Qt's qtbase_pt_BR.qm. Once per application: when
// Qt's texts are already translated (by an earlier call, the host or a module), nothing is
// added, and no translator already installed is ever removed. A missing catalogue leaves the
// texts as they are.
void installQtTranslations();

}  // namespace mercalis
