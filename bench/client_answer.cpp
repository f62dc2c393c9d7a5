// How long a large answer holds up TestVantor's window: a peer on another thread sends the list of
// stored sequences as Vantor sends it (GetAllSequences: one text per stored sequence document) over
// loopback to TestVantor's remote client, and a 10 ms timer on the window's thread records how late
// it fires meanwhile. Prints the longest stall of that thread, the time from the answer's last byte
// to the list reaching the window, the resident memory at its peak against before the answer, and
// whether a request acknowledged while the answer was being read is reported as acknowledged.
//
//   bench_client_answer [megabytes]     (default 200, at least 1)
#include "client/backend.h"
#include "client/clientstuff.h"
#include "loadaverage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Target: the window's thread never stalls longer than this while the answer is read.
constexpr qint64 kStallTargetMs = 250;

// A field of /proc/self/status in KiB.
long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

QByteArray framed(const QJsonObject& message) { return '\x09' + QJsonDocument(message).toJson(QJsonDocument::Compact) + '\x02'; }

QJsonObject header(const char* type, const QString& section, const QString& id)
{
    return QJsonObject { { "Type", type }, { "Section", section }, { "ID", id } };
}

// The answer to GetAllSequences holding stored documents of about 1.2 MB each, megabytes in all.
QByteArray sequencesAnswer(int megabytes)
{
    QJsonArray intervals;
    for (int i = 0; i < 20000; ++i) {
        intervals.append(QJsonObject {
            { "Time", -1000000 + i }, { "Color", 1 + i % 3 }, { "Sound", 1 }, { "IsFalseStartWindow", false } });
    }
    QJsonArray stored;
    qint64 size = 0;
    for (int i = 0; size < qint64(megabytes) * 1024 * 1024; ++i) {
        const QJsonObject sequence { { "SequenceId", QStringLiteral("B-%1").arg(i) },
            { "SequenceName", QStringLiteral("Bench %1").arg(i) }, { "Sequence", intervals } };
        const QString text = QString::fromUtf8(QJsonDocument(sequence).toJson(QJsonDocument::Compact));
        // Quoted inside the answer, each inner quote takes two bytes.
        size += text.size() + text.count(QLatin1Char('"'));
        stored.append(text);
    }
    return framed(QJsonObject { { "Header", header("Sema", QStringLiteral("GetAllSequences"), QStringLiteral("a")) },
        { "Data", QJsonArray { QJsonObject { { "Sequences", stored } } } } });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = std::max(1, argc > 1 ? std::atoi(argv[1]) : 200);
    Bench::printLoadAverage("at the start");
    std::printf("building an answer of %d MB ...\n", megabytes);
    std::fflush(stdout);
    const QByteArray answer = sequencesAnswer(megabytes);
    const int sequenceCount = answer.count("SequenceId");

    // The peer: a loopback server on its own thread.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listener, 1) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::printf("cannot listen on loopback\n");
        return 1;
    }

    Backend backend;
    backend.clientStuff()->setHost(QStringLiteral("127.0.0.1"));
    backend.clientStuff()->setPort(ntohs(address.sin_port));

    std::atomic<qint64> lastByteSentMs { -1 };
    std::atomic<bool> requestSeen { false };
    QElapsedTimer clock;
    clock.start();
    const long residentBeforeKiB = statusKiB("VmRSS:");
    std::thread peer([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        // Wait for the client's request, acknowledge it, send the answer; the client's next request
        // arrives while the answer is on its way and is acknowledged at once, as Vantor does.
        QByteArray received;
        char buffer[4096];
        auto readRequest = [&]() -> QString {
            for (;;) {
                const int end = received.indexOf('\x02');
                if (end >= 0) {
                    const QByteArray request = received.mid(1, end - 1);
                    received.remove(0, end + 1);
                    return QJsonDocument::fromJson(request).object().value("Header").toObject().value("ID").toString();
                }
                const ssize_t n = ::read(fd, buffer, sizeof(buffer));
                if (n <= 0)
                    return QString();
                received.append(buffer, int(n));
            }
        };
        auto writeAll = [fd](const QByteArray& bytes) {
            for (qint64 done = 0; done < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
                if (n <= 0)
                    return;
                done += n;
            }
        };
        const QString first = readRequest();
        writeAll(framed(QJsonObject { { "Header", header("SemaACK", QString(), first) }, { "Data", QJsonArray() } }));
        const QString second = readRequest();
        requestSeen = true;
        writeAll(answer);
        lastByteSentMs = clock.elapsed();
        // Vantor reads the next request only after it has written the answer: the acknowledgement
        // comes while the client is taking the answer in.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        writeAll(framed(QJsonObject { { "Header", header("SemaACK", QString(), second) }, { "Data", QJsonArray() } }));
        // Open until the client leaves.
        while (::read(fd, buffer, sizeof(buffer)) > 0) {
        }
        ::close(fd);
    });

    qint64 longestStallMs = 0;
    qint64 lastTick = -1;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0 && requestSeen)
            longestStallMs = std::max(longestStallMs, now - lastTick - 10);
        lastTick = now;
    });
    qint64 listedMs = -1;
    int listed = 0;
    QStringList errors;
    QObject::connect(&backend, &Backend::sequencesResultsDone, [&](const QVariantList& list) {
        listedMs = clock.elapsed();
        listed = list.size();
    });
    QObject::connect(&backend, &Backend::someError, [&](const QString& error) { errors << error; });
    QObject::connect(&backend, &Backend::statusChanged, [&](bool connected) {
        if (!connected)
            return;
        ticker.start();
        backend.getAllSequences();
        backend.getVersionNumber();
    });
    QTimer done;
    done.setInterval(50);
    QObject::connect(&done, &QTimer::timeout, [&] {
        if ((listedMs >= 0 && backend.requestQueue().isEmpty()) || !errors.isEmpty() || clock.elapsed() > 600000)
            app.quit();
    });
    done.start();
    backend.connectClicked();
    app.exec();
    const long peakKiB = statusKiB("VmHWM:");
    backend.disconnectClicked();
    peer.join();
    ::close(listener);

    std::printf("answer: %.1f MB, %d sequences\n", answer.size() / 1048576.0, sequenceCount);
    std::printf("sequences listed: %d\n", listed);
    std::printf("longest stall of the window's thread: %lld ms\n", static_cast<long long>(longestStallMs));
    std::printf("last byte sent -> list in the window: %lld ms\n",
        static_cast<long long>(listedMs >= 0 && lastByteSentMs >= 0 ? listedMs - lastByteSentMs : -1));
    std::printf("resident memory: %.0f MiB before the answer (the answer built here included), %.0f MiB at the peak\n",
        residentBeforeKiB / 1024.0, peakKiB / 1024.0);
    std::printf("errors reported: %s\n", errors.isEmpty() ? "none" : qPrintable(errors.join(QStringLiteral("; "))));
    Bench::printLoadAverage("at the end");
    const bool met = listed == sequenceCount && errors.isEmpty() && longestStallMs <= kStallTargetMs;
    std::printf("target (every sequence listed, no error, no stall over %lld ms): %s\n",
        static_cast<long long>(kStallTargetMs), met ? "met" : "NOT met");
    return met ? 0 : 1;
}
