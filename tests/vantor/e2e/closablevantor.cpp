// Vantor started as its main starts it, which its test closes as the operator closes it from its
// window (the QML engine's quit): once the file that VANTOR_TEST_CLOSE_FILE names exists.
#include "app/startup.h"
#include "core/console.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QTimer>

int main(int argc, char** argv)
{
    Vl::Tavix3::UI::Console::capture();
    const QString closeFile = qEnvironmentVariable("VANTOR_TEST_CLOSE_FILE");
    return Vl::Tavix3::UI::runVantor(argc, argv, [closeFile](QQmlApplicationEngine& engine) {
        auto* poll = new QTimer(&engine);
        QObject::connect(poll, &QTimer::timeout, &engine, [poll, &engine, closeFile]() {
            if (!QFile::exists(closeFile))
                return;
            poll->stop();
            emit engine.quit();
        });
        poll->start(50);
    });
}
