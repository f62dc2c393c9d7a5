// Backend: interval records, the test sequence, and the sequence and starting-list files.
#include "client/backend.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QUrl>

#include <exception>

namespace {

// Turns a Latin-1 key literal into the QString used for the JSON and map keys in this file.
QString key(const char* text) { return QString::fromLatin1(text); }

// The object of a sequence or starting-list file, the one whose list is under listKey; else what is
// wrong with the file, as the text to report. A file that cannot be read, is larger than any document
// of Vantor, does not parse (cut short, say) or is not such a document is refused whole, so that the
// editor keeps what it holds.
QString readJsonObject(const QString& path, const QString& listKey, QJsonObject& object)
{
    QFile file(path);
    // The message is returned for the caller to report; object is left untouched here.
    if (!file.open(QIODevice::ReadOnly))
        return Backend::tr("Error reading file %1").arg(path);
    // A file that grows while it is read is still cut at the bound.
    const QByteArray bytes = file.read(Backend::kMaxFileBytes + 1);
    // Reading one byte more than the bound tells a file over the bound apart from one that fills
    // it exactly.
    if (bytes.size() > Backend::kMaxFileBytes)
        return Backend::tr("File too large: %1").arg(path);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser's error text and byte offset go into the message to show where the file
        // breaks off.
        return Backend::tr("Error reading file %1: it is not complete JSON (%2 at byte %3)")
            .arg(path, error.errorString(), QString::number(error.offset));
    }
    // Assigned before the check, so object may be filled even when the no-list error is returned;
    // the callers here drop it on any error.
    object = document.object();
    // A document that is an array or is empty has an empty object(), which fails the array test
    // too.
    if (!document.isObject() || !object.value(listKey).isArray())
        return Backend::tr("Error reading file %1: it holds no \"%2\" list").arg(path, listKey);
    return QString();
}

// Writes the object as indented JSON; the old file stays untouched unless the new one is complete.
bool writeJsonObject(const QString& path, const QJsonObject& object)
{
    // QSaveFile writes to a separate file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    // A short write returns without commit, so the temporary file is thrown away and the target
    // keeps its old contents.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

QString Backend::localPath(const QString& fileName)
{
    // The file dialog hands a "file:" URL; its local path keeps the leading "/" and has its
    // percent-escapes decoded. Anything else is taken as a path already.
    const QUrl url(fileName);
    if (url.isLocalFile())
        return url.toLocalFile();
    return fileName;
}

void Backend::reportFileError(const QString& message)
{
    // Each file error is both logged without quotes and passed to the window through someError.
    qWarning().noquote() << message;
    emit someError(message);
}

// Reads the editor's rows, which use lowercase keys, into intervals; a missing key gives 0 or
// false.
QList<Backend::SemaInterval> Backend::mapsToIntervals(const QVariantList& list)
{
    QList<SemaInterval> intervals;
    for (const QVariant& row : list) {
        const QVariantMap map = row.toMap();
        SemaInterval interval;
        interval.color = map.value(key("color")).toInt();
        interval.sound = map.value(key("sound")).toInt();
        // The time is read as an int and only then widened to qint64.
        interval.time = qint64(map.value(key("time")).toInt());
        interval.isFalseStartWindow = map.value(key("isFalseStartWindow")).toBool();
        intervals << interval;
    }
    return intervals;
}

// Writes intervals with the capitalised keys of the sequence file, the names jsonToIntervals reads
// back.
QJsonArray Backend::intervalsToJson(const QList<SemaInterval>& intervals)
{
    QJsonArray array;
    for (const SemaInterval& interval : intervals) {
        array.append(QJsonObject {
            { key("Time"), qint64(interval.time) },
            { key("Sound"), interval.sound },
            { key("Color"), interval.color },
            { key("IsFalseStartWindow"), interval.isFalseStartWindow },
        });
    }
    return array;
}

void Backend::jsonToIntervals(const QJsonArray& array, QList<SemaInterval>& intervals)
{
    // Whatever the list held before is replaced, not appended to.
    intervals.clear();
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        SemaInterval interval;
        // A missing or non-numeric value reads as 0.
        interval.time = object.value(key("Time")).toInt();
        interval.sound = object.value(key("Sound")).toInt();
        interval.color = object.value(key("Color")).toInt();
        interval.isFalseStartWindow = object.value(key("IsFalseStartWindow")).toBool();
        intervals << interval;
    }
}

// Builds a fixed nine-step sequence from -10 s to +10 s whose false-start window covers -5 s to 0
// s; the list is rebuilt on each call.
QList<Backend::SemaInterval> Backend::testSequence()
{
    // Times in seconds; sounds: 0 silent, 1 bip, 3 long bip, 4 long boop; colours: 1 off, 2 red, 4 green.
    static const struct
    {
        qint64 time;
        int sound;
        int color;
        bool window;
    } rows[] = {
        { -10, 4, 2, false },
        { -5, 1, 4, true },
        { -4, 1, 4, true },
        { -3, 1, 4, true },
        { -2, 1, 4, true },
        { -1, 1, 4, true },
        { 0, 3, 4, true },
        { 5, 0, 2, false },
        { 10, 0, 1, false },
    };
    QList<SemaInterval> intervals;
    for (const auto& row : rows) {
        SemaInterval interval;
        interval.time = row.time;
        interval.sound = row.sound;
        interval.color = row.color;
        interval.isFalseStartWindow = row.window;
        intervals << interval;
    }
    return intervals;
}

// Turns editor rows into starting-list file entries; a bib number that is not a number reads as 0.
QJsonArray Backend::startingListToJson(const QVariantList& list)
{
    QJsonArray entries;
    for (const QVariant& row : list) {
        const QVariantMap map = row.toMap();
        QJsonObject entry {
            { key("BibNumber"), map.value(key("bibNumber")).toInt() },
            { key("Time"), map.value(key("time")).toString() },
        };
        const QString date = map.value(key("date")).toString();
        // Date is written only when it is set; loadStartingList reads an absent Date back as an
        // empty string, so the round trip keeps the row.
        if (!date.isEmpty())
            entry.insert(key("Date"), date);
        entries.append(entry);
    }
    return entries;
}

bool Backend::saveSequence(
    const QString& sequenceId, const QString& sequenceName, const QVariantList& list, const QString& fileName)
{
    // Converting through intervals keeps only the four interval fields of each row and renames
    // their keys for the file.
    const QString path = localPath(fileName);
    const QJsonObject document {
        { key("SequenceName"), sequenceName },
        { key("SequenceId"), sequenceId },
        { key("Sequence"), intervalsToJson(mapsToIntervals(list)) },
    };
    // Returns true only after commit, so true means the whole file is on disk.
    if (writeJsonObject(path, document))
        return true;
    reportFileError(tr("Error writing file %1").arg(path));
    return false;
}

QVariantMap Backend::loadSequence(const QString& fileName)
{
    // Returns an empty map both for a refused file and for a thrown exception, so an empty result
    // means nothing was loaded.
    const QString path = localPath(fileName);
    try {
        QJsonObject object;
        const QString error = readJsonObject(path, key("Sequence"), object);
        if (!error.isEmpty()) {
            reportFileError(error);
            return QVariantMap();
        }
        QList<SemaInterval> intervals;
        jsonToIntervals(object.value(key("Sequence")).toArray(), intervals);
        QVariantList rows;
        for (const SemaInterval& interval : intervals) {
            // The rows use the editor's lowercase keys, the ones mapsToIntervals reads, so a
            // loaded sequence can be saved again unchanged.
            rows << QVariantMap {
                { key("color"), interval.color },
                { key("sound"), interval.sound },
                { key("time"), qlonglong(interval.time) },
                { key("isFalseStartWindow"), interval.isFalseStartWindow },
            };
        }
        return QVariantMap {
            { key("sequenceName"), object.value(key("SequenceName")).toString() },
            { key("sequenceId"), object.value(key("SequenceId")).toString() },
            { key("sequence"), rows },
        };
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
    return QVariantMap();
}

// Unlike saveSequence, this has no return value; a failed write is only reported.
void Backend::saveStartingList(
    const QString& startingListId, const QString& startingListName, const QVariantList& list, const QString& fileName)
{
    const QString path = localPath(fileName);
    const QJsonObject document {
        { key("StartingList"), startingListToJson(list) },
        { key("StartingListName"), startingListName },
        { key("StartingListId"), startingListId },
    };
    if (!writeJsonObject(path, document))
        reportFileError(tr("Error writing file %1").arg(path));
}

QVariantMap Backend::loadStartingList(const QString& fileName)
{
    // Returns an empty map on any error, so the editor keeps its current list.
    const QString path = localPath(fileName);
    try {
        QJsonObject object;
        const QString error = readJsonObject(path, key("StartingList"), object);
        if (!error.isEmpty()) {
            reportFileError(error);
            return QVariantMap();
        }
        QVariantList rows;
        for (const QJsonValue& element : object.value(key("StartingList")).toArray()) {
            const QJsonObject entry = element.toObject();
            // Missing fields read as 0 or an empty string, so every array element gives a row.
            rows << QVariantMap {
                { key("bibNumber"), entry.value(key("BibNumber")).toInt() },
                { key("time"), entry.value(key("Time")).toString() },
                { key("date"), entry.value(key("Date")).toString() },
            };
        }
        return QVariantMap {
            { key("startingListName"), object.value(key("StartingListName")).toString() },
            { key("startingListId"), object.value(key("StartingListId")).toString() },
            { key("startingList"), rows },
        };
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
    return QVariantMap();
}
