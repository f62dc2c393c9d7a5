#include "device/retiredoutputs.h"

#include "core/steadyclock.h"
#include "device/soundcardstatus.h"

#include <QAudioOutput>
#include <QMetaObject>

namespace Vl::Tavix3::UI {

RetiredOutputs::RetiredOutputs(std::shared_ptr<SoundCardStatus> status, QObject* parent)
    : QObject(parent)
    , m_waiting(std::make_shared<Waiting>())
{
    m_waiting->status = std::move(status);
}

// Within a round (this object is deleted from an output's destructor) the round deletes the rest.
RetiredOutputs::~RetiredOutputs() { deleteAll(); }

void RetiredOutputs::add(QAudioOutput* output)
{
    m_waiting->outputs.push_back(output);
    QMetaObject::invokeMethod(this, &RetiredOutputs::deleteAll, Qt::QueuedConnection);
}

void RetiredOutputs::deleteAll()
{
    // Only the local reference is used from here on: this object may be gone after any deletion.
    const std::shared_ptr<Waiting> waiting = m_waiting;
    if (waiting->deleting)
        return;
    waiting->deleting = true;
    while (!waiting->outputs.empty()) {
        QAudioOutput* output = waiting->outputs.back();
        waiting->outputs.pop_back();
        waiting->status->beginWaiting(SteadyClock::nowNs());
        delete output;
        waiting->status->endWaiting();
    }
    waiting->deleting = false;
}

} // namespace Vl::Tavix3::UI
