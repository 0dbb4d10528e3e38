/*
 * Edits a printer's driver options and saves them as its custom preferences. EditPrinterPrefs
 * finds the queue by short name and reads its details and any saved preferences. It then shows
 * frmPrinterPrefs, with one combo box per queue option, and saves ChangedSettings of the choices
 * against those details. Each problem is reported in a message box. The return value comes from
 * asking PrinterPrefs again whether preferences exist. RemovePrinterPrefs asks before deleting and
 * does nothing when there are no preferences or no message service.
 */
#include "printing/screens/frmPrinterPrefs.h"

#include "platform/MessageBoxes.h"
#include "platform/Printers.h"
#include "platform/Services.h"
#include "printing/PrinterNames.h"
#include "ui/DialogButtons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr const char* kTitle = "Printer Preferences";

// Without a message service the notice is dropped.
void Tell(const platform::Services& services, const QString& text) {
    if (services.messages)
        services.messages->Show({text, kTitle, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
}

} // namespace

frmPrinterPrefs::frmPrinterPrefs(const QString& printer, const platform::PrintQueueDetails& queue,
                                 const PrinterSettings& saved, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmPrinterPrefs");
    setWindowTitle(printer + " Printing Preferences");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const platform::QueueOption& option : queue.options) {
        auto* box = new QComboBox(this);
        box->setObjectName("cbo" + option.keyword);
        QString chosen = option.defaultChoice;
        // When saved holds the keyword more than once, the last entry wins. Saved keywords that
        // match no queue option are ignored.
        for (const auto& [keyword, value] : saved)
            if (keyword == option.keyword) chosen = value;
        for (const platform::QueueChoice& choice : option.choices) {
            // The item data holds the choice keyword, which Chosen reads back; the display name is
            // only shown.
            box->addItem(choice.name, choice.keyword);
            // If `chosen` matches no choice, the box stays on its first item, which a QComboBox
            // makes current when it is added.
            if (choice.keyword == chosen) box->setCurrentIndex(box->count() - 1);
        }
        form->addRow(option.name + ":", box);
        m_boxes[option.keyword] = box;
        // m_order keeps the queue's option order; the map itself is ordered by keyword.
        m_order.push_back(option.keyword);
    }
    if (queue.options.empty()) layout->addWidget(new QLabel("This printer offers no further settings.", this));
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this));
}

PrinterSettings frmPrinterPrefs::Chosen() const {
    PrinterSettings chosen;
    for (const QString& keyword : m_order)
        chosen.emplace_back(keyword, m_boxes.at(keyword)->currentData().toString());
    return chosen;
}

bool EditPrinterPrefs(const platform::Services& services, const PrinterPrefs& prefs, const QString& printer,
                      QWidget* parent) {
    // Without a printer service or a preferences file path there is nothing to edit, and false is
    // returned.
    if (!services.printers || prefs.PrefsFile(printer).isEmpty()) return false;
    const platform::PrintQueueList queues = services.printers->Queues();
    const platform::PrintQueue* found = QueueByShortName(queues, printer);
    const QString queue = found ? found->name : QString();
    const platform::PrintQueueDetails details =
        queue.isEmpty() ? platform::PrintQueueDetails{} : services.printers->Details(queue);
    if (queue.isEmpty() || !details.error.isEmpty()) {
        Tell(services, "The settings of the " + printer + " printer cannot be read." +
                           (details.error.isEmpty() ? QString() : "\r\n\r\n" + details.error));
        // The existing preferences are left untouched, so the result is simply whether they exist.
        return prefs.PrinterPrefsExist(printer);
    }
    PrinterSettings saved;
    if (prefs.PrinterPrefsExist(printer)) {
        const PrinterPrefsRead read = prefs.LoadPrinterPrefs(printer);
        if (read.unreadable) {
            // Saving now would replace settings nobody here has seen.
            Tell(services, "The saved preferences of the " + printer + " printer cannot be used: " + read.problem +
                               "\r\n\r\nThey cannot be changed here until they can be read.");
            // The file exists, since PrinterPrefsExist just found it.
            return true;
        }
        // A partial problem is only a warning; editing goes on with the settings that could be
        // read.
        if (!read.problem.isEmpty())
            Tell(services, "Part of the saved preferences of the " + printer + " printer cannot be used: " +
                               read.problem);
        saved = read.settings;
    }
    frmPrinterPrefs dialog(printer, details, saved, parent);
    // Cancel saves nothing.
    if (dialog.exec() != QDialog::Accepted) return prefs.PrinterPrefsExist(printer);
    // Only the choices that differ from the details' defaults are passed on to be saved.
    if (!prefs.SavePrinterPrefs(printer, ChangedSettings(dialog.Chosen(), details)))
        Tell(services, "The preferences of the " + printer + " printer could not be saved to " +
                           prefs.PrefsFile(printer) + ".");
    return prefs.PrinterPrefsExist(printer);
}

void RemovePrinterPrefs(const platform::Services& services, const PrinterPrefs& prefs, const QString& printer) {
    if (!prefs.PrinterPrefsExist(printer) || !services.messages) return;
    const platform::Message question{RemovePrefsQuestion(printer), kRemovePrefsTitle, platform::MsgButtons::YesNo,
                                     platform::MsgIcon::Question};
    // Removes only on Yes, and reports a failed removal.
    if (services.messages->Show(question) == platform::MsgAnswer::Yes && !prefs.RemovePrinterPrefs(printer))
        Tell(services, "The preferences of the " + printer + " printer could not be removed.");
}
