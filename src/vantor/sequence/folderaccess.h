#pragma once

#include "core/stallguard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Vl::Tavix3::UI {

// The folders of the file store under the application-data folder ("/Custom", the internal memory;
// "/USB", which stands for a USB stick; "/Temp") and every access to the files in them or in a file
// the operator chose. Each goes through the StallGuard of its folder: a folder on a drive that stops
// answering costs a caller at most the guard's wait, once, and the operator hears which folder it is.
class FolderAccess
{
    Q_DECLARE_TR_FUNCTIONS(Vl::Tavix3::UI::FolderAccess)

public:
    static QString customFolderPath();
    static QString usbFolderPath();
    static QString tempFolderPath();

    // The guard of the folder that holds path: the internal memory, the USB folder, or the folder of
    // a file elsewhere.
    static std::shared_ptr<StallGuard> guardOf(const QString& path);

    // Runs work on the files of the folder that holds path (see StallGuard::run). Whatever work
    // captures, it captures by value: it may outlive its caller.
    template <typename T>
    static std::optional<T> run(const QString& path, const std::function<T(StallGuard::Watch&)>& work)
    {
        return guardOf(path)->run<T>(work);
    }

    // A file of a folder listing.
    struct Entry
    {
        QString path;
        QDateTime modified;
    };
    // The files (QDir::Files) of the folder whose names match one of the patterns (every file without
    // patterns), each once, in the order sort asks for (QDir::NoSort: the listing's own); a folder that
    // does not exist lists as empty. Nothing when the folder does not answer.
    static std::optional<QList<Entry>> list(
        const QString& folder, const QStringList& patterns, QDir::SortFlags sort = QDir::NoSort);

    // A whole file, read within a bound.
    struct FileRead
    {
        enum class Status { Read, CannotOpen, TooLarge, NoAnswer };
        Status status = Status::NoAnswer;
        QByteArray bytes;
        qint64 size = 0; // of a file too large
    };
    static FileRead readFile(const QString& path, qint64 maxBytes);
};

} // namespace Vl::Tavix3::UI
