// Sequence identity: the fixed identifiers and names of the built-in sequences, custom sequences
// from sequence documents, selection by identifier or name, and the sequence documents the engine
// writes.
#include "sequence/filesystemproxymodel.h"
#include "sequence/sema.h"

#include <QJsonArray>
#include <QMutexLocker>

namespace Vl::Tavix3::UI {

namespace {

// Pairs a built-in sequence's display name with its fixed identifier.
struct BuiltInSequence
{
    // Untranslated text, marked with QT_TRANSLATE_NOOP so that tr() can translate it when it is
    // shown.
    const char* name;
    const char* id;
};

// Clients select the built-in sequences by these identifiers; they are the same in every installation.
constexpr BuiltInSequence kBuiltIn[] = {
    { QT_TRANSLATE_NOOP("Vl::Tavix3::UI::Sema", "ALPINE SKI"), "FB5BC35B-EAF3-4E19-BB64-F5387B230522" },
    { QT_TRANSLATE_NOOP("Vl::Tavix3::UI::Sema", "NORDIK SKI"), "26DED030-6120-417C-934F-468598800AEC" },
    { QT_TRANSLATE_NOOP("Vl::Tavix3::UI::Sema", "RALLY"), "51F4980F-C131-44F2-9AB7-EA948759482F" },
    { QT_TRANSLATE_NOOP("Vl::Tavix3::UI::Sema", "SHAKEDOWN"), "3CAA1A00-A880-40DF-9B95-D96568193981" },
    { QT_TRANSLATE_NOOP("Vl::Tavix3::UI::Sema", "UP HILL NO COUNTDOWN"), "03BFBD71-E2A3-41A0-8803-5EF1B5CC5508" },
    { QT_TRANSLATE_NOOP("Vl::Tavix3::UI::Sema", "UP HILL COUNTDOWN"), "F4268BDE-BCDB-4D41-B764-08B70CE3813E" },
};
constexpr int kBuiltInCount = int(sizeof(kBuiltIn) / sizeof(kBuiltIn[0]));

// A sequence type value is also the index into kBuiltIn, so the built-in type values must keep the
// table's order. With six entries, 0 to 5 are built in, while 6 or -1 are not.
bool isBuiltIn(int sequence) { return sequence >= 0 && sequence < kBuiltInCount; }

} // namespace

SemaEnum::SemaSequenceType Sema::getSequenceType() const
{
    QMutexLocker locker(&m_stateMutex);
    return m_sequenceType;
}

void Sema::setSequenceType(SemaEnum::SemaSequenceType value)
{
    QMutexLocker locker(&m_stateMutex);
    m_sequenceType = value;
}

// A built-in identifier comes from the constant table and needs no lock. The custom identifier is
// the one from the last loaded document. Any other value, such as NO_SEMA_SEQUENCE, gives an empty
// string.
QString Sema::getIdFromSequenceType(int sequence) const
{
    if (isBuiltIn(sequence))
        return QString::fromLatin1(kBuiltIn[sequence].id);
    if (sequence == SemaEnum::SEMA_SEQUENCE_CUSTOM) {
        QMutexLocker locker(&m_stateMutex);
        return m_customId;
    }
    return QString();
}

QString Sema::getNameFromSequenceType(int sequence) const
{
    // The name is translated on each call, so it follows the current language.
    if (isBuiltIn(sequence))
        return tr(kBuiltIn[sequence].name);
    if (sequence == SemaEnum::SEMA_SEQUENCE_CUSTOM) {
        QMutexLocker locker(&m_stateMutex);
        return m_customName;
    }
    return QString();
}

QString Sema::getSelectedSequenceId() const { return getIdFromSequenceType(getSequenceType()); }

QString Sema::getSelectedSequenceName() const { return getNameFromSequenceType(getSequenceType()); }

// The caller may already hold m_stateMutex (selectSequence does), and this locks it again, so the
// mutex has to allow recursive locking.
void Sema::loadCustomSequence(const QJsonDocument& document)
{
    QMutexLocker locker(&m_stateMutex);
    // Runs before the inserts below under the same lock, so a reader never sees the new intervals
    // mixed with those of the previous custom document.
    resetListInterval(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    const QJsonObject object = document.object();
    m_customName = object.value(QStringLiteral("SequenceName")).toString();
    m_customId = object.value(QStringLiteral("SequenceId")).toString();
    const QJsonArray sequence = object.value(QStringLiteral("Sequence")).toArray();
    // The position in the "Sequence" array becomes the interval index. A missing field reads as 0
    // or false. For example, an entry holding only {"Time": -10} gives color 0, sound 0 and no
    // false-start window.
    for (int i = 0; i < sequence.size(); ++i) {
        const QJsonObject entry = sequence.at(i).toObject();
        SemaInterval interval;
        interval.time = entry.value(QStringLiteral("Time")).toInt();
        interval.color = entry.value(QStringLiteral("Color")).toInt();
        interval.sound = entry.value(QStringLiteral("Sound")).toInt();
        interval.isFalseStartWindow = entry.value(QStringLiteral("IsFalseStartWindow")).toBool();
        m_intervals.insert(IntervalKey(i, SemaEnum::SEMA_SEQUENCE_CUSTOM), interval);
    }
}

bool Sema::setCustomSequenceFromFile(const QString& fileName)
{
    const QJsonDocument document = FileSystemProxyModel::loadSequenceDocument(fileName);
    // An empty document leaves the current custom sequence and the selection unchanged.
    if (document.isEmpty())
        return false;
    loadCustomSequence(document);
    return true;
}

bool Sema::selectSequenceById(const QString& id) { return selectSequence(id, true); }

bool Sema::selectSequenceByName(const QString& name) { return selectSequence(name, false); }

bool Sema::selectSequence(const QString& text, bool byId)
{
    // A running sequence is stopped first, even when the text turns out to be empty or matches
    // nothing.
    if (stopRunningSequence())
        emit sequenceStatusChanged();
    if (text.isEmpty())
        return false;
    {
        QMutexLocker locker(&m_stateMutex);
        // Built-ins are searched first, so a sequence document that reuses a built-in identifier
        // or name is never selected.
        for (int type = 0; type < kBuiltInCount; ++type) {
            // Names are compared as the program shows them, in the current language.
            const QString builtIn = byId ? getIdFromSequenceType(type) : getNameFromSequenceType(type);
            if (builtIn == text) {
                m_sequenceType = SemaEnum::SemaSequenceType(type);
                return true;
            }
        }
    }
    // The folders are read without the engine's lock: the tick takes it for the lights, and a drive
    // may take its time to answer.
    const QJsonDocument document = byId ? FileSystemProxyModel::findSequenceDocumentById(text)
                                        : FileSystemProxyModel::findSequenceDocumentByName(text);
    // Nothing is found: the selection stays as it was, but the run stopped above stays stopped.
    if (document.isEmpty())
        return false;
    QMutexLocker locker(&m_stateMutex);
    loadCustomSequence(document);
    m_sequenceType = SemaEnum::SEMA_SEQUENCE_CUSTOM;
    return true;
}

QJsonObject Sema::sequenceToJson(int sequence) const
{
    QMutexLocker locker(&m_stateMutex);
    QJsonArray intervals;
    for (auto it = m_intervals.cbegin(); it != m_intervals.cend(); ++it) {
        // Keys hold the interval index first and the sequence type second, so this keeps only the
        // chosen sequence's intervals.
        if (it.key().second != sequence)
            continue;
        const SemaInterval& interval = it.value();
        intervals.append(QJsonObject { { QStringLiteral("Time"), qint64(interval.time) },
            { QStringLiteral("Color"), interval.color }, { QStringLiteral("Sound"), interval.sound },
            { QStringLiteral("IsFalseStartWindow"), interval.isFalseStartWindow } });
    }
    // For the custom sequence, these are the name and identifier of the loaded document. For a
    // built-in one, the name is written translated.
    return QJsonObject { { QStringLiteral("SequenceName"), getNameFromSequenceType(sequence) },
        { QStringLiteral("SequenceId"), getIdFromSequenceType(sequence) }, { QStringLiteral("Sequence"), intervals } };
}

QJsonDocument Sema::getAllSequences() const
{
    QJsonArray all;
    // Each sequence goes in as a compact JSON string rather than as an object, so the result is an
    // array of strings.
    for (int type = 0; type < kBuiltInCount; ++type)
        all.append(QString::fromUtf8(QJsonDocument(sequenceToJson(type)).toJson(QJsonDocument::Compact)));
    // The stored starting lists share the folders; only sequence documents are sequences.
    for (const QJsonDocument& document : FileSystemProxyModel::loadAllDocuments()) {
        const QJsonObject object = document.object();
        // A document with either key counts as a sequence. Documents with neither key are skipped.
        if (object.value(QStringLiteral("SequenceName")).isUndefined()
            && object.value(QStringLiteral("SequenceId")).isUndefined())
            continue;
        all.append(QString::fromUtf8(document.toJson(QJsonDocument::Compact)));
    }
    return QJsonDocument(all);
}

} // namespace Vl::Tavix3::UI
