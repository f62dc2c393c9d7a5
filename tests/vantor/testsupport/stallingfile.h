#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>

namespace TestSupport {

// A file whose opening waits until the test lets it go on, as an open on a drive whose server does
// not answer waits for the server: a link at the path to a named pipe with nobody at its other end.
// A folder listing shows the link as a file. answer() lets every open that waits go on: for a
// program that reads the file, once (the file then reads as empty); for one that writes it, for
// good (what it writes is taken into the pipe and kept there). The link and the pipe go with the
// object.
class StallingFile
{
public:
    // What the program under test does with the file.
    enum class Opener { Reads, Writes };

    explicit StallingFile(const QString& path, Opener opener = Opener::Reads);
    ~StallingFile();
    StallingFile(const StallingFile&) = delete;
    StallingFile& operator=(const StallingFile&) = delete;

    bool isInPlace() const { return m_inPlace; }
    QString path() const { return m_path; }
    // Lets the opens that wait now go on. Safe from any thread, and again.
    void answer() const;
    // For a program that writes the file: what it has written since answer() and this call did not
    // take yet, as far as the pipe holds it (64 KiB).
    QByteArray takeWritten() const;

private:
    QString m_path;
    QString m_pipe;
    Opener m_opener;
    bool m_inPlace = false;
    mutable std::mutex m_mutex;
    mutable int m_readingEnd = -1; // kept open for a program that writes, once answered
};

} // namespace TestSupport
