#pragma once

#include <QObject>

#include <memory>
#include <vector>

class QAudioOutput;

namespace Vl::Tavix3::UI {

class SoundCardStatus;

// The sound card's outputs that were closed, deleted later on their thread. An output's destructor
// runs the thread's events (Qt's outputs do): it is not deleted where the stream is changing
// devices, but from the thread's event loop, and one at a time, so that the destructor of one never
// finds another being deleted. Deleting one can wait on its device: the status knows meanwhile.
class RetiredOutputs : public QObject
{
    Q_OBJECT

public:
    explicit RetiredOutputs(std::shared_ptr<SoundCardStatus> status, QObject* parent = nullptr);
    ~RetiredOutputs() override;

    // Takes the output over (it must have no parent) and deletes it soon.
    void add(QAudioOutput* output);
    // Deletes those waiting now.
    void deleteAll();

private:
    std::shared_ptr<SoundCardStatus> m_status;
    std::vector<QAudioOutput*> m_outputs;
    bool m_deleting = false;
};

} // namespace Vl::Tavix3::UI
