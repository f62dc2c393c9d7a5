#include "device/retiredoutputs.h"

#include "core/steadyclock.h"
#include "device/soundcardstatus.h"

#include <QAudioOutput>
#include <QMetaObject>

namespace Vl::Tavix3::UI {

RetiredOutputs::RetiredOutputs(std::shared_ptr<SoundCardStatus> status, QObject* parent)
    : QObject(parent)
    , m_status(std::move(status))
{
}

RetiredOutputs::~RetiredOutputs() { deleteAll(); }

void RetiredOutputs::add(QAudioOutput* output)
{
    m_outputs.push_back(output);
    QMetaObject::invokeMethod(this, &RetiredOutputs::deleteAll, Qt::QueuedConnection);
}

void RetiredOutputs::deleteAll()
{
    if (m_deleting)
        return;
    m_deleting = true;
    while (!m_outputs.empty()) {
        QAudioOutput* output = m_outputs.back();
        m_outputs.pop_back();
        m_status->beginWaiting(SteadyClock::nowNs());
        delete output;
        m_status->endWaiting();
    }
    m_deleting = false;
}

} // namespace Vl::Tavix3::UI
