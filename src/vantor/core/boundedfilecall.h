#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Vl::Tavix3::UI {

// Runs a call that reads files where the drive may stop answering (the USB stick, a network
// share) on a thread of its own, and waits for it a bounded time: the GUI thread or the command
// server that asks is never held longer. A call that does not end in time is left to end on its
// own; until it has, every other call for the same folder fails at once, so that a stalled drive
// holds its callers once, not once per file.
class BoundedFileCall
{
public:
    static constexpr int kTimeoutMs = 3000;

    // The call's result; nothing when it did not end within the bound or when a call for the
    // same folder is still under way after its own time was up. call must hold nothing of the
    // caller's by reference: it may outlive the caller.
    template <typename T> static std::optional<T> run(const QString& folder, std::function<T()> call);

    // A call for the folder is left running after its time was up.
    static bool isStalled(const QString& folder);

    // for unit testing
    static void setTimeout(int ms);

private:
    static bool runBounded(const QString& folder, std::function<void()> job);
};

template <typename T> std::optional<T> BoundedFileCall::run(const QString& folder, std::function<T()> call)
{
    auto result = std::make_shared<std::optional<T>>();
    if (!runBounded(folder, [result, call = std::move(call)]() { *result = call(); }))
        return std::nullopt;
    return *result;
}

} // namespace Vl::Tavix3::UI
