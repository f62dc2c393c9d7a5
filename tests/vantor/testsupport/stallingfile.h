#pragma once

#include <QString>

namespace TestSupport {

// A file whose opening for reading waits until the test lets it go on, as an open on a drive whose
// server does not answer waits for the server: a link at the path to a named pipe that nobody
// writes. A folder listing shows the link as a file. answer() lets every waiting open go on (the
// file then reads as empty), once; the link and the pipe go with the object.
class StallingFile
{
public:
    explicit StallingFile(const QString& path);
    ~StallingFile();
    StallingFile(const StallingFile&) = delete;
    StallingFile& operator=(const StallingFile&) = delete;

    bool isInPlace() const { return m_inPlace; }
    QString path() const { return m_path; }
    // Lets the opens that wait now go on.
    void answer() const;

private:
    QString m_path;
    QString m_pipe;
    bool m_inPlace = false;
};

} // namespace TestSupport
