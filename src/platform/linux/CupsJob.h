#pragma once
// A PDF job on a CUPS queue whose document is streamed as it is drawn:
// Create-Job, then one Send-Document whose body is written page by page.
#include "platform/Printers.h"

namespace platform {

StartedJob StartCupsPdfJob(const QString& server, const QString& queue, const JobOptions& options);

void CancelUnfinishedCupsJobs(const QString& server, const QString& queue, const QString& title);

} // namespace platform
