#pragma once
#include <QDialog>

struct MainSettings;
namespace platform {
struct Services;
}

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // The database folder and the Drake settings shown in the information box.
    frmAbout(const QString& databaseFolder, const MainSettings& settings, const platform::Services& services,
             QWidget* parent = nullptr);

    // The text of the read-only information box.
    static QString InfoText(const QString& programFolder, const QString& databaseFolder,
                            const MainSettings& settings);
};
