/*
 * Installs two callbacks on ComposerSeams, each opening a modal frmDatabase over the main window.
 * One returns the records chosen under a caption and filter purpose. The other offers a pending
 * record and returns it only if the screen saved it.
 */
#include "database/screens/DatabaseSeams.h"

#include "database/screens/frmDatabase.h"
#include "envelope/ComposerSeams.h"
#include "platform/Services.h"

void ConnectDatabaseScreen(ComposerSeams& seams, DatabaseScreenContext& context, QWidget* mainWindow) {
    // context is captured by reference, so it must outlive the seams.
    seams.selectAddresses = [&context, mainWindow](const QString& caption, int purpose) {
        frmDatabase screen(context, mainWindow);
        screen.DesiredCaption = caption;
        screen.WhichFilter = purpose;
        screen.exec();
        return screen.SelectedRecords();
    };
    seams.saveAddress = [&context, mainWindow](const AddressRecord& pending) -> std::optional<AddressRecord> {
        frmDatabase screen(context, mainWindow);
        screen.DesiredCaption = "Address Database";
        screen.WhichFilter = 0;
        screen.PendingRecord = pending;
        screen.exec();
        // When the screen saved the record, the record is returned as the screen left it.
        if (!screen.PendingSaved()) return std::nullopt;
        return screen.PendingRecord;
    };
}
