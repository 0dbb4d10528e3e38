/*
 * Quick Grab finds Drake's window among the top-level window titles, refuses a Drake year newer
 * than majorVersion, and stores that year in the settings. It then searches the client's candidate
 * addresses: none shows a reason unless the search is silent, one is returned as it is, and
 * several go to frmPickGrab for the user to choose.
 */
#include "drake/screens/DrakeQuickGrab.h"

#include "app/MainSettings.h"
#include "drake/DrakeClient.h"
#include "drake/QuickGrab.h"
#include "drake/screens/frmPickGrab.h"
#include "platform/MessageBoxes.h"
#include "platform/Services.h"
#include "platform/WindowTitles.h"

namespace {

void Show(const platform::Services& services, const platform::Message& message) {
    // With no message service the message is dropped.
    if (services.messages) services.messages->Show(message);
}

} // namespace

QString RunQuickGrab(const QuickGrabContext& context) {
    MainSettings& s = context.settings;
    if (s.NoDrake) return {};
    const std::optional<QStringList> titles =
        context.windows ? context.windows->TopLevelTitles() : std::optional<QStringList>();
    if (!titles) {
        Show(context.services, drake::NeedsX11Message());
        return {};
    }
    const std::optional<drake::DrakeWindow> window = drake::FindDrakeWindow(*titles);
    if (!window) {
        Show(context.services, drake::NoDrakeClientMessage());
        return {};
    }
    // A Drake year above majorVersion is refused; an equal or older year goes on.
    if (window->year > context.majorVersion) {
        Show(context.services, drake::NewerDrakeMessage(window->year, context.majorVersion));
        return {};
    }
    // The year is stored before the search, so the settings follow the window even when nothing is
    // found.
    s.DrakeYear = QString::number(window->year);

    const drake::DrakeAccess access{drake::DrakeLocations(s.DrakePFDir, s.DrakeFTDir, window->year),
                                    context.services.drives, context.decrypter, s.DrakeCase,
                                    QDate::currentDate()};
    drake::GrabSearch search = drake::GrabCandidates(access, window->tid);
    if (search.candidates.empty()) {
        if (!search.silent)
            Show(context.services, drake::NoGrabAddressMessage(window->year, window->tid, search.skipped));
        return {};
    }
    if (search.candidates.size() == 1) return search.candidates.front().address;
    frmPickGrab pick(window->tid, std::move(search.candidates), context.parent);
    pick.exec();
    return pick.ClientData;
}
