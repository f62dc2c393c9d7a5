/*
 * Keeps the caught texts, the type to catch and the handler it replaced in globals that every
 * instance shares, so one object catches at a time; the constructor clears them and installs the
 * handler, and the destructor puts the previous one back.
 */
#include "testsupport/caughtmessages.h"

#include <QMutex>
#include <QMutexLocker>

namespace TestSupport {

namespace {
QMutex s_mutex;
QStringList s_texts;
QtMsgType s_type = QtWarningMsg;
QtMessageHandler s_previous = nullptr;

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == s_type) {
        QMutexLocker locker(&s_mutex);
        s_texts << message;
    }
    // Every message goes on to the handler that was there before, if there was one, whether it was
    // caught or not.
    if (s_previous)
        s_previous(type, context, message);
}
} // namespace

CaughtMessages::CaughtMessages(QtMsgType type)
{
    {
        QMutexLocker locker(&s_mutex);
        s_texts.clear();
        s_type = type;
    }
    s_previous = qInstallMessageHandler(&handle);
}

CaughtMessages::~CaughtMessages() { qInstallMessageHandler(s_previous); }

QStringList CaughtMessages::texts() const
{
    QMutexLocker locker(&s_mutex);
    return s_texts;
}

} // namespace TestSupport
