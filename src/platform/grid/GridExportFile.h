#pragma once
// The file an export writes, with every failure said in the user's words: which file, and why.
#include <QByteArray>
#include <QString>

namespace mercalis {

// "Não foi possível gravar o arquivo PATH: REASON.", the reason read from the system's error
// number (a missing folder, no permission, a full disk...).
QString writeFailureText(const QString& path, int error);

// A file opened for writing (created or emptied); raises Error with writeFailureText.
class ExportFile {
 public:
  explicit ExportFile(const QString& path);
  ~ExportFile();
  ExportFile(const ExportFile&) = delete;
  ExportFile& operator=(const ExportFile&) = delete;

  void write(const QByteArray& bytes);
  void close();   // raises when what was written could not reach the disk
  void remove();  // closes and deletes it (a stopped export)

  // Raises as the constructor would when the file cannot be opened for writing; an existing
  // file is left as it is, a new one stays empty.
  static void checkWritable(const QString& path);

 private:
  QString path_;
  int fd_ = -1;
};

}  // namespace mercalis
