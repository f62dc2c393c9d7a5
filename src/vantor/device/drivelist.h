#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace Vl::Tavix3::UI {

// The platform's drives, as the device services list them. Listing the volumes asks every mounted
// file system for its size, and a network mount whose server went away, or a stick that died, does
// not answer: the drives are asked on a thread of their own (StallGuard), and when they do not answer
// in time the result is nothing and the operator is told.
class DriveList
{
    Q_DECLARE_TR_FUNCTIONS(Vl::Tavix3::UI::DriveList)

public:
    // A list of drives (absolute paths) that stands for the platform's, for unit testing.
    using Source = std::function<QStringList()>;

    // The absolute paths of the drives, from source when it is set, else of the mounted volumes.
    static std::optional<QStringList> paths(const Source& source);
    // Each mounted volume that is valid and has a file-system type, in the platform's order:
    // {"DisplayName", "Name", "RootPath"}.
    static std::optional<QVariantList> volumes();
};

} // namespace Vl::Tavix3::UI
