#pragma once

#include "sequence/folderaccess.h"

#include <QAbstractListModel>
#include <QList>
#include <QTimer>
#include <QUrl>

namespace Vl::Tavix3::UI {

// The files of one folder for the file choosers, by name, with the roles the screens read
// ("fileName", "filePath"). The folder is listed through its StallGuard (FolderAccess), and listed
// again every kRelistMs while the model lives, so that files copied in or removed show up, on network
// mounts as well. A folder that does not answer keeps what was listed before, and the operator hears
// of it; nothing of the model waits on the folder after that, not even its end.
class FolderListing : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Null: no folder; Loading: not listed yet (or the folder has not answered yet); Ready: listed.
    enum Status { Null, Ready, Loading };
    Q_ENUM(Status)
    enum Role { FileNameRole = Qt::UserRole + 1, FilePathRole = Qt::UserRole + 2 };

    static constexpr int kRelistMs = 2000;

    explicit FolderListing(QObject* parent = nullptr);

    QUrl folder() const { return m_folder; }
    void setFolder(const QUrl& folder);
    Status status() const { return m_status; }
    int count() const { return int(m_entries.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Lists the folder now.
    Q_INVOKABLE void relist();

    // for unit testing: how often the folder is listed again (normally kRelistMs)
    void setRelistIntervalMs(int ms) { m_relist.setInterval(ms); }

signals:
    void folderChanged();
    void statusChanged();
    void countChanged();

private:
    void setStatus(Status status);

    QUrl m_folder;
    Status m_status = Null;
    QList<FolderAccess::Entry> m_entries;
    QTimer m_relist;
};

} // namespace Vl::Tavix3::UI
