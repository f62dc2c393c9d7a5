#pragma once

#include <QStringList>
#include <QtGlobal>

namespace TestSupport {

// Collects the texts of the messages of one type logged from any thread while it lives; every
// message still reaches the handler installed before it. One at a time.
class CaughtMessages
{
public:
    explicit CaughtMessages(QtMsgType type);
    ~CaughtMessages();
    CaughtMessages(const CaughtMessages&) = delete;
    CaughtMessages& operator=(const CaughtMessages&) = delete;

    QStringList texts() const;
};

} // namespace TestSupport
