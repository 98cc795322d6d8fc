#pragma once
// The picture of a product, downloaded from the picture server whose base address the support
// database holds (config_path.urlimagens) into a local folder, and shown in a picture control.
#include <QString>

#include "platform/http/HttpClient.h"

class QLabel;

namespace mercalis {

class TKestIBDatabase;
struct ZelSettings;

// ..\Imagens beside the program folder, created when missing; the user's cache folder (Imagens
// in it) when that one cannot be created or written; empty when neither can.
QString productImageFolder(const QString& programFolder);

// The download limits of the settings: ImageConnectTimeout, ImageTimeout, ImageMaxBytes.
HttpLimits productImageLimits(const ZelSettings& settings);

// Base + "/" + reference + ".png" when a HEAD request finds it, else ".jpg", downloaded into the
// folder as Temp.png or Temp.jpg and shown; empty then. Otherwise the picture is cleared, nothing
// failed is kept, and what the clerk reads instead is returned: no picture of the product, the
// picture server out of reach, no address, a body that is no picture... Without a folder nothing
// is requested and the picture stays as it was.
QString LoadProductImage(const TKestIBDatabase& connection, int reference, QLabel& picture, const QString& folder,
                         const HttpLimits& limits);
// The same with the folder beside the host's program and the limits of the settings.
QString LoadProductImage(const TKestIBDatabase& connection, int reference, QLabel& picture);

}  // namespace mercalis
