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
//
// The events an output's destructor runs can delete the owner, and with it this object (the sound
// card is closed meanwhile): the outputs still waiting, those its owner closed last included, are
// then deleted by the round under way, which never touches this object again.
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
    // What a round of deletion needs, kept by that round while this object may go.
    struct Waiting
    {
        std::shared_ptr<SoundCardStatus> status;
        std::vector<QAudioOutput*> outputs;
        bool deleting = false;
    };

    const std::shared_ptr<Waiting> m_waiting;
};

} // namespace Vl::Tavix3::UI
