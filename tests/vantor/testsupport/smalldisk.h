#pragma once

#include <QString>

namespace TestSupport {

// A disk of a few kilobytes (a tmpfs mounted on a folder) while it lives, to run out of space
// for real: fill() takes every free byte, makeRoom() gives them back. Mounting needs root and a
// mount namespace of the test program's own (see privateMountsError); elsewhere nothing is
// mounted and error() says why.
class SmallDisk
{
public:
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString folder() const { return m_folder; }
    // Writes a filler file until the disk refuses a single byte more.
    bool fill();
    // Removes the filler.
    bool makeRoom();

private:
    QString m_folder;
    QString m_error;
    bool m_mounted = false;
};

} // namespace TestSupport
