/*
 * Gives the screen tour its operator files and client traffic. Text files are written directly; a
 * workbook's rows go as compact JSON to a Python script run in a child process. Board text and
 * Sema requests are wrapped in fixed framing bytes and written to a temporary file that the shared
 * application's serial object then reads as a client's bytes. Board pixels are read back from the
 * shared application's display board, and calls needing the application fail with false or -1 when
 * it or its part is absent.
 */
#include "toursupport.h"

#include "app/application.h"
#include "core/sharedapplication.h"
#include "remote/serial.h"
#include "sequence/displayboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Debian's openpyxl is seen by the system's own Python, not by one earlier on the PATH.
const char* const kPython = "/usr/bin/python3";

// Times and dates go in as the time and date cells a spreadsheet program writes.
const char* const kWorkbookScript = R"(import datetime, json, sys
from openpyxl import Workbook
book = Workbook()
sheet = book.active
for bib, time, date in json.loads(sys.argv[2]):
    sheet.append([bib, datetime.time.fromisoformat(time), datetime.date.fromisoformat(date)])
book.save(sys.argv[1])
)";

} // namespace

QString TourSupport::dataFolder(const QString& name) const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + name;
}

bool TourSupport::writeTextFile(const QString& path, const QString& text)
{
    // QFile makes no missing parent folders, so they are made first; a failed mkpath shows only as
    // the open failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    // A short write counts as failure.
    return file.write(bytes) == bytes.size();
}

bool TourSupport::writeWorkbook(const QString& path, const QVariantList& rows) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // With "-c", the script sees the path as sys.argv[1] and this JSON text as sys.argv[2].
    const QByteArray table = QJsonDocument(QJsonArray::fromVariantList(rows)).toJson(QJsonDocument::Compact);
    QProcess python;
    python.start(QString::fromLatin1(kPython),
        { QStringLiteral("-c"), QString::fromLatin1(kWorkbookScript), path, QString::fromUtf8(table) });
    // Waits at most 30 seconds; a timeout, crash or nonzero exit prints Python's error output and
    // the process's error text.
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        std::fprintf(stderr, "cannot write the workbook %s: %s%s\n", qPrintable(path),
            python.readAllStandardError().constData(), qPrintable(python.errorString()));
        return false;
    }
    // A clean exit still fails if the file is missing or empty.
    return QFileInfo(path).size() > 0;
}

namespace {

// The command server reads a file as it reads a client's bytes.
bool sendBytes(const QByteArray& bytes)
{
    const QSharedPointer<Vl::Tavix3::UI::Application> app = Vl::Tavix3::UI::sharedApplication();
    if (!app || !app->serial())
        return false;
    // The static folder lasts for the whole program, and each call overwrites the same client.bin.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("client.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The write's result is not checked; success rests on readTextFile alone.
    file.write(bytes);
    file.close();
    return app->serial()->readTextFile(path);
}

} // namespace

bool TourSupport::sendBoardText(const QString& text) const
{
    return sendBytes(QByteArray("\x09\x1B") + text.toLocal8Bit() + QByteArray("\x02"));
}

bool TourSupport::sendRequest(const QString& section, const QVariantList& data) const
{
    const QJsonObject header { { QStringLiteral("Type"), QStringLiteral("Sema") },
        { QStringLiteral("Section"), section } };
    const QJsonObject request { { QStringLiteral("Header"), header },
        { QStringLiteral("Data"), QJsonArray::fromVariantList(data) } };
    // Framed like board text: a tab before the JSON and the same trailing byte.
    return sendBytes('\t' + QJsonDocument(request).toJson(QJsonDocument::Compact) + '\x02');
}

int TourSupport::boardPixel(int x, int y) const
{
    const QSharedPointer<Vl::Tavix3::UI::Application> app = Vl::Tavix3::UI::sharedApplication();
    return app && app->displayboard() ? app->displayboard()->pixel(x, y) : -1;
}
