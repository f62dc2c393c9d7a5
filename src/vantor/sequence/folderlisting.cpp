/*
 * A list model of the files in one folder, sorted by name and read through FolderAccess::list.
 * setFolder clears the rows, sets Loading, lists at once and then starts a repeating timer that
 * calls relist. relist replaces the rows only when a path or a modification time differs. It
 * leaves rows and status alone when the folder does not answer. Status is Null without a folder
 * and Ready after the first answer.
 */
#include "sequence/folderlisting.h"

#include <algorithm>

namespace Vl::Tavix3::UI {

FolderListing::FolderListing(QObject* parent)
    : QAbstractListModel(parent)
{
    // The timer repeats at this interval but is started only by setFolder, so a model without a
    // folder never lists.
    m_relist.setInterval(kRelistMs);
    connect(&m_relist, &QTimer::timeout, this, &FolderListing::relist);
}

void FolderListing::setFolder(const QUrl& folder)
{
    // An equal URL changes nothing, so setting the same folder again neither resets the rows nor
    // lists again.
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit folderChanged();
    beginResetModel();
    // countChanged is emitted only if rows existed, because clearing an empty list leaves count at
    // 0.
    const bool hadEntries = !m_entries.isEmpty();
    m_entries.clear();
    endResetModel();
    if (hadEntries)
        emit countChanged();
    // An empty URL stops the relisting and marks the model as having no folder.
    if (m_folder.isEmpty()) {
        m_relist.stop();
        setStatus(Null);
        return;
    }
    setStatus(Loading);
    relist();
    m_relist.start();
}

void FolderListing::relist()
{
    const QString path = m_folder.toLocalFile();
    // toLocalFile is empty for a URL that is not a local file, so nothing is listed and status
    // stays Loading.
    if (path.isEmpty())
        return;
    const std::optional<QList<FolderAccess::Entry>> listed = FolderAccess::list(path, {}, QDir::Name);
    // A folder that did not answer keeps the earlier rows and status. The timer tries again on its
    // next tick.
    if (!listed)
        return;
    const auto same = [](const FolderAccess::Entry& a, const FolderAccess::Entry& b) {
        return a.path == b.path && a.modified == b.modified;
    };
    // Sizes are compared first so that std::equal never reads past the end of m_entries.
    const bool changed
        = listed->size() != m_entries.size() || !std::equal(listed->cbegin(), listed->cend(), m_entries.cbegin(), same);
    if (changed) {
        const int before = count();
        beginResetModel();
        m_entries = *listed;
        endResetModel();
        // A listing can change without changing its count, for example when one file replaces
        // another. The rows are then reset but countChanged is not emitted.
        if (count() != before)
            emit countChanged();
    }
    setStatus(Ready);
}

void FolderListing::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

// A flat list: any valid parent has no rows under it.
int FolderListing::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant FolderListing::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const FolderAccess::Entry& entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case FileNameRole:
        // DisplayRole and fileName both give the text after the last '/', so "/a/b/c.txt" gives
        // "c.txt".
        return entry.path.section(QLatin1Char('/'), -1);
    case FilePathRole:
        return entry.path;
    default:
        return {};
    }
}

QHash<int, QByteArray> FolderListing::roleNames() const
{
    return { { FileNameRole, QByteArrayLiteral("fileName") }, { FilePathRole, QByteArrayLiteral("filePath") } };
}

} // namespace Vl::Tavix3::UI
