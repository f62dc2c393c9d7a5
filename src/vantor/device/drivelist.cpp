/*
 * Lists drive paths and volumes through one shared StallGuard, so a stall in either call makes
 * both return nothing until the overrun listing has ended.
 */
#include "device/drivelist.h"

#include "core/stallguard.h"

#include <QDir>
#include <QStorageInfo>
#include <QVariantMap>

namespace Vl::Tavix3::UI {

namespace {

std::shared_ptr<StallGuard> drivesGuard()
{
    // Built once; its texts are only marked for translation here and are translated when shown.
    static const StallNotice notice { "Vl::Tavix3::UI::DriveList",
        QT_TRANSLATE_NOOP("Vl::Tavix3::UI::DriveList", "Drives do not answer"),
        QT_TRANSLATE_NOOP("Vl::Tavix3::UI::DriveList", "Drives answer again") };
    return StallGuard::of(QStringLiteral("Drive list"), notice);
}

} // namespace

std::optional<QStringList> DriveList::paths(const Source& source)
{
    return drivesGuard()->run<QStringList>([source]() {
        // A test source still runs under the guard, so it goes through the same timeout path as
        // the platform listing.
        if (source)
            return source();
        QStringList paths;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
            paths << QDir(volume.rootPath()).absolutePath();
        return paths;
    });
}

std::optional<QVariantList> DriveList::volumes()
{
    return drivesGuard()->run<QVariantList>([]() {
        QVariantList list;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            // Volumes that are invalid or have no file-system type are left out.
            if (!volume.isValid() || volume.fileSystemType().isEmpty())
                continue;
            const QString root = volume.rootPath();
            const QString name = volume.displayName();
            QVariantMap entry;
            // Example: root "/media/usb" with display name "STICK" gives "/media/usb STICK". Where
            // the display name equals the root, only the root is shown.
            entry.insert(QStringLiteral("DisplayName"), name != root ? root + QLatin1Char(' ') + name : root);
            entry.insert(QStringLiteral("Name"), volume.name());
            entry.insert(QStringLiteral("RootPath"), root);
            list.append(entry);
        }
        return list;
    });
}

} // namespace Vl::Tavix3::UI
