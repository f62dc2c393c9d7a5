#pragma once

#include "sequence/sortfilterproxymodel.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <optional>

namespace Vl::Tavix3::UI {

// The file chooser's model of a folder listing, and the file store of sequence and starting-list
// documents in the data folders "/Custom" (internal memory), "/USB" and "/Temp". The store keeps no
// state: every call reads the folders afresh, each through the folder's wait (FolderAccess), so that a
// folder that does not answer costs a caller at most that wait, once.
class FileSystemProxyModel : public SortFilterProxyModel
{
    Q_OBJECT

public:
    // The two kinds of stored document.
    enum class DocumentKind { Sequence, StartingList };

    // Larger files are refused unread, and no larger document is stored: no sequence or starting list
    // comes near this size.
    static constexpr qint64 kMaxDocumentSize = 4 * 1024 * 1024;

    explicit FileSystemProxyModel(QObject* parent = nullptr);

    // Creates the Temp, Custom and USB folders under the application-data folder.
    static void createAppDataFolders();
    static QString getCustomFolderPath();
    static QString getUsbFolderPath();
    static QString getTempFolderPath();

    // Absolute path of the file of the Custom folder whose document matches, or an empty text. Where
    // several match (copies of a file, or a store interrupted before it removed the older version), the
    // newest is found; none when the folder cannot be read whole. Looking never changes the folder.
    static QString findCustomSequenceFileByName(const QString& name);
    static QString findCustomStartingListFileByName(const QString& name);

    // Every non-empty document of the Custom folder, then of the USB folder: every file, also where
    // several hold one identifier; of a folder that stops answering, those read before it stopped.
    static QList<QJsonDocument> loadAllDocuments();

    // The matching document of the Custom folder (the newest, as above), else the first of the USB
    // folder, or an empty document (also when the Custom folder cannot be read whole).
    static QJsonDocument findSequenceDocumentById(const QString& id);
    static QJsonDocument findSequenceDocumentByName(const QString& name);
    static QJsonDocument findStartingListDocumentById(const QString& id);
    static QJsonDocument findStartingListDocumentByName(const QString& name);

    // One sequence document, or an empty document when the file is none.
    static QJsonDocument loadSequenceDocument(const QString& fileName);
    // A starting-list document read from a file chosen by the operator: a workbook row by row, any
    // other file as JSON. problem receives, in the operator's language, why the file must not become
    // the active starting list even where a document is returned; it is empty when nothing stands
    // against it beyond the validation of the document itself. notice receives what the operator is
    // told once the list is in force (rows of a workbook left out because they are hidden).
    static QJsonDocument importStartingList(
        const QString& fileName, QString* problem = nullptr, QString* notice = nullptr);
    // True for the file names the workbook import reads (last suffix "xls" or "xlsx", case-sensitive).
    static bool isWorkbookFileName(const QString& fileName);

    // Any stored file as JSON: a null document when it cannot be opened, is too large, does not parse
    // or its folder does not answer.
    static QJsonDocument readJsonDocument(const QString& fileName);
    // The JSON files of a folder, in listing order; empty when the folder does not exist or does not
    // answer.
    static QStringList listDocumentFiles(const QString& folder);
    // Removes one file of the store; false when it cannot be removed or its folder does not answer.
    static bool removeCustomFile(const QString& path);

    // Stores a document received from a remote client in the Custom folder as
    // "<Sequence|StartingList>_<n>_HH_mm_ss.json", n the first number not yet taken, and then removes
    // the older files holding the same identifier. A document whose indented form would be larger than
    // kMaxDocumentSize is refused, and so is a store into a Custom folder that cannot be read whole.
    // Returns the new file's path; on failure an empty text with the reason in error, and the folder as
    // it was: every file there before is there still, the new one is not (unless the folder stopped
    // answering between writing it and removing the older ones).
    static QString storeCustomDocument(DocumentKind kind, const QJsonObject& document, QString* error = nullptr,
        const QTime& time = QTime::currentTime());
    // Removes every file of the Custom folder holding the identifier, except keep: a deleted or replaced
    // document leaves no older version behind. All or nothing: when one of the files cannot be removed,
    // or the folder cannot be read whole, the result is false and every one of them stays. removed
    // counts the files removed.
    static bool removeCustomFilesById(
        DocumentKind kind, const QString& id, const QString& keep = QString(), int* removed = nullptr);

    // The device's folders under readable names: the file name of the internal configuration folder
    // and of the USB stick's mount; any other value unchanged.
    Q_INVOKABLE QVariant convertPathString(const QVariant& value, const QVariant& path) const;

    // The file URL of the Custom folder (internal memory) or of the USB folder.
    Q_INVOKABLE QString getPathString(bool internalMemory) const;
    Q_INVOKABLE QStringList getMultiPathString(bool internalMemory) const;
    Q_INVOKABLE QString getSequenceId(const QString& fileName) const;
    Q_INVOKABLE QString getSequenceName(const QString& fileName) const;
    Q_INVOKABLE QString getStartingListId(const QString& fileName) const;
    Q_INVOKABLE QString getStartingListName(const QString& fileName) const;

    // Role numbers of the folder listing the screens use.
    static constexpr int kFileNameRole = Qt::UserRole + 1;
    static constexpr int kFilePathRole = Qt::UserRole + 2;

    // The file name, shown under its readable name; every other role unchanged.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    // Hides the file system's "lost+found".
    bool filterAcceptsRowCustom(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // A file read as JSON, and whether its folder answered at all.
    struct DocumentRead
    {
        QJsonDocument document;
        bool answered = false;
    };
    static DocumentRead readDocument(const QString& fileName);
    // A document of the Custom folder with its file.
    struct StoredDocument
    {
        QString path;
        QJsonDocument document;
        QDateTime modified;
    };
    // Every document of the Custom folder, in listing order; complete tells whether the folder
    // answered for every file.
    static QList<StoredDocument> readCustomDocuments(bool* complete);
    // The files of the Custom folder holding the identifier; nothing when the folder could not be
    // read whole.
    static std::optional<QStringList> customFilesOf(DocumentKind kind, const QString& id);
    // Removes all of the files or none (see removeCustomFilesById).
    static bool removeCustomFiles(const QStringList& paths);
    // Of the documents that match, the newest (of equal times the last by path); null when none does.
    static const StoredDocument* newestMatch(
        const QList<StoredDocument>& documents, DocumentKind kind, bool byId, const QString& text);
    static QString findCustomFile(DocumentKind kind, bool byId, const QString& text);
    static QJsonDocument findDocument(DocumentKind kind, bool byId, const QString& text);
};

} // namespace Vl::Tavix3::UI
