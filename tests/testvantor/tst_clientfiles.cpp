/*
 * Tests Backend's saving and loading of sequence and starting-list files. Before each test, init()
 * gives the test a fresh temporary folder. Each test then drives its own Backend and checks the
 * returned maps, the bytes on disk and the messages caught from someError by a QSignalSpy. Saving
 * takes rows with camelCase keys and writes PascalCase keys, and loading maps them back. Paths may
 * be dialog file URLs or plain paths. A failed load returns an empty map and reports one error per
 * call, and a failed save returns false and leaves whatever stood at the target as it was.
 */
#include "client/backend.h"
#include "testsupport/testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Builds one editor row with the four camelCase keys that saveSequence reads, so every field of an
// interval is set.
QVariantMap row(int time, int color, int sound, bool window)
{
    return QVariantMap { { "time", time }, { "color", color }, { "sound", sound }, { "isFalseStartWindow", window } };
}

// Gives an empty array when the file cannot be opened, so a missing file simply compares unequal
// instead of stopping here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY only leaves this helper, so the calling test goes on and fails later on what
// was not written.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// The sequence and starting-list files of TestVantor's editors: what is written, what is read back,
// the file dialog's URLs, and failures that must not pass for success.
class TestClientFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void localPath_data();
    void localPath();
    void sequenceRoundTrip();
    void sequenceFileLayout();
    void startingListRoundTrip();
    void loadingWhatCannotBeRead();
    void loadingWhatIsNotSuchAFile_data();
    void loadingWhatIsNotSuchAFile();
    void oversizedFileIsNotRead();
    void failedSaveIsReportedAndKeepsTheOldFile();
    void jsonToIntervals();

private:
    // Only valid after init(), because m_dir is null before the first test and is replaced before
    // every test.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Each init() replaces the previous QTemporaryDir, whose destructor removes that folder. Every
    // test therefore starts in an empty folder, which the file listing in
    // failedSaveIsReportedAndKeepsTheOldFile depends on.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestClientFiles::init()
{
    // QTemporaryDir replaces the trailing XXXXXX with a unique suffix. isValid() is false if the
    // folder could not be created, and then path() would be meaningless.
    m_dir = std::make_unique<QTemporaryDir>(TestSupport::testRoot() + QStringLiteral("/files-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void TestClientFiles::localPath_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");
    // A file URL is turned into a local path and percent escapes are decoded, while plain and
    // relative paths pass through unchanged.
    QTest::newRow("dialog URL") << "file:///tmp/seq.json"
                                << "/tmp/seq.json";
    QTest::newRow("escaped blank") << "file:///tmp/my%20seq.json"
                                   << "/tmp/my seq.json";
    QTest::newRow("plain path") << "/tmp/seq.json"
                                << "/tmp/seq.json";
    QTest::newRow("relative path") << "seq.json"
                                   << "seq.json";
}

void TestClientFiles::localPath()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(Backend::localPath(fileName), expected);
}

void TestClientFiles::sequenceRoundTrip()
{
    Backend backend;
    const QString file = path("sequence.json");
    // The rows cover negative, zero and positive times and both values of the false-start flag.
    const QVariantList rows { row(-10, 2, 4, false), row(-3, 4, 1, true), row(0, 4, 3, true), row(7, 1, 0, false) };
    // Saved and loaded through a URL string, as the file dialog hands it over.
    QVERIFY(backend.saveSequence("S-1", "Morning", rows, QUrl::fromLocalFile(file).toString()));
    const QVariantMap loaded = backend.loadSequence(QUrl::fromLocalFile(file).toString());
    QCOMPARE(loaded.value("sequenceId").toString(), QStringLiteral("S-1"));
    QCOMPARE(loaded.value("sequenceName").toString(), QStringLiteral("Morning"));
    const QVariantList sequence = loaded.value("sequence").toList();
    QCOMPARE(sequence.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap expected = rows.at(i).toMap();
        const QVariantMap actual = sequence.at(i).toMap();
        // Time comes back as a 64-bit integer even though it was saved from an int, so callers may
        // rely on LongLong.
        QCOMPARE(actual.value("time").userType(), int(QMetaType::LongLong));
        QCOMPARE(actual.value("time").toLongLong(), expected.value("time").toLongLong());
        QCOMPARE(actual.value("color").toInt(), expected.value("color").toInt());
        QCOMPARE(actual.value("sound").toInt(), expected.value("sound").toInt());
        QCOMPARE(actual.value("isFalseStartWindow").toBool(), expected.value("isFalseStartWindow").toBool());
    }
}

void TestClientFiles::sequenceFileLayout()
{
    Backend backend;
    const QString file = path("layout.json");
    // A plain path is accepted as well as a URL. The single row carries only a time, and the
    // expected object shows the absent sound, color and flag written as 0, 0 and false.
    QVERIFY(backend.saveSequence("S-1", "Morning", { QVariantMap { { "time", -3 } } }, file));
    const QByteArray bytes = readAll(file);
    // Indented with four spaces, keys in sorted order, readable by Vantor's file store.
    QVERIFY(bytes.contains("\n    \"Sequence\": ["));
    // Comparing as objects ignores key order and whitespace, so the byte check above is what pins
    // the four-space indentation.
    QCOMPARE(QJsonDocument::fromJson(bytes).object(),
        QJsonDocument::fromJson(R"({"SequenceId":"S-1","SequenceName":"Morning",
            "Sequence":[{"Time":-3,"Sound":0,"Color":0,"IsFalseStartWindow":false}]})")
            .object());
}

void TestClientFiles::startingListRoundTrip()
{
    Backend backend;
    const QString file = path("list.json");
    const QVariantList rows { QVariantMap { { "bibNumber", 1 }, { "time", "10:00:00" }, { "date", "01/02/24" } },
        QVariantMap { { "bibNumber", 2 }, { "time", "10:01:00" }, { "date", "" } } };
    // The return value is not checked; the written file is parsed directly instead.
    backend.saveStartingList("L-1", "Heat", rows, QUrl::fromLocalFile(file).toString());
    const QJsonObject written = QJsonDocument::fromJson(readAll(file)).object();
    const QJsonArray entries = written.value("StartingList").toArray();
    QCOMPARE(entries.size(), 2);
    // The first row's date is written as "Date", while the second row's empty date is left out of
    // the file entirely.
    QVERIFY(entries.at(0).toObject().contains("Date"));
    QVERIFY(!entries.at(1).toObject().contains("Date"));
    QCOMPARE(written.value("StartingListId").toString(), QStringLiteral("L-1"));

    // Loading the file back turns the missing Date into an empty string, as the last check shows.
    const QVariantMap loaded = backend.loadStartingList(file);
    QCOMPARE(loaded.value("startingListId").toString(), QStringLiteral("L-1"));
    QCOMPARE(loaded.value("startingListName").toString(), QStringLiteral("Heat"));
    const QVariantList list = loaded.value("startingList").toList();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toMap().value("bibNumber").toInt(), 1);
    QCOMPARE(list.at(0).toMap().value("date").toString(), QStringLiteral("01/02/24"));
    QCOMPARE(list.at(1).toMap().value("time").toString(), QStringLiteral("10:01:00"));
    QCOMPARE(list.at(1).toMap().value("date").toString(), QString());
}

void TestClientFiles::loadingWhatCannotBeRead()
{
    Backend backend;
    // Each emission is one entry in the spy, and at(0) of an entry is the message argument.
    QSignalSpy errors(&backend, &Backend::someError);
    // One load uses a plain path and the other a URL. Both fail, and each reports once, with the
    // message naming the file.
    QVERIFY(backend.loadSequence(path("missing.json")).isEmpty());
    QVERIFY(backend.loadStartingList(QUrl::fromLocalFile(path("missing.json")).toString()).isEmpty());
    QCOMPARE(errors.count(), 2);
    QVERIFY(errors.at(0).at(0).toString().contains(path("missing.json")));
}

void TestClientFiles::loadingWhatIsNotSuchAFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("sequence");
    QTest::addColumn<QString>("reason");
    // A valid sequence whose second row holds only Time.
    const QByteArray sequence = R"({"SequenceName": "x", "SequenceId": "S-1", "Sequence": [ {"Time": -5, "Sound": 1,)"
                                R"( "Color": 2, "IsFalseStartWindow": true}, {"Time": 0}]})";
    const QByteArray list = R"({"StartingListName": "Heat 1", "StartingListId": "L-1", "StartingList": [)"
                            R"( {"BibNumber": 1, "Time": "10:00:00"}]})";
    for (bool isSequence : { true, false }) {
        const QByteArray file = isSequence ? sequence : list;
        const char* kind = isSequence ? "sequence" : "starting list";
        const QString listKey = isSequence ? QStringLiteral("Sequence") : QStringLiteral("StartingList");
        // Cut short inside the first row, where the parser finds the row's object unterminated.
        const int cut = file.indexOf(isSequence ? "\"Sound\"" : "\"Time\"");
        QTest::addRow("%s cut short", kind)
            << file.left(cut) << isSequence
            << QStringLiteral("it is not complete JSON (unterminated object at byte %1)").arg(cut);
        // Text that is not JSON fails at byte 1, and an empty file fails at byte 0.
        QTest::addRow("%s, text", kind) << QByteArray("just text") << isSequence
                                        << "it is not complete JSON (illegal value at byte 1)";
        QTest::addRow("%s, empty file", kind) << QByteArray() << isSequence
                                              << "it is not complete JSON (illegal value at byte 0)";
        QTest::addRow("%s, an array", kind) << QByteArray("[1, 2]") << isSequence
                                            << QStringLiteral("it holds no \"%1\" list").arg(listKey);
        // Valid JSON, but the object lacks this kind's list key, so a starting list never loads as
        // a sequence or the reverse.
        QTest::addRow("%s, the other kind of file", kind)
            << (isSequence ? list : sequence) << isSequence << QStringLiteral("it holds no \"%1\" list").arg(listKey);
        // The list key is present but holds an object, which is refused just like a missing key.
        QTest::addRow("%s, its list not a list", kind)
            << QByteArray("{\"") + listKey.toLatin1() + "\": {}}" << isSequence
            << QStringLiteral("it holds no \"%1\" list").arg(listKey);
    }
}

void TestClientFiles::loadingWhatIsNotSuchAFile()
{
    // A file that is not a whole document of its kind is refused whole: the editor, which takes
    // nothing from an empty map, keeps its rows, and the log says why.
    QFETCH(QByteArray, content);
    QFETCH(bool, sequence);
    QFETCH(QString, reason);
    Backend backend;
    QSignalSpy errors(&backend, &Backend::someError);
    const QString file = path("broken.json");
    write(file, content);
    // The file is loaded by plain path; the row decides which loader runs.
    const QVariantMap loaded = sequence ? backend.loadSequence(file) : backend.loadStartingList(file);
    QCOMPARE(loaded, QVariantMap());
    QCOMPARE(errors.count(), 1);
    // The whole message is pinned: the path, then the reason taken from the data row.
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error reading file %1: %2").arg(file, reason));
}

void TestClientFiles::oversizedFileIsNotRead()
{
    Backend backend;
    QSignalSpy errors(&backend, &Backend::someError);
    const QString file = path("large.json");
    // One byte over the limit. Spaces alone would also fail to parse, so the "File too large"
    // prefix is what shows the size check ran instead of the parser.
    write(file, QByteArray(int(Backend::kMaxFileBytes) + 1, ' '));
    QVERIFY(backend.loadSequence(file).isEmpty());
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("File too large")));
}

void TestClientFiles::failedSaveIsReportedAndKeepsTheOldFile()
{
    Backend backend;
    QSignalSpy errors(&backend, &Backend::someError);
    // A folder that does not exist: nothing can be written there.
    QVERIFY(!backend.saveSequence("S", "N", {}, path("no/such/folder/seq.json")));
    // saveStartingList is not checked for a result; its failure is seen only in the error count.
    backend.saveStartingList("L", "N", {}, path("no/such/folder/list.json"));
    QCOMPARE(errors.count(), 2);
    QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("Error writing file")));

    // What stands at the target is kept when the new file cannot take its place (here a folder).
    const QString target = path("kept.json");
    // A folder named like the target file stands in the way of the save.
    QVERIFY(QDir().mkpath(target));
    write(target + QStringLiteral("/inside"), "old");
    QVERIFY(!backend.saveSequence("S", "N", {}, target));
    QCOMPARE(errors.count(), 3);
    QCOMPARE(readAll(target + QStringLiteral("/inside")), QByteArray("old"));
    // The test folder holds no files afterwards, so a failed save leaves nothing of its own beside
    // the target.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
}

void TestClientFiles::jsonToIntervals()
{
    // The list starts with one element, and three entries come back from three JSON objects. The
    // list is therefore replaced, not appended to.
    QList<Backend::SemaInterval> intervals { Backend::SemaInterval() };
    Backend::jsonToIntervals(QJsonDocument::fromJson(R"([{"Time":-5,"Sound":1,"Color":4,"IsFalseStartWindow":true},
        {"Time":"x"},{}])")
                                 .array(),
        intervals);
    QCOMPARE(intervals.size(), 3);
    QCOMPARE(intervals.at(0).time, qint64(-5));
    QCOMPARE(intervals.at(0).sound, 1);
    QCOMPARE(intervals.at(0).color, 4);
    QVERIFY(intervals.at(0).isFalseStartWindow);
    // A time that is not a number becomes 0.
    QCOMPARE(intervals.at(1).time, qint64(0));
    // An empty object yields a default-constructed interval.
    QCOMPARE(intervals.at(2), Backend::SemaInterval());
}

VANTOR_TEST_CLASS(TestClientFiles)
#include "tst_clientfiles.moc"
