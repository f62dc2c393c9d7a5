#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Runs several QtTest classes in one test program (one program per area of the code).
// Each class is registered with VANTOR_TEST_CLASS in its own file; the shared main runs them
// all and fails when any of them fails.
namespace TestSupport {

using Factory = std::function<QObject*()>;
int registerTestClass(const char* name, Factory factory);
int runAll(int argc, char** argv);

// The isolated folder this test program runs in (set by tests/run-isolated.sh).
QString testRoot();

// Empty when this program, and every program it starts, runs in a mount namespace of its own
// (made by tests/run-isolated.sh for the programs registered with PRIVATE_MOUNTS), where it may
// mount and its mounts end with it; else why it may not mount.
QString privateMountsError();

// Empty when a file system may be mounted on the folder, which is made when missing (see
// privateMountsError); else why not.
QString mountFolderError(const QString& folder);

// What failed, with the system's reason for the last error (errno): "what: reason".
QString systemError(const QString& what);

} // namespace TestSupport

#define VANTOR_TEST_CLASS(Class)                                                                                       \
    static const int Class##_registered = TestSupport::registerTestClass(#Class, [] { return new Class; });
