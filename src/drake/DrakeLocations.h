#pragma once
// Where Drake keeps its folders for a tax year: the two drive patterns of the
// settings ("C:\DRAKE#\PF", "C:\DRAKE#\FT") and the current tax year give
// Windows-style paths, which the drive map turns into local ones.
#include <QString>
#include <QStringList>

namespace platform {
class DriveMap;
}

namespace drake {

// The source that stands for the calculated returns of a tax year.
enum class ReturnsSource { PrintFiles, CsmDatabase, EfileData };

class DrakeLocations {
public:
    DrakeLocations(QString pfDir, QString ftDir, int year)
        : m_pfDir(std::move(pfDir)), m_ftDir(std::move(ftDir)), m_year(year) {}

    int Year() const { return m_year; }
    QString PfDir() const { return m_pfDir; }
    QString FtDir() const { return m_ftDir; }
    // The last two digits of the year, and the last one.
    QString YearDigits() const;
    QChar YearDigit() const;

    QString DrakeProgramYearFolder() const;
    QString DrakeDataYearFolder() const;
    QString PrintFileFolder() const;
    QString EfileDataFolder() const;
    QString LibraryPath() const;
    // The FT folder that holds the library, built from the drive letter given.
    QString LibraryFolderOn(QChar drive) const;

    // Nothing when the year has no such database.
    QString CsmDatabasePath() const;
    QString ExportListPath() const;
    QString FederalAddressesPath() const;
    QString StateAddressesPath() const;

    ReturnsSource CalculatedReturnsSource() const;

private:
    QString m_pfDir;
    QString m_ftDir;
    int m_year;
};

// The years the user can choose: 1990 up to the program's major version.
QStringList DrakeYearList(int majorVersion);
// The stored year when the list holds it, else the newest year of the list.
int ChosenDrakeYear(const QString& stored, int majorVersion);

} // namespace drake
