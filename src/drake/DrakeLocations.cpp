/*
 * Builds Drake's Windows-style paths for one tax year from the PF and FT patterns, and picks the
 * year to use from the stored setting.
 */
#include "drake/DrakeLocations.h"

namespace drake {

// Example: 2019 gives "19", and 5 gives "05".
QString DrakeLocations::YearDigits() const { return QString::number(m_year).right(2).rightJustified(2, '0'); }

QChar DrakeLocations::YearDigit() const { return YearDigits().back(); }

// From "C:\DRAKE#\FT" the first three characters, "C:\", give "C:\DRAKE19". The data folder
// instead keeps only "C:" of the PF pattern and adds the backslash itself.
QString DrakeLocations::DrakeProgramYearFolder() const { return m_ftDir.left(3) + "DRAKE" + YearDigits(); }

QString DrakeLocations::DrakeDataYearFolder() const { return m_pfDir.left(2) + "\\DRAKE" + YearDigits(); }

QString DrakeLocations::PrintFileFolder() const {
    QString folder = m_pfDir;
    // Every "#" takes the year digits, so "C:\DRAKE#\PF" becomes "C:\DRAKE19\PF".
    return folder.replace('#', YearDigits());
}

QString DrakeLocations::EfileDataFolder() const {
    return m_pfDir.left(1) + ":\\DRAKE" + YearDigits() + "\\DT";
}

QString DrakeLocations::LibraryFolderOn(QChar drive) const {
    return QString(drive) + ":\\DRAKE" + YearDigits() + "\\FT";
}

QString DrakeLocations::LibraryPath() const {
    // An empty FT pattern gives a null drive character.
    return LibraryFolderOn(m_ftDir.isEmpty() ? QChar() : m_ftDir[0]) + "\\DRKENCLIB.DLL";
}

QString DrakeLocations::CsmDatabasePath() const {
    // Years 2010 to 2014 use CSM.DBF, 2015 uses CSM_DB, and any other year has no database.
    if (m_year >= 2010 && m_year <= 2014) return DrakeDataYearFolder() + "\\DBF\\CSM.DBF";
    if (m_year == 2015) return DrakeDataYearFolder() + "\\DBF\\CSM_DB";
    return {};
}

QString DrakeLocations::ExportListPath() const {
    if (m_year >= 2007) return DrakeDataYearFolder() + "\\Export\\CLIENT.TXT";
    // Before 2007, the list lies at the root of the PF drive.
    return m_pfDir.left(2) + "\\CLIENT.TXT";
}

QString DrakeLocations::FederalAddressesPath() const {
    return DrakeProgramYearFolder() + "\\HELP\\FDADDR.UDT";
}

QString DrakeLocations::StateAddressesPath() const { return DrakeProgramYearFolder() + "\\HELP\\STADDR.UDT"; }

ReturnsSource DrakeLocations::CalculatedReturnsSource() const {
    if (m_year >= 2016) return ReturnsSource::EfileData;
    if (m_year >= 2010) return ReturnsSource::CsmDatabase;
    return ReturnsSource::PrintFiles;
}

QStringList DrakeYearList(int majorVersion) {
    QStringList years;
    for (int year = 1990; year <= majorVersion; ++year) years << QString::number(year);
    return years;
}

int ChosenDrakeYear(const QString& stored, int majorVersion) {
    bool ok = false;
    // Example: " 2018 " with major version 2020 gives 2018. Text that is not a number, or a year
    // before 1990 or after the version, gives 2020.
    const int year = stored.trimmed().toInt(&ok);
    if (ok && year >= 1990 && year <= majorVersion) return year;
    return majorVersion;
}

} // namespace drake
