/*
 * Maps a file path to the stall guard of the folder that holds it, and runs file work through that
 * guard so that a drive that stops answering delays a caller rather than blocking it. guardOf
 * chooses the guard from the path's text alone: the Custom folder, the USB folder, or otherwise
 * the path's parent folder. list and readFile wrap their work in lambdas that capture by value and
 * pass them to run, which hands them to that guard. readFile reports progress to the guard's watch
 * after each piece it reads, and stops reading once the watch has given up.
 */
#include "sequence/folderaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>

namespace Vl::Tavix3::UI {

namespace {

const char* const kContext = "Vl::Tavix3::UI::FolderAccess";

// Each notice pairs a "does not answer" text with an "answers again" text, and guardOf picks which
// pair a guard gets. The texts are marked with QT_TRANSLATE_NOOP under the same context as
// kContext.
const StallNotice kCustomNotice { kContext,
    QT_TRANSLATE_NOOP("Vl::Tavix3::UI::FolderAccess", "Internal memory does not answer"),
    QT_TRANSLATE_NOOP("Vl::Tavix3::UI::FolderAccess", "Internal memory answers again") };
const StallNotice kUsbNotice { kContext,
    QT_TRANSLATE_NOOP("Vl::Tavix3::UI::FolderAccess", "USB folder does not answer"),
    QT_TRANSLATE_NOOP("Vl::Tavix3::UI::FolderAccess", "USB folder answers again") };
const StallNotice kOtherNotice { kContext,
    QT_TRANSLATE_NOOP("Vl::Tavix3::UI::FolderAccess", "A folder does not answer"),
    QT_TRANSLATE_NOOP("Vl::Tavix3::UI::FolderAccess", "The folder answers again") };

// Reads come in pieces of this size, each a sign that the drive still answers.
constexpr qint64 kReadPiece = 1024 * 1024;

QString appDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

// The trailing slash keeps a sibling that only shares a prefix out: "/data/USB2/a" is not in
// "/data/USB", while "/data/USB" itself and "/data/USB/a" are.
bool isIn(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString FolderAccess::customFolderPath() { return appDataFolder() + QStringLiteral("/Custom"); }

QString FolderAccess::usbFolderPath() { return appDataFolder() + QStringLiteral("/USB"); }

QString FolderAccess::tempFolderPath() { return appDataFolder() + QStringLiteral("/Temp"); }

std::shared_ptr<StallGuard> FolderAccess::guardOf(const QString& path)
{
    // Only the text of the path is looked at: asking the file system where a path leads could be
    // what waits.
    const QString clean = QDir::cleanPath(path);
    const QString custom = customFolderPath();
    if (isIn(clean, custom))
        return StallGuard::of(QStringLiteral("Internal memory %1").arg(custom), kCustomNotice);
    const QString usb = usbFolderPath();
    if (isIn(clean, usb))
        return StallGuard::of(QStringLiteral("USB folder %1").arg(usb), kUsbNotice);
    // Drops the last path part, so "/media/stick/a.txt" gives "/media/stick". A file at the root,
    // such as "/a.txt", gives an empty section, which is shown as "/".
    const QString folder = clean.section(QLatin1Char('/'), 0, -2);
    return StallGuard::of(
        QStringLiteral("Folder %1").arg(folder.isEmpty() ? QStringLiteral("/") : folder), kOtherNotice);
}

std::optional<QList<FolderAccess::Entry>> FolderAccess::list(
    const QString& folder, const QStringList& patterns, QDir::SortFlags sort)
{
    // When the guard gives up, run returns nothing, and so does list. Callers can therefore tell a
    // stalled folder apart from an empty one.
    return run<QList<Entry>>(folder, [folder, patterns, sort](StallGuard::Watch&) {
        QList<Entry> entries;
        const QDir dir(folder);
        // A folder that does not exist answers with an empty list, not with nothing.
        if (!dir.exists())
            return entries;
        // Patterns that differ only in letter case list a file twice where the file system ignores
        // case: each file is taken once.
        QSet<QString> seen;
        // QDir::Files leaves directories out. An empty patterns list matches every file.
        for (const QFileInfo& info : dir.entryInfoList(patterns, QDir::Files, sort)) {
            const QString path = info.absoluteFilePath();
            if (seen.contains(path))
                continue;
            seen.insert(path);
            entries.append({ path, info.lastModified() });
        }
        return entries;
    });
}

FolderAccess::FileRead FolderAccess::readFile(const QString& path, qint64 maxBytes)
{
    // run yields nothing when the guard gave up. value_or then returns a default FileRead, whose
    // status is NoAnswer and whose bytes are empty.
    const std::optional<FileRead> read = run<FileRead>(path, [path, maxBytes](StallGuard::Watch& watch) {
        FileRead result;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.status = FileRead::Status::CannotOpen;
            return result;
        }
        // The size on open is checked first, so a file that is too large is never read. The
        // reported size is the one the file claims.
        if (file.size() > maxBytes) {
            result.status = FileRead::Status::TooLarge;
            result.size = file.size();
            return result;
        }
        // A file that grows while it is read is still cut at the bound.
        while (result.bytes.size() <= maxBytes && !watch.givenUp()) {
            // At most maxBytes + 1 bytes are ever asked for in total, and the extra byte shows
            // growth past the bound. With maxBytes of 1.5 MiB, the first piece is 1 MiB and the
            // second is min(1 MiB, 0.5 MiB + 1). If that second piece comes back full, the total
            // is 1.5 MiB + 1 bytes.
            const QByteArray piece = file.read(std::min(kReadPiece, maxBytes + 1 - result.bytes.size()));
            if (piece.isEmpty())
                break;
            result.bytes += piece;
            // Each piece tells the guard that the drive still answers, so a long read of a live
            // drive is not taken for a stall.
            watch.progress();
        }
        // Here size is the count actually read, which is maxBytes + 1 at most, not the file's
        // final length. The bytes are dropped.
        if (result.bytes.size() > maxBytes) {
            result.status = FileRead::Status::TooLarge;
            result.size = result.bytes.size();
            result.bytes.clear();
            return result;
        }
        result.status = FileRead::Status::Read;
        return result;
    });
    return read.value_or(FileRead());
}

} // namespace Vl::Tavix3::UI
