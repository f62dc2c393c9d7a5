#include "sequence/filesystemproxymodel.h"

#include "core/exceptionhandler.h"
#include "sequence/folderaccess.h"
#include "sequence/indentedjson.h"
#include "sequence/startinglistworkbook.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSaveFile>
#include <QUrl>

#include <exception>

namespace Vl::Tavix3::UI {

namespace {

struct DocumentKeys
{
    QString name;
    QString id;
    QString filePrefix;
};

DocumentKeys keysOf(FileSystemProxyModel::DocumentKind kind)
{
    if (kind == FileSystemProxyModel::DocumentKind::Sequence)
        return { QStringLiteral("SequenceName"), QStringLiteral("SequenceId"), QStringLiteral("Sequence_") };
    return { QStringLiteral("StartingListName"), QStringLiteral("StartingListId"), QStringLiteral("StartingList_") };
}

const QStringList kDocumentPatterns { QStringLiteral("*.json"), QStringLiteral("*.JSON") };

bool isEmptyDocument(const QJsonDocument& document)
{
    return document.isNull() || (document.isObject() && document.object().isEmpty())
        || (document.isArray() && document.array().isEmpty());
}

// A document of the kind matches when it has both keys and the searched one holds exactly the text.
bool matches(const QJsonDocument& document, const DocumentKeys& keys, bool byId, const QString& text)
{
    const QJsonObject object = document.object();
    const QJsonValue name = object.value(keys.name);
    const QJsonValue id = object.value(keys.id);
    if (name.isUndefined() || id.isUndefined())
        return false;
    const QJsonValue searched = byId ? id : name;
    return searched.isString() && searched.toString() == text;
}

// A name beside the file that no listing of documents shows and no file holds yet.
QString hiddenNameBeside(const QString& path)
{
    const QFileInfo info(path);
    const QString base = QStringLiteral("%1/.%2.removing").arg(info.absolutePath(), info.fileName());
    QString name = base;
    for (int number = 2; QFileInfo::exists(name); ++number)
        name = base + QString::number(number);
    return name;
}

// Removes every one of the files or none: each is first moved to a hidden name beside it, and only
// once all of them are out of the way are they removed for good. A file that cannot be moved puts
// back the ones moved before it, under their own names and with their own times, so that every
// lookup finds what it found before. Runs on the folder's own thread (FolderAccess).
bool removeAllOrNone(const QStringList& paths)
{
    QStringList hidden;
    for (const QString& path : paths) {
        const QString name = hiddenNameBeside(path);
        if (QFile::rename(path, name)) {
            hidden << name;
            continue;
        }
        qWarning().noquote() << "Cannot remove" << path << "- the other files of the set stay as well";
        for (int i = hidden.size() - 1; i >= 0; --i) {
            if (!QFile::rename(hidden.at(i), paths.at(i)))
                qWarning().noquote() << "Cannot put back" << paths.at(i) << "from" << hidden.at(i);
        }
        return false;
    }
    for (const QString& name : qAsConst(hidden)) {
        // Out of every listing already: a file that stays here is only a hidden leftover.
        if (!QFile::remove(name))
            qWarning().noquote() << "Cannot remove" << name;
    }
    return true;
}

} // namespace

FileSystemProxyModel::FileSystemProxyModel(QObject* parent)
    : SortFilterProxyModel(parent)
{
}

void FileSystemProxyModel::createAppDataFolders()
{
    // A folder that does not answer is not waited for: the start goes on, and the operator hears of it.
    for (const QString& folder : { getTempFolderPath(), getCustomFolderPath(), getUsbFolderPath() })
        FolderAccess::run<bool>(folder, [folder](StallGuard::Watch&) { return QDir().mkpath(folder); });
}

QString FileSystemProxyModel::getCustomFolderPath() { return FolderAccess::customFolderPath(); }

QString FileSystemProxyModel::getUsbFolderPath() { return FolderAccess::usbFolderPath(); }

QString FileSystemProxyModel::getTempFolderPath() { return FolderAccess::tempFolderPath(); }

QStringList FileSystemProxyModel::listDocumentFiles(const QString& folder)
{
    QStringList files;
    for (const FolderAccess::Entry& entry :
        FolderAccess::list(folder, kDocumentPatterns).value_or(QList<FolderAccess::Entry>()))
        files << entry.path;
    return files;
}

QJsonDocument FileSystemProxyModel::readJsonDocument(const QString& fileName)
{
    return readDocument(fileName).document;
}

FileSystemProxyModel::DocumentRead FileSystemProxyModel::readDocument(const QString& fileName)
{
    const FolderAccess::FileRead read = FolderAccess::readFile(fileName, kMaxDocumentSize);
    switch (read.status) {
    case FolderAccess::FileRead::Status::Read:
        return { QJsonDocument::fromJson(read.bytes), true };
    case FolderAccess::FileRead::Status::TooLarge:
        qWarning() << "Refused oversized document" << fileName << read.size;
        return { {}, true };
    case FolderAccess::FileRead::Status::CannotOpen:
        return { {}, true };
    case FolderAccess::FileRead::Status::NoAnswer:
        break;
    }
    return { {}, false };
}

QList<FileSystemProxyModel::StoredDocument> FileSystemProxyModel::readCustomDocuments(bool* complete)
{
    QList<StoredDocument> documents;
    const std::optional<QList<FolderAccess::Entry>> entries
        = FolderAccess::list(getCustomFolderPath(), kDocumentPatterns);
    bool answered = entries.has_value();
    for (const FolderAccess::Entry& entry : entries.value_or(QList<FolderAccess::Entry>())) {
        const DocumentRead read = readDocument(entry.path);
        answered = answered && read.answered;
        documents.append({ entry.path, read.document, entry.modified });
    }
    if (complete)
        *complete = answered;
    return documents;
}

const FileSystemProxyModel::StoredDocument* FileSystemProxyModel::newestMatch(
    const QList<StoredDocument>& documents, DocumentKind kind, bool byId, const QString& text)
{
    const DocumentKeys keys = keysOf(kind);
    const StoredDocument* newest = nullptr;
    for (const StoredDocument& stored : documents) {
        if (!matches(stored.document, keys, byId, text))
            continue;
        if (!newest || stored.modified > newest->modified
            || (stored.modified == newest->modified && stored.path > newest->path))
            newest = &stored;
    }
    return newest;
}

QString FileSystemProxyModel::findCustomFile(DocumentKind kind, bool byId, const QString& text)
{
    // Of a folder read only in part, the match found might not be the newest: none is found.
    bool complete = false;
    const QList<StoredDocument> documents = readCustomDocuments(&complete);
    const StoredDocument* found = complete ? newestMatch(documents, kind, byId, text) : nullptr;
    return found ? found->path : QString();
}

std::optional<QStringList> FileSystemProxyModel::customFilesOf(DocumentKind kind, const QString& id)
{
    const DocumentKeys keys = keysOf(kind);
    bool complete = false;
    const QList<StoredDocument> documents = readCustomDocuments(&complete);
    if (!complete)
        return std::nullopt;
    QStringList paths;
    for (const StoredDocument& stored : documents) {
        if (matches(stored.document, keys, true, id))
            paths << stored.path;
    }
    return paths;
}

bool FileSystemProxyModel::removeCustomFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return true;
    return FolderAccess::run<bool>(getCustomFolderPath(), [paths](StallGuard::Watch&) {
        return removeAllOrNone(paths);
    }).value_or(false);
}

bool FileSystemProxyModel::removeCustomFilesById(
    DocumentKind kind, const QString& id, const QString& keep, int* removed)
{
    if (removed)
        *removed = 0;
    // A folder that could not be read whole may hold files of the identifier that stay: none goes.
    std::optional<QStringList> paths = customFilesOf(kind, id);
    if (!paths)
        return false;
    paths->removeAll(keep);
    if (!removeCustomFiles(*paths))
        return false;
    if (removed)
        *removed = paths->size();
    return true;
}

QString FileSystemProxyModel::findCustomSequenceFileByName(const QString& name)
{
    return findCustomFile(DocumentKind::Sequence, false, name);
}

QString FileSystemProxyModel::findCustomStartingListFileByName(const QString& name)
{
    return findCustomFile(DocumentKind::StartingList, false, name);
}

bool FileSystemProxyModel::removeCustomFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    return FolderAccess::run<bool>(path, [path](StallGuard::Watch&) { return QFile::remove(path); }).value_or(false);
}

QList<QJsonDocument> FileSystemProxyModel::loadAllDocuments()
{
    // What a folder that stops answering gave before it stopped is listed.
    QList<QJsonDocument> documents;
    for (const StoredDocument& stored : readCustomDocuments(nullptr)) {
        if (!isEmptyDocument(stored.document))
            documents << stored.document;
    }
    for (const QString& path : listDocumentFiles(getUsbFolderPath())) {
        const QJsonDocument document = readJsonDocument(path);
        if (!isEmptyDocument(document))
            documents << document;
    }
    return documents;
}

QJsonDocument FileSystemProxyModel::findDocument(DocumentKind kind, bool byId, const QString& text)
{
    const DocumentKeys keys = keysOf(kind);
    bool complete = false;
    const QList<StoredDocument> documents = readCustomDocuments(&complete);
    if (!complete)
        return {};
    if (const StoredDocument* found = newestMatch(documents, kind, byId, text))
        return found->document;
    for (const QString& path : listDocumentFiles(getUsbFolderPath())) {
        const QJsonDocument document = readJsonDocument(path);
        if (matches(document, keys, byId, text))
            return document;
    }
    return {};
}

QJsonDocument FileSystemProxyModel::findSequenceDocumentById(const QString& id)
{
    return findDocument(DocumentKind::Sequence, true, id);
}

QJsonDocument FileSystemProxyModel::findSequenceDocumentByName(const QString& name)
{
    return findDocument(DocumentKind::Sequence, false, name);
}

QJsonDocument FileSystemProxyModel::findStartingListDocumentById(const QString& id)
{
    return findDocument(DocumentKind::StartingList, true, id);
}

QJsonDocument FileSystemProxyModel::findStartingListDocumentByName(const QString& name)
{
    return findDocument(DocumentKind::StartingList, false, name);
}

QJsonDocument FileSystemProxyModel::loadSequenceDocument(const QString& fileName)
{
    const QJsonDocument document = readJsonDocument(fileName);
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("SequenceName")).isUndefined()
        && object.value(QStringLiteral("SequenceId")).isUndefined())
        return {};
    return document;
}

bool FileSystemProxyModel::isWorkbookFileName(const QString& fileName)
{
    // The last suffix decides: "Race 12.05.2027.xlsx" is a workbook.
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx");
}

QJsonDocument FileSystemProxyModel::importStartingList(const QString& fileName, QString* problem, QString* notice)
{
    if (problem)
        problem->clear();
    if (notice)
        notice->clear();
    try {
        if (isWorkbookFileName(fileName))
            return StartingListWorkbook::read(fileName, problem, notice);
        const DocumentRead read = readDocument(fileName);
        if (!read.answered) {
            if (problem)
                *problem = tr("The file's folder does not answer");
            return {};
        }
        const QJsonDocument document = read.document;
        const QJsonObject object = document.object();
        if (object.value(QStringLiteral("StartingListName")).isUndefined()
            && object.value(QStringLiteral("StartingListId")).isUndefined()) {
            if (problem)
                *problem = tr("The file holds no starting list");
            return {};
        }
        return document;
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::FileSystemProxyModel::importStartingList");
        if (problem)
            *problem = tr("The file holds no starting list");
        return {};
    }
}

QString FileSystemProxyModel::storeCustomDocument(
    DocumentKind kind, const QJsonObject& document, QString* error, const QTime& time)
{
    const auto fail = [error](const QString& reason) {
        qWarning().noquote() << "Document not stored:" << reason;
        if (error)
            *error = reason;
        return QString();
    };

    // Only what the store reads back is written. The indented form is sized before it is made: it can
    // be many times the size of the request.
    const QString tooLarge = QStringLiteral("larger than the %1 bytes the store reads").arg(kMaxDocumentSize);
    if (IndentedJson::addedBytes(document, kMaxDocumentSize) > kMaxDocumentSize)
        return fail(tooLarge);
    const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
    if (bytes.size() > kMaxDocumentSize)
        return fail(tooLarge);

    const DocumentKeys keys = keysOf(kind);
    const QString folder = getCustomFolderPath();
    // The older files of the identifier are known before anything is written: a folder that cannot be
    // read whole is not written either.
    const QJsonValue id = document.value(keys.id);
    QStringList older;
    if (!document.value(keys.name).isUndefined() && id.isString()) {
        const std::optional<QStringList> found = customFilesOf(kind, id.toString());
        if (!found)
            return fail(QStringLiteral("%1 cannot be read").arg(folder));
        older = *found;
    }
    const QString prefix = keys.filePrefix;
    const QString timeText = time.toString(QStringLiteral("_HH_mm_ss"));
    // Written on the folder's own thread: a folder that does not answer is given up, and a write
    // given up before its file was complete leaves no file behind.
    struct Written
    {
        QString path;
        QString error;
    };
    const std::optional<Written> written
        = FolderAccess::run<Written>(folder, [folder, prefix, timeText, bytes](StallGuard::Watch& watch) -> Written {
              if (!QDir().mkpath(folder))
                  return { QString(), QStringLiteral("cannot create %1").arg(folder) };
              // Two documents stored within one second get different numbers instead of overwriting each
              // other.
              constexpr int kMaxNumber = 999;
              QString path;
              for (int number = 1; number <= kMaxNumber && path.isEmpty(); ++number) {
                  const QString candidate
                      = QStringLiteral("%1/%2%3%4.json").arg(folder, prefix, QString::number(number), timeText);
                  if (!QFileInfo::exists(candidate))
                      path = candidate;
              }
              if (path.isEmpty())
                  return { QString(), QStringLiteral("no free file name") };
              QSaveFile file(path);
              if (!file.open(QIODevice::WriteOnly))
                  return { QString(), file.errorString() };
              if (file.write(bytes) != bytes.size())
                  return { QString(), file.errorString() };
              if (watch.givenUp()) {
                  file.cancelWriting();
                  return { QString(), QStringLiteral("given up") };
              }
              if (!file.commit())
                  return { QString(), file.errorString() };
              return { path, QString() };
          });
    if (!written)
        return fail(QStringLiteral("%1 does not answer").arg(folder));
    if (written->path.isEmpty())
        return fail(written->error);
    const QString path = written->path;

    // Only now that the new file is complete do the older ones of the same identifier go: a lookup
    // meanwhile finds the new file, the newest of the identifier, and never none.
    if (!removeCustomFiles(older)) {
        // The older files all stayed; the new one goes, and the folder is as it was.
        if (!removeCustomFile(path))
            qWarning().noquote() << "Cannot remove" << path;
        return fail(QStringLiteral("cannot remove an older file of %1").arg(id.toString()));
    }
    return path;
}

QVariant FileSystemProxyModel::convertPathString(const QVariant& value, const QVariant& path) const
{
    if (!value.isValid() || !path.isValid())
        return value;
    const QString text = value.toString();
    const QString pathText = path.toString();
    if (text.startsWith(QLatin1String("config")) && pathText == QLatin1String("/tmp/media/config"))
        return tr("Vantor Configurations Folder");
    if (text.startsWith(QLatin1String("usbhd")) && pathText.startsWith(QLatin1String("/tmp/media/usbhd")))
        return tr("USB Flash Drive");
    return value;
}

QVariant FileSystemProxyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == kFileNameRole)
        return convertPathString(
            SortFilterProxyModel::data(index, kFileNameRole), SortFilterProxyModel::data(index, kFilePathRole));
    return SortFilterProxyModel::data(index, role);
}

bool FileSystemProxyModel::filterAcceptsRowCustom(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* model = sourceModel();
    if (!model)
        return true;
    return model->data(model->index(sourceRow, 0, sourceParent), kFileNameRole).toString()
        != QLatin1String("lost+found");
}

QString FileSystemProxyModel::getPathString(bool internalMemory) const
{
    // "file:///" and an absolute path that starts with "/" would make four slashes, a URL under which the
    // folder model lists nothing.
    return QUrl::fromLocalFile(internalMemory ? getCustomFolderPath() : getUsbFolderPath()).toString();
}

QStringList FileSystemProxyModel::getMultiPathString(bool internalMemory) const
{
    return { getPathString(internalMemory) };
}

QString FileSystemProxyModel::getSequenceId(const QString& fileName) const
{
    return readJsonDocument(fileName).object().value(QStringLiteral("SequenceId")).toString();
}

QString FileSystemProxyModel::getSequenceName(const QString& fileName) const
{
    return readJsonDocument(fileName).object().value(QStringLiteral("SequenceName")).toString();
}

QString FileSystemProxyModel::getStartingListId(const QString& fileName) const
{
    return readJsonDocument(fileName).object().value(QStringLiteral("StartingListId")).toString();
}

QString FileSystemProxyModel::getStartingListName(const QString& fileName) const
{
    if (isWorkbookFileName(fileName))
        return QFileInfo(fileName).completeBaseName();
    return readJsonDocument(fileName).object().value(QStringLiteral("StartingListName")).toString();
}

} // namespace Vl::Tavix3::UI
