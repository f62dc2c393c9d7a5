/*
 * Tests the store of sequence and starting-list documents in the Custom and USB folders, and how
 * Sema installs a starting list from such a document. Small helpers write JSON files into either
 * folder and run the FileSystemProxyModel lookups by identifier, by name and over every document.
 * storeView gathers all of these into one list of lines, so a refused request can be checked as
 * changing nothing at all. init empties both folders before each test. The Sema tests check that a
 * refused list leaves the installed list, its identifier and its signals as they were.
 */
#include "sequence/filesystemproxymodel.h"
#include "sequence/indentedjson.h"
#include "sequence/sema.h"
#include "testsupport/pinnedfile.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace Vl::Tavix3::UI;

namespace {

QString custom(const QString& name) { return FileSystemProxyModel::getCustomFolderPath() + QLatin1Char('/') + name; }

QString usb(const QString& name) { return FileSystemProxyModel::getUsbFolderPath() + QLatin1Char('/') + name; }

// Writes the bytes as given, with no JSON check, so broken or empty files can be made. A failed
// QVERIFY here returns only from this helper, so the calling test goes on with its failure
// recorded.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so a file can be written even after a test has removed the
    // whole folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// QJsonDocument::toJson writes indented JSON by default, like the files that storeCustomDocument
// writes.
void writeJson(const QString& path, const QJsonObject& object) { writeBytes(path, QJsonDocument(object).toJson()); }

// A minimal sequence document with its name, its identifier and a one-entry Sequence array, which
// is enough for the lookups.
QJsonObject sequence(const QString& name, const QString& id)
{
    return { { "SequenceName", name }, { "SequenceId", id },
        { "Sequence", QJsonArray { QJsonObject { { "Time", -5 } } } } };
}

// A starting-list document with the given entries; an empty array gives a list that has a name and
// an identifier but no starts.
QJsonObject startingList(const QString& name, const QString& id, const QJsonArray& entries)
{
    return { { "StartingListName", name }, { "StartingListId", id }, { "StartingList", entries } };
}

// Compact text lets documents go into storeView's lines and be compared as plain strings.
QString compact(const QJsonDocument& document) { return QString::fromUtf8(document.toJson(QJsonDocument::Compact)); }

// Every kind other than Sequence is treated as a starting list by the three dispatch helpers
// below.
bool isSequenceKind(FileSystemProxyModel::DocumentKind kind)
{
    return kind == FileSystemProxyModel::DocumentKind::Sequence;
}

QJsonDocument findById(FileSystemProxyModel::DocumentKind kind, const QString& id)
{
    return isSequenceKind(kind) ? FileSystemProxyModel::findSequenceDocumentById(id)
                                : FileSystemProxyModel::findStartingListDocumentById(id);
}

QJsonDocument findByName(FileSystemProxyModel::DocumentKind kind, const QString& name)
{
    return isSequenceKind(kind) ? FileSystemProxyModel::findSequenceDocumentByName(name)
                                : FileSystemProxyModel::findStartingListDocumentByName(name);
}

// Only the file name is kept, so the view does not hold the folder path; a failed lookup gives an
// empty name.
QString fileByName(FileSystemProxyModel::DocumentKind kind, const QString& name)
{
    return QFileInfo(isSequenceKind(kind) ? FileSystemProxyModel::findCustomSequenceFileByName(name)
                                          : FileSystemProxyModel::findCustomStartingListFileByName(name))
        .fileName();
}

// Every entry of the Custom folder, hidden ones included.
QStringList customEntries()
{
    // Hidden entries are listed too, so a leftover hidden file would show up in the view; sorting
    // by name gives a stable order.
    return QDir(FileSystemProxyModel::getCustomFolderPath())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Everything the store shows of the Custom folder for one kind of document: every entry of the folder
// with its time and content, and what each lookup finds.
QStringList storeView(FileSystemProxyModel::DocumentKind kind, const QString& id, const QStringList& names)
{
    // Each entry's modification time, with milliseconds, is kept, so a file that was rewritten
    // with the same content still changes the view.
    QStringList view;
    for (const QString& name : customEntries()) {
        QFile file(custom(name));
        // A file that cannot be opened adds a marker line instead of failing the check.
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
        // simplified() folds line breaks and indentation, so each file's content fits on one line.
        view << QStringLiteral("file %1 of %2: %3")
                    .arg(name, QFileInfo(file).lastModified().toString(Qt::ISODateWithMs),
                        QString::fromUtf8(content).simplified());
    }
    view << "by id: " + compact(findById(kind, id));
    for (const QString& name : names) {
        view << QStringLiteral("by name %1: %2").arg(name, compact(findByName(kind, name)));
        view << QStringLiteral("file by name %1: %2").arg(name, fileByName(kind, name));
    }
    // Sorted, so the view does not depend on the order in which loadAllDocuments returns the
    // documents.
    QStringList all;
    for (const QJsonDocument& document : FileSystemProxyModel::loadAllDocuments())
        all << compact(document);
    all.sort();
    view << "all: " + all.join(QLatin1Char(' '));
    return view;
}

} // namespace

// The file store of sequence and starting-list documents, and starting lists becoming active.
class TestSequenceFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void customFolderComesBeforeUsb();
    void findersNeedBothKeysAndExactText();
    void loadAllDocumentsSkipsEmptyAndBrokenFiles();
    void oversizedFilesAreRefused();
    void invokablesReadTheFiles();
    void storeKeepsDocumentsOfTheSameSecond();
    void storeReportsFailure();
    void filesOfAnIdentifierGoAllOrNone_data();
    void filesOfAnIdentifierGoAllOrNone();
    void indentedSizeIsKnownBeforeWriting_data();
    void indentedSizeIsKnownBeforeWriting();
    void startingListErrors_data();
    void startingListErrors();
    void startingListReplacedAllOrNothing();
    void startingListTimesAndDates();
    void startingListScreenForm();
};

void TestSequenceFiles::init()
{
    // removeRecursively removes only a folder; a plain file left at the same path is removed by
    // the next line.
    QDir(FileSystemProxyModel::getCustomFolderPath()).removeRecursively();
    // storeReportsFailure puts a plain file where the Custom folder belongs; this removes it even
    // if that test stopped early.
    QFile::remove(FileSystemProxyModel::getCustomFolderPath());
    QDir(FileSystemProxyModel::getUsbFolderPath()).removeRecursively();
    // Recreates the empty folders, so every test starts with no documents in either of them.
    FileSystemProxyModel::createAppDataFolders();
}

void TestSequenceFiles::customFolderComesBeforeUsb()
{
    // Both files carry the identifier "same" under different names.
    writeJson(usb("b.json"), sequence("From USB", "same"));
    writeJson(custom("a.json"), sequence("Internal", "same"));
    // By identifier the Custom document wins over the USB one.
    QCOMPARE(FileSystemProxyModel::findSequenceDocumentById("same").object().value("SequenceName").toString(),
        QStringLiteral("Internal"));
    // By name the USB document is still found, because only the Custom file is named "Internal".
    QCOMPARE(FileSystemProxyModel::findSequenceDocumentByName("From USB").object().value("SequenceId").toString(),
        QStringLiteral("same"));
    // This finder searches the Custom folder only, so the USB file is not found by its name.
    QVERIFY(FileSystemProxyModel::findCustomSequenceFileByName("From USB").isEmpty());

    // A store of that identifier replaces only the Custom file.
    QVERIFY(!FileSystemProxyModel::storeCustomDocument(
        FileSystemProxyModel::DocumentKind::Sequence, sequence("New", "same"))
                 .isEmpty());
    // The old Custom file of the identifier is removed once the new document is stored.
    QVERIFY(!QFile::exists(custom("a.json")));
    // The USB folder is left untouched by the store.
    QVERIFY(QFile::exists(usb("b.json")));
    QCOMPARE(FileSystemProxyModel::findSequenceDocumentById("same").object().value("SequenceName").toString(),
        QStringLiteral("New"));
}

void TestSequenceFiles::findersNeedBothKeysAndExactText()
{
    // A document with an identifier but no name is not found by identifier, yet it can still be
    // read by its path.
    writeJson(custom("noname.json"), QJsonObject { { "SequenceId", "only-id" } });
    QVERIFY(FileSystemProxyModel::findSequenceDocumentById("only-id").isEmpty());
    QVERIFY(!FileSystemProxyModel::loadSequenceDocument(custom("noname.json")).isEmpty());

    // An upper-case ".JSON" extension is still listed as a document file.
    writeJson(custom("Case.JSON"), startingList("List", "AbC", {}));
    QCOMPARE(FileSystemProxyModel::findStartingListDocumentById("AbC").object().value("StartingListName").toString(),
        QStringLiteral("List"));
    // Identifiers are matched exactly: "abc" does not find "AbC".
    QVERIFY(FileSystemProxyModel::findStartingListDocumentById("abc").isEmpty());
    QCOMPARE(FileSystemProxyModel::findCustomStartingListFileByName("List"), custom("Case.JSON"));
    // A starting list is never returned by the sequence finder, even when the name matches.
    QVERIFY(FileSystemProxyModel::findCustomSequenceFileByName("List").isEmpty());

    QDir(FileSystemProxyModel::getCustomFolderPath()).removeRecursively();
    // Once the folder is gone the finder gives an empty path instead of failing.
    QVERIFY(FileSystemProxyModel::findCustomStartingListFileByName("List").isEmpty());
}

void TestSequenceFiles::loadAllDocumentsSkipsEmptyAndBrokenFiles()
{
    writeJson(custom("seq.json"), sequence("S", "s"));
    writeBytes(custom("empty.json"), QByteArray());
    writeBytes(custom("object.json"), "{}");
    writeBytes(custom("broken.json"), "{\"SequenceName\":");
    writeBytes(custom("notes.txt"), "{\"a\":1}");
    QDir().mkpath(custom("folder.json"));
    writeJson(usb("list.json"), startingList("L", "l", {}));
    const QList<QJsonDocument> all = FileSystemProxyModel::loadAllDocuments();
    QCOMPARE(all.size(), 2);
    // The Custom document comes before the USB one in the result.
    QCOMPARE(all.at(0).object().value("SequenceId").toString(), QStringLiteral("s"));
    QCOMPARE(all.at(1).object().value("StartingListId").toString(), QStringLiteral("l"));
}

void TestSequenceFiles::oversizedFilesAreRefused()
{
    // The padding alone is kMaxDocumentSize bytes, so the whole file is larger than the limit even
    // though it is valid JSON.
    QByteArray padding(FileSystemProxyModel::kMaxDocumentSize, 'x');
    writeBytes(custom("huge.json"), R"({"SequenceName":"Huge","SequenceId":"huge","Pad":")" + padding + "\"}");
    // An oversized file reads as a null document, so both the identifier lookup and the full load
    // skip it.
    QVERIFY(FileSystemProxyModel::readJsonDocument(custom("huge.json")).isNull());
    QVERIFY(FileSystemProxyModel::findSequenceDocumentById("huge").isEmpty());
    QVERIFY(FileSystemProxyModel::loadAllDocuments().isEmpty());
}

void TestSequenceFiles::invokablesReadTheFiles()
{
    FileSystemProxyModel model;
    // A file URL of the folder: "file:///" and the path without its leading "/".
    QCOMPARE(model.getPathString(true), "file:///" + FileSystemProxyModel::getCustomFolderPath().mid(1));
    QCOMPARE(
        model.getMultiPathString(false), QStringList { "file:///" + FileSystemProxyModel::getUsbFolderPath().mid(1) });
    writeJson(custom("s.json"), sequence("Name", "Id"));
    QCOMPARE(model.getSequenceName(custom("s.json")), QStringLiteral("Name"));
    QCOMPARE(model.getSequenceId(custom("s.json")), QStringLiteral("Id"));
    writeJson(custom("l.json"), startingList("Listname", "Listid", {}));
    QCOMPARE(model.getStartingListName(custom("l.json")), QStringLiteral("Listname"));
    QCOMPARE(model.getStartingListId(custom("l.json")), QStringLiteral("Listid"));
    // A workbook has no name field inside it, so its name comes from the file name without the
    // extension.
    QCOMPARE(model.getStartingListName(custom("Start.xlsx")), QStringLiteral("Start"));
    // An upper-case "XLSX" is not taken as a workbook, so no name is given; isWorkbookFileName
    // below shows the same rule, and it also accepts ".xls".
    QVERIFY(model.getStartingListName(custom("start.XLSX")).isEmpty());
    QVERIFY(FileSystemProxyModel::isWorkbookFileName("a.xls"));
    QVERIFY(!FileSystemProxyModel::isWorkbookFileName("list.XLSX"));
}

void TestSequenceFiles::storeKeepsDocumentsOfTheSameSecond()
{
    // A fixed time gives fixed file names, of the form kind, counter, then hours, minutes and
    // seconds.
    const QTime at(14, 5, 9);
    const auto kind = FileSystemProxyModel::DocumentKind::Sequence;
    QString error;
    const QString first = FileSystemProxyModel::storeCustomDocument(kind, sequence("One", "x"), &error, at);
    QCOMPARE(first, custom("Sequence_1_14_05_09.json"));
    // A second document in the same second gets the next counter instead of overwriting the first
    // file.
    const QString other = FileSystemProxyModel::storeCustomDocument(kind, sequence("Other", "y"), &error, at);
    QCOMPARE(other, custom("Sequence_2_14_05_09.json"));
    QVERIFY(QFile::exists(first));

    // The same identifier again: the new file is written first, then the old one goes.
    const QString replaced = FileSystemProxyModel::storeCustomDocument(kind, sequence("One again", "x"), &error, at);
    // The counter goes on to 3 even though the old file of "x" is then removed.
    QCOMPARE(replaced, custom("Sequence_3_14_05_09.json"));
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(other));
    QCOMPARE(FileSystemProxyModel::findSequenceDocumentById("x").object().value("SequenceName").toString(),
        QStringLiteral("One again"));

    const QString list = FileSystemProxyModel::storeCustomDocument(
        FileSystemProxyModel::DocumentKind::StartingList, startingList("L", "x", {}), &error, at);
    // Starting lists have their own prefix, so their counter starts again at 1.
    QCOMPARE(list, custom("StartingList_1_14_05_09.json"));
    // The same identifier in a different kind is a separate document, so the sequence file stays.
    QVERIFY(QFile::exists(replaced)); // another kind, not the same document
    QFile file(list);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Stored files are indented by four spaces.
    QVERIFY(file.readAll().contains("\n    \"StartingListId\": \"x\"")); // indented
}

void TestSequenceFiles::storeReportsFailure()
{
    // The Custom folder cannot be created when a plain file stands in its place.
    QDir(FileSystemProxyModel::getCustomFolderPath()).removeRecursively();
    // A plain file at the folder's path means the folder cannot be made, so the store has to fail.
    writeBytes(FileSystemProxyModel::getCustomFolderPath(), "not a folder");
    QString error;
    const QString path = FileSystemProxyModel::storeCustomDocument(
        FileSystemProxyModel::DocumentKind::Sequence, sequence("S", "s"), &error);
    // Failure is signalled by an empty path, with the reason written to error.
    QVERIFY(path.isEmpty());
    QVERIFY(!error.isEmpty());
    // Removes the blocking file, so later tests can create the folder again.
    QFile::remove(FileSystemProxyModel::getCustomFolderPath());
}

void TestSequenceFiles::filesOfAnIdentifierGoAllOrNone_data()
{
    QTest::addColumn<bool>("isSequence");
    // A store of a new document of the identifier, or a removal of the identifier.
    QTest::addColumn<bool>("isStore");
    QTest::newRow("sequence stored") << true << true;
    QTest::newRow("sequence removed") << true << false;
    QTest::newRow("starting list stored") << false << true;
    QTest::newRow("starting list removed") << false << false;
}

void TestSequenceFiles::filesOfAnIdentifierGoAllOrNone()
{
    QFETCH(bool, isSequence);
    QFETCH(bool, isStore);
    const auto kind
        = isSequence ? FileSystemProxyModel::DocumentKind::Sequence : FileSystemProxyModel::DocumentKind::StartingList;
    const auto document = [isSequence](const QString& name, const QString& id) {
        return isSequence ? sequence(name, id) : startingList(name, id, { QJsonObject { { "BibNumber", 1 } } });
    };
    // The request; a store names the file it wrote in newFile.
    const auto storeOrRemove = [&](QString* newFile) {
        if (isStore) {
            *newFile = FileSystemProxyModel::storeCustomDocument(kind, document("New", "shared"));
            // A store succeeds when it names the file it wrote.
            return !newFile->isEmpty();
        }
        // Starts at -1, so a removal that never sets the count cannot pass as having removed three
        // files.
        int removed = -1;
        const bool done = FileSystemProxyModel::removeCustomFilesById(kind, "shared", QString(), &removed);
        // Success needs all three copies of "shared" to be gone.
        return done && removed == 3;
    };

    // Three files of one identifier (copies the user made, or stores of other clients) and a document
    // of another identifier.
    const QStringList names { "First", "Second", "Third" };
    // Writes copy0.json to copy2.json, which share an identifier but have different names.
    for (int i = 0; i < names.size(); ++i)
        writeJson(custom(QStringLiteral("copy%1.json").arg(i)), document(names.at(i), "shared"));
    writeJson(custom("other.json"), document("Other", "other"));
    // The newest comes first in the listing and the one that cannot be removed last: a request that
    // removed in listing order would have removed the newest two before it found out.
    QStringList listed = FileSystemProxyModel::listDocumentFiles(FileSystemProxyModel::getCustomFolderPath());
    // Only the three copies remain in the list; the other document is not part of the request.
    listed.removeOne(custom("other.json"));
    QCOMPARE(listed.size(), names.size());
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < listed.size(); ++i) {
        QFile file(listed.at(i));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Listed file i is dated 10 + 100*i seconds back, giving 10, 110 and 210 seconds, so the
        // first listed file is the newest and the last is the oldest.
        QVERIFY(file.setFileTime(now.addSecs(-10 - 100 * i), QFileDevice::FileModificationTime));
    }
    // The oldest copy is pinned; when it cannot be pinned here, the test is skipped with the
    // reason given.
    TestSupport::PinnedFile pinned(listed.last());
    if (!pinned.isPinned())
        QSKIP(qPrintable(pinned.error()));
    const QStringList lookups = names + QStringList { "New", "Other" };
    // A snapshot of everything the store shows, taken before the request.
    const QStringList before = storeView(kind, "shared", lookups);
    // Of the copies of one identifier, the lookup returns the newest.
    QCOMPARE(findById(kind, "shared"), FileSystemProxyModel::readJsonDocument(listed.first()));

    // One file cannot be removed: nothing changes, as every lookup sees it, and the log tells why.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot remove .*/copy\\d\\.json"));
    // A store also warns that it kept nothing, naming the identifier.
    if (isStore)
        QTest::ignoreMessage(QtWarningMsg, "Document not stored: cannot remove an older file of shared");
    QString newFile;
    QVERIFY(!storeOrRemove(&newFile));
    // Equal views mean no file was written or removed, no modification time changed, and every
    // lookup gives the same answer.
    QCOMPARE(storeView(kind, "shared", lookups), before);

    // Once it can, the request goes through whole: the new document is all there is of the identifier.
    pinned.release();
    QVERIFY(storeOrRemove(&newFile));
    // After success, only the other document and, for a store, the new file remain.
    QStringList entries { "other.json" };
    if (isStore)
        entries << QFileInfo(newFile).fileName();
    entries.sort();
    QCOMPARE(customEntries(), entries);
    // After a removal nothing of the identifier is left, so the lookups give a null document.
    const QJsonDocument stored = isStore ? QJsonDocument(document("New", "shared")) : QJsonDocument();
    QCOMPARE(findById(kind, "shared"), stored);
    QCOMPARE(findByName(kind, "New"), stored);
    for (const QString& name : names) {
        QVERIFY(findByName(kind, name).isEmpty());
        QVERIFY(fileByName(kind, name).isEmpty());
    }
    // The document of the other identifier is untouched by either request.
    QCOMPARE(findByName(kind, "Other"), QJsonDocument(document("Other", "other")));
}

void TestSequenceFiles::indentedSizeIsKnownBeforeWriting_data()
{
    QTest::addColumn<QByteArray>("json");
    // The rows cover an empty object, flat values, empty containers, nesting, escaped texts and
    // deep nesting.
    QTest::newRow("empty") << QByteArray("{}");
    QTest::newRow("flat") << QByteArray(R"({"a":1,"b":"x","c":true,"d":null})");
    QTest::newRow("empty containers") << QByteArray(R"({"a":[],"b":{},"c":[{}],"d":{"e":[]}})");
    QTest::newRow("nested") << QByteArray(R"({"a":[[1,2],[{}],{"b":[3,{"c":"d"}]}],"e":{"f":{"g":[[[]]]}}})");
    QTest::newRow("texts with escapes")
        << QByteArray(R"({"a\nb":"line\nbreak \"quoted\" \u00e8 \ud83d\ude00","c":["\t",1.5e300]})");
    QByteArray deep = "[1,2]";
    // Each pass wraps the array in one more array that also holds an object with an empty array,
    // giving 12 extra levels.
    for (int level = 0; level < 12; ++level)
        deep = "[" + deep + R"(,{"k":[]}])";
    QTest::newRow("deep") << QByteArray(R"({"deep":)" + deep + "}");
}

void TestSequenceFiles::indentedSizeIsKnownBeforeWriting()
{
    QFETCH(QByteArray, json);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The expected count is the size difference between Qt's indented output and its compact
    // output.
    const qint64 added
        = document.toJson(QJsonDocument::Indented).size() - document.toJson(QJsonDocument::Compact).size();
    // With a limit far above any document's size, the count must be exact.
    QCOMPARE(IndentedJson::addedBytes(document.object(), std::numeric_limits<qint64>::max() / 2), added);
    // A limit equal to the count does not stop the counting.
    QCOMPARE(IndentedJson::addedBytes(document.object(), added), added);
    // Counting stops past a limit, with a result above it.
    QVERIFY(IndentedJson::addedBytes(document.object(), added - 1) > added - 1);
}

// Each row pairs a document with the error message that setStartingList must report for it.
void TestSequenceFiles::startingListErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("no name") << QByteArray(R"({"StartingListId":"i","StartingList":[]})") << "Error to get name";
    QTest::newRow("empty name") << QByteArray(R"({"StartingListName":"","StartingListId":"i","StartingList":[]})")
                                << "Error to get name";
    QTest::newRow("null id") << QByteArray(R"({"StartingListName":"n","StartingListId":null,"StartingList":[]})")
                             << "Error to get id";
    QTest::newRow("no list") << QByteArray(R"({"StartingListName":"n","StartingListId":"i"})")
                             << "Error to get starting list";
    QTest::newRow("bib 0") << QByteArray(
        R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":0}]})")
                           << "Error to set bib number";
    QTest::newRow("bib as text") << QByteArray(
        R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":"7"}]})")
                                 << "Error to set bib number";
    QTest::newRow("bad time") << QByteArray(
        R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":1,"Time":"25:00:00"}]})")
                              << "Error to set time";
    QTest::newRow("corrected date") << QByteArray(
        R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":1,"Time":"10:00:00","Date":"31/02/2024"}]})")
                                    << "Error to set date";
    QTest::newRow("unreadable date") << QByteArray(
        R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":1,"Time":"10:00:00","Date":"tomorrow"}]})")
                                     << "Error to set date";
    // The first entry is valid and the second holds the fault, so a fault after a good entry still
    // refuses the list.
    const auto oneStart = [](const char* start) {
        return QByteArray(
                   R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":1,"Time":"10:00:00"},)")
            + start + "]}";
    };
    QTest::newRow("a sign before the time") << oneStart(R"({"BibNumber":2,"Time":"-00:00:20"})") << "Error to set time";
    QTest::newRow("a field before the hours")
        << oneStart(R"({"BibNumber":2,"Time":"12:00:00:00"})") << "Error to set time";
    QTest::newRow("a blank in the hours") << oneStart(R"({"BibNumber":2,"Time":"1 2:00:00"})") << "Error to set time";
    QTest::newRow("blanks and colons") << oneStart(R"({"BibNumber":2,"Time":"  :  :  "})") << "Error to set time";
    QTest::newRow("seconds alone") << oneStart(R"({"BibNumber":2,"Time":"33"})") << "Error to set time";
    QTest::newRow("an ISO date") << oneStart(R"({"BibNumber":2,"Time":"10:00:00","Date":"2026-12-12"})")
                                 << "Error to set date";
    QTest::newRow("a date with dots") << oneStart(R"({"BibNumber":2,"Time":"10:00:00","Date":"12.12.2026"})")
                                      << "Error to set date";
    QTest::newRow("month first") << oneStart(R"({"BibNumber":2,"Time":"10:00:00","Date":"12/13/2026"})")
                                 << "Error to set date";
    // A date before 1970 is refused even when the entry has no time.
    QTest::newRow("date before 1970") << QByteArray(
        R"({"StartingListName":"n","StartingListId":"i","StartingList":[{"BibNumber":1,"Date":"01/01/1969"}]})")
                                      << "Error to set date";
}

void TestSequenceFiles::startingListErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    Sema sema;
    QSignalSpy listSpy(&sema, &Sema::startListNameChanged);
    QSignalSpy errorSpy(&sema, &Sema::errorMessageChanged);
    // A refused document leaves no list installed and changes neither the name signal nor the
    // error-message signal, although errorMessage still holds the reason.
    QVERIFY(!sema.setStartingList(QJsonDocument::fromJson(json)));
    QCOMPARE(sema.errorMessage(), error);
    QVERIFY(!sema.startingList());
    QCOMPARE(listSpy.count(), 0);
    QCOMPARE(errorSpy.count(), 0);
}

void TestSequenceFiles::startingListReplacedAllOrNothing()
{
    Sema sema;
    const QJsonArray good { QJsonObject { { "BibNumber", 12 } }, QJsonObject { { "BibNumber", 3 } } };
    QSignalSpy spy(&sema, &Sema::startListNameChanged);
    // Installing a list emits startListNameChanged once.
    QVERIFY(sema.setStartingList(QJsonDocument(startingList("First", "first", good))));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(sema.startListName(), QStringLiteral("First"));
    const QSharedPointer<StartingList> installed = sema.startingList();
    QCOMPARE(installed->entries.size(), 2);
    QCOMPARE(installed->entries.at(0)->bibNumber, 12); // file order, not sorted
    // An entry with neither time nor date starts at today's date tick.
    QCOMPARE(installed->entries.at(1)->startTick, DateTime::getDate());

    const QJsonArray bad { QJsonObject { { "BibNumber", 5 } }, QJsonObject { { "BibNumber", 6 } },
        QJsonObject { { "BibNumber", 0 } } };
    // One bad entry in the third place refuses the whole list, not just that entry.
    QVERIFY(!sema.setStartingList(QJsonDocument(startingList("Second", "second", bad))));
    QCOMPARE(sema.errorMessage(), QStringLiteral("Error to set bib number"));
    // The earlier list and its identifier stay installed, and no name signal is emitted.
    QCOMPARE(sema.startingList(), installed);
    QCOMPARE(sema.getStartingListId(), QStringLiteral("first"));
    QCOMPARE(spy.count(), 1);

    // An entry without a bib number is taken with bib 0.
    QVERIFY(sema.setStartingList(QJsonDocument(startingList("Third", "third", { QJsonObject() }))));
    QCOMPARE(sema.startingList()->entries.at(0)->bibNumber, 0);

    writeJson(usb("list.json"), startingList("From USB", "usb-list", good));
    // Selection by name also finds a list stored on the USB folder.
    QVERIFY(sema.selectStartingListByName("From USB"));
    QCOMPARE(sema.getStartingListId(), QStringLiteral("usb-list"));
    QVERIFY(!sema.selectStartingListById("missing"));
    // Both an unknown identifier and an empty one fail.
    QVERIFY(!sema.selectStartingListById(QString()));
    QVERIFY(sema.setStartingListFromFile(usb("list.json")));
    // A missing file fails instead of installing an empty list.
    QVERIFY(!sema.setStartingListFromFile(usb("none.json")));
}

void TestSequenceFiles::startingListTimesAndDates()
{
    Sema sema;
    const QJsonArray entries { QJsonObject { { "BibNumber", 1 }, { "Time", "09:30:00.00" } },
        QJsonObject { { "BibNumber", 2 }, { "Date", "15/03/24" } },
        QJsonObject { { "BibNumber", 3 }, { "Time", "10:00:00" }, { "Date", "15/03/2024" } },
        QJsonObject { { "BibNumber", 51 }, { "Time", "07:02" }, { "Date", "15/03/2024" } },
        QJsonObject { { "BibNumber", 52 }, { "Time", "9:33" } } };
    QVERIFY(sema.setStartingList(QJsonDocument(startingList("Times", "t", entries))));
    const QSharedPointer<StartingList> list = sema.startingList();
    qint64 march15 = 0;
    QVERIFY(DateTime::parseDate(QStringLiteral("15/03/2024"), &march15));
    // Ticks per second: each expected start is today's date or March 15 plus seconds times this
    // value.
    const qint64 s = DateTime::QSEC1;
    // "09:30:00.00" gives 9*3600 + 30*60 = 34200 seconds after today's date; a zero fraction is
    // accepted.
    QCOMPARE(list->entries.at(0)->startTick, DateTime::getDate() + 34200 * s);
    // A two-digit year "24" is read as 2024, and with no time the start is the day itself.
    QCOMPARE(list->entries.at(1)->startTick, march15);
    // "10:00:00" gives 36000 seconds after March 15.
    QCOMPARE(list->entries.at(2)->startTick, march15 + 36000 * s);
    // Without seconds, hours and minutes.
    QCOMPARE(list->entries.at(3)->startTick, march15 + (7 * 3600 + 2 * 60) * s);
    // A one-digit hour is accepted: "9:33" gives 34380 seconds after today's date.
    QCOMPARE(list->entries.at(4)->startTick, DateTime::getDate() + (9 * 3600 + 33 * 60) * s);

    // The lights change on whole seconds: a start within a second refuses the list, which would
    // otherwise be stamped at another moment than its light; the list before stays.
    const QJsonArray fraction { QJsonObject { { "BibNumber", 7 }, { "Time", "10:00:00" } },
        QJsonObject { { "BibNumber", 8 }, { "Time", "10:00:13.5" } } };
    // A start half a second off the whole second refuses the list with the time error.
    QVERIFY(!sema.setStartingList(QJsonDocument(startingList("Fraction", "f", fraction))));
    QCOMPARE(sema.errorMessage(), QStringLiteral("Error to set time"));
    // The list installed before stays in place.
    QCOMPARE(sema.startingList(), list);
}

void TestSequenceFiles::startingListScreenForm()
{
    writeJson(custom("list.json"),
        startingList("Screen", "sid",
            { QJsonObject { { "BibNumber", 4 }, { "Time", "10:00:00" }, { "Date", "01/02/2025" } },
                QJsonObject { { "Time", "bad" } } }));
    Sema sema;
    // loadStartingList gives the document as a map with lower-case keys, and times and dates as
    // text, for display on the screen.
    const QVariantMap map = sema.loadStartingList(custom("list.json"));
    QCOMPARE(map.value("startingListName").toString(), QStringLiteral("Screen"));
    QCOMPARE(map.value("startingListId").toString(), QStringLiteral("sid"));
    const QVariantList entries = map.value("startingList").toList();
    // Both entries are kept, including the one whose time is "bad", since this form does not check
    // entries the way setStartingList does.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(
        entries.at(0).toMap(), (QVariantMap { { "bibNumber", 4 }, { "time", "10:00:00" }, { "date", "01/02/2025" } }));
    // The entry without a bib number shows 0.
    QCOMPARE(entries.at(1).toMap().value("bibNumber").toInt(), 0);
    // A missing file gives an empty map.
    QVERIFY(sema.loadStartingList(custom("missing.json")).isEmpty());
    writeJson(custom("seq.json"), sequence("S", "s"));
    // A sequence document is not a starting list, so it also gives an empty map.
    QVERIFY(sema.loadStartingList(custom("seq.json")).isEmpty());
}

VANTOR_TEST_CLASS(TestSequenceFiles)
#include "tst_sequencefiles.moc"
