// Files on a stick that stops answering: reading them for a file chooser, a selection, a starting
// list or a remote client holds nobody for longer than a file call's bound, and the other files of
// the stick are not tried while the stalled call is under way.
#include "core/boundedfilecall.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/xlsxdocument.h"
#include "testsupport/stalledfifo.h"
#include "testsupport/testmain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Vl::Tavix3::UI;

namespace {

const QByteArray kSequence = R"({"SequenceName": "Club race", "SequenceId": "club-1", "Sequence": [
    {"Time": -3, "Color": 1, "Sound": 1, "IsFalseStartWindow": false},
    {"Time": 0, "Color": 3, "Sound": 3, "IsFalseStartWindow": true}]})";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestStalledFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { BoundedFileCall::setTimeout(500); }
    void cleanupTestCase() { BoundedFileCall::setTimeout(BoundedFileCall::kTimeoutMs); }
    void stalledFileHoldsNobody_data();
    void stalledFileHoldsNobody();
};

void TestStalledFiles::stalledFileHoldsNobody_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reader"); // how the file is read
    QTest::newRow("sequence file of a chooser") << "stalled.json"
                                                << "chooser";
    QTest::newRow("sequence selected") << "stalled.json"
                                       << "sequence";
    QTest::newRow("starting-list workbook") << "stalled.xlsx"
                                            << "workbook";
    QTest::newRow("JSON starting list") << "stalled.json"
                                        << "starting list";
}

void TestStalledFiles::stalledFileHoldsNobody()
{
    QFETCH(QString, name);
    QFETCH(QString, reader);
    QTemporaryDir dir(TestSupport::testRoot() + QStringLiteral("/stick-XXXXXX"));
    const QString stick = dir.path() + QStringLiteral("/USB");
    const QString elsewhere = dir.path() + QStringLiteral("/Custom");
    QVERIFY(QDir().mkpath(stick) && QDir().mkpath(elsewhere));
    const QString good = stick + QStringLiteral("/good.json");
    QVERIFY(writeFile(good, kSequence));
    QVERIFY(writeFile(elsewhere + QStringLiteral("/good.json"), kSequence));
    TestSupport::StalledFifo stalled(stick + QLatin1Char('/') + name, TestSupport::StalledFifo::Opener::Reads, 20000);
    QVERIFY(stalled.isMade());
    const QString path = stick + QLatin1Char('/') + name;

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Files of .*/USB do not answer within")));
    QElapsedTimer held;
    held.start();
    if (reader == QLatin1String("chooser")) {
        FileSystemProxyModel chooser;
        QCOMPARE(chooser.getSequenceName(path), QString());
    } else if (reader == QLatin1String("sequence")) {
        QVERIFY(FileSystemProxyModel::loadSequenceDocument(path).isNull());
    } else if (reader == QLatin1String("workbook")) {
        QCOMPARE(XlsxDocument(path).error(), XlsxDocument::Error::CannotOpen);
    } else {
        QString problem;
        QVERIFY(FileSystemProxyModel::importStartingList(path, &problem).isNull());
    }
    QVERIFY2(held.elapsed() < 10000, qPrintable(QStringLiteral("held for %1 ms").arg(held.elapsed())));

    // While the stalled call is under way, the stick's other files are not tried: nothing waits twice.
    held.restart();
    QVERIFY(BoundedFileCall::isStalled(stick));
    QVERIFY(FileSystemProxyModel::readJsonDocument(good).isNull());
    QVERIFY(FileSystemProxyModel::listDocumentFiles(stick).isEmpty());
    QVERIFY2(held.elapsed() < 1000, qPrintable(QStringLiteral("held for %1 ms").arg(held.elapsed())));
    // Another folder reads as ever.
    QCOMPARE(FileSystemProxyModel::readJsonDocument(elsewhere + QStringLiteral("/good.json"))
                 .object()
                 .value(QStringLiteral("SequenceName"))
                 .toString(),
        QStringLiteral("Club race"));

    // The stick answers again: its files read as ever.
    stalled.release();
    QTRY_VERIFY_WITH_TIMEOUT(!BoundedFileCall::isStalled(stick), 15000);
    QCOMPARE(FileSystemProxyModel::readJsonDocument(good).object().value(QStringLiteral("SequenceId")).toString(),
        QStringLiteral("club-1"));
    QCOMPARE(FileSystemProxyModel::listDocumentFiles(stick), QStringList { good });
}

VANTOR_TEST_CLASS(TestStalledFiles)
#include "tst_stalledfiles.moc"
