// The application object's language and date and time format texts.
#include "app/application.h"
#include "core/orvaneenum.h"
#include "sequence/folderaccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vl::Tavix3::UI {

namespace {
const QString kLanguageFolder = QStringLiteral(":/resources/languages");
// No catalogue comes near this size.
constexpr qint64 kMaxCatalogueBytes = 64 * 1024 * 1024;

// The catalogue named base in the working directory, as a translator looks for it (base with the
// suffix ".qm", then without, then with the part after each last '_' taken off), read whole: the
// first such file that can be read decides. Empty when there is none. The working directory may be a
// folder on a drive that does not answer: it is read through the folder's wait (FolderAccess).
QByteArray workingDirectoryCatalogue(const QString& base)
{
    const QString folder = QDir::currentPath();
    const std::optional<QString> found
        = FolderAccess::run<QString>(folder + QLatin1Char('/') + base, [folder, base](StallGuard::Watch&) {
              for (QString name = base;; name = name.section(QLatin1Char('_'), 0, -2)) {
                  for (const QString& candidate : { name + QStringLiteral(".qm"), name }) {
                      const QFileInfo info(folder + QLatin1Char('/') + candidate);
                      if (info.isReadable() && info.isFile())
                          return info.absoluteFilePath();
                  }
                  if (!name.contains(QLatin1Char('_')))
                      return QString();
              }
          });
    if (!found || found->isEmpty())
        return {};
    const FolderAccess::FileRead read = FolderAccess::readFile(*found, kMaxCatalogueBytes);
    return read.status == FolderAccess::FileRead::Status::Read ? read.bytes : QByteArray();
}
} // namespace

void Application::loadLanguage()
{
    QCoreApplication::removeTranslator(&m_translator);
    bool loaded = false;
    switch (m_currentLanguage) {
    case OrvaneEnum::LANGUAGE_ITA:
        loaded = m_translator.load(QStringLiteral("Orvane_it_IT"), kLanguageFolder);
        break;
    case OrvaneEnum::LANGUAGE_DEU: {
        // A catalogue in the working directory overrides the built-in one. The translator reads it
        // from memory, which must stay as long as the translator uses it.
        const QByteArray catalogue = workingDirectoryCatalogue(QStringLiteral("Orvane_de_DE"));
        loaded = (!catalogue.isEmpty()
                     && m_translator.load(reinterpret_cast<const uchar*>(catalogue.constData()), catalogue.size()))
            || m_translator.load(QStringLiteral("Orvane_de_DE"), kLanguageFolder);
        m_catalogue = catalogue;
        break;
    }
    default:
        return;
    }
    if (!loaded) {
        qDebug() << "Translation file not found";
        QCoreApplication::removeTranslator(&m_translator);
        return;
    }
    QCoreApplication::installTranslator(&m_translator);
}

bool Application::existTranslationFile(const QString& file) const
{
    try {
        return QFile::exists(file);
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Application::existTranslationFile");
    }
    return false;
}

QString Application::dateFormatString() const
{
    return m_dateFormat == OrvaneEnum::DATE_FORMAT_MM_DD_YYYY ? QStringLiteral("MM/dd/yyyy")
                                                               : QStringLiteral("dd/MM/yyyy");
}

QString Application::timeFormatString() const
{
    return m_timeFormat == OrvaneEnum::TIME_FORMAT_12_H ? QStringLiteral("hh:mm:ssap") : QStringLiteral("HH:mm:ss");
}

QString Application::dateTimeFormatString() const
{
    return (dateFormatString() + QLatin1Char(' ') + timeFormatString()).trimmed();
}

} // namespace Vl::Tavix3::UI
