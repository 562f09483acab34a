#include "app/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace tt::app {

QString ExecutableFolder::path() const { return QCoreApplication::applicationDirPath(); }

std::string ExecutableFolder::filePath(std::string_view name) const
{
    const QString file = QDir(path()).absoluteFilePath(QString::fromUtf8(name.data(), qsizetype(name.size())));
    return QFile::encodeName(file).toStdString();
}

}  // namespace tt::app
