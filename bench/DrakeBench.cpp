// Loading the Drake client list: the e-file scan of newer tax years, the
// print-file scan of older ones, the calculated-returns database, and the
// decryption of print files through the helper under Wine.
#include "drake/ClientSources.h"
#include "drake/DrakeEF.h"
#include "drake/DrakeFixtures.h"
#include "drake/PrintFileText.h"
#include "platform/linux/WineDecrypter.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Both the e-file drive and the print-file drive hold this many files; the CSM database holds
// kCsmRecords records in one file.
constexpr int kFiles = 10000;
constexpr int kCsmRecords = 20000;

// 10,000 e-files of tax year 2023 in Drake's tree: DT\digit\name\name.EF3,
// every tenth one a partnership with two partners.
const fixtures::DrakeDrive& EfileDrive() {
    // Static drive and flag: the fixture is written once per process, on the first call, and the
    // same files serve every later run; the two other drives work the same way.
    static fixtures::DrakeDrive drive(2023);
    static const bool written = [] {
        drive.Write("DRAKE23/FT/DRKENCLIB.DLL", "MZ");
        for (int i = 0; i < kFiles; ++i) {
            fixtures::EfileFields f;
            // Numbers 100000000 through 100009999 give every client a distinct nine-digit value,
            // from which the file name below is made.
            f.ssn = QString::number(100000000 + i);
            f.name = QString("CLIENT %1 SMITH").arg(i);
            f.filerGroup = "AddGroup USAddress\r\n\tSet AddressLine1Txt=" + QString::number(i) +
                           " MAIN STREET\r\n\tSet CityNm=SPRINGFIELD\r\n\tSet "
                           "StateAbbreviationCd=IL\r\n\tSet ZIPCd=627011234\r\nEndGroup USAddress\r\n";
            // One file in ten, 1,000 in all, is a 1065 with two partner forms; n = 1 and 2, padded
            // to three digits, name them 1065K_1001 and 1065K_1002.
            if (i % 10 == 0) {
                f.kind = "1065";
                for (int n = 1; n <= 2; ++n) {
                    const QString form = QString("1065K_1%1").arg(n, 3, 10, QChar('0'));
                    f.forms += "AddForm " + form +
                               "\r\nAddGroup PartnerName\r\n\tSet BusinessNameLine1Txt=PARTNER " +
                               QString::number(n) +
                               "\r\n\tSet AddressLine1Txt=1 A ST\r\n\tSet CityNm=AUSTIN\r\nEndForm " + form +
                               "\r\n";
                }
            }
            // Drake's posting data holds far more than the keys read.
            f.forms += QString("AddForm Filler\r\n%1EndForm Filler\r\n")
                           .arg(QString("\tSet Line=VALUE 12345\r\n").repeated(60));
            const QString name = drake::PrintFileNameFromTin(f.ssn, 2023);
            // The files are spread over ten folders by i % 10; client 23 goes to
            // DT/3/<name>/<name>.EF3.
            drive.Write(QString("DRAKE23/DT/%1/%2/%2.EF3").arg(i % 10).arg(name), fixtures::Efile(f));
        }
        return true;
    }();
    (void)written;
    return drive;
}

// 10,000 print files of tax year 2014, each with a bill block.
const fixtures::DrakeDrive& PrintFileDrive() {
    static fixtures::DrakeDrive drive(2014);
    static const bool written = [] {
        for (int i = 0; i < kFiles; ++i) {
            // Each print file puts its bill block between 4,000 bytes of filler after the head and
            // 20,000 bytes after the invoice date.
            const QByteArray text =
                fixtures::PrintFileHead("SMITH JOHN", "IND", "14") + QByteArray(4000, 'x') +
                fixtures::BillMarker(2014) +
                fixtures::BillFields({"<BITMAP=LOGO>", "JOHN SMITH", QString("%1 ELM ST").arg(i),
                                      "SPRINGFIELD IL 627011234", "(555) 123-4567"},
                                     2014) +
                "Invoice Date: 01/15/2024" + QByteArray(20000, 'y');
            drive.Write(QString("DRAKE14/PF/%1.I00")
                            .arg(drake::PrintFileNameFromTin(QString::number(100000000 + i), 2014)),
                        text);
        }
        return true;
    }();
    (void)written;
    return drive;
}

const fixtures::DrakeDrive& CsmDrive() {
    static fixtures::DrakeDrive drive(2015);
    static const bool written = [] {
        QByteArray data;
        for (int i = 0; i < kCsmRecords; ++i) {
            fixtures::CsmFields f;
            // Every record carries today's date, taken when the drive is first written.
            f.date = fixtures::CsmDate(QDate::currentDate());
            f.clientName = "SMITH JOHN " + QByteArray::number(i);
            f.spFirst = "MARY";
            f.zip = "627011234";
            data += fixtures::CsmRecord(f);
        }
        // All 20,000 records go into one CSM_DB file.
        drive.Write("DRAKE15/DBF/CSM_DB", data);
        return true;
    }();
    (void)written;
    return drive;
}

} // namespace

static void BM_ScanEfileData(benchmark::State& state) {
    const drake::DrakeAccess access = EfileDrive().Access();
    drake::DrakeClientList list;
    // The list is declared outside the loop and reused by each load; the entries counter reads it
    // as the last iteration left it.
    for (auto _ : state) drake::LoadCalculatedReturns(access, drake::kAnyAge, list, {});
    state.counters["entries"] = list.Count();
}
BENCHMARK(BM_ScanEfileData)->Unit(benchmark::kMillisecond);

static void BM_ScanPrintFiles(benchmark::State& state) {
    const drake::DrakeAccess access = PrintFileDrive().Access();
    drake::DrakeClientList list;
    for (auto _ : state) drake::LoadCalculatedReturns(access, drake::kAnyAge, list, {});
    state.counters["entries"] = list.Count();
}
BENCHMARK(BM_ScanPrintFiles)->Unit(benchmark::kMillisecond);

static void BM_LoadCsmDatabase(benchmark::State& state) {
    const drake::DrakeAccess access = CsmDrive().Access();
    drake::DrakeClientList list;
    for (auto _ : state) drake::LoadCalculatedReturns(access, drake::kAnyAge, list, {});
    state.counters["entries"] = list.Count();
}
BENCHMARK(BM_LoadCsmDatabase)->Unit(benchmark::kMillisecond);

// One encrypted print file through the helper, Wine already running. Needs
// a Wine prefix in TOLVANE_TEST_WINEPREFIX (as scripts/test makes).
static void BM_DecryptPrintFile(benchmark::State& state) {
    // Without a prefix the benchmark is skipped and never reaches Wine.
    if (qEnvironmentVariableIsEmpty("TOLVANE_TEST_WINEPREFIX")) {
        state.SkipWithError("set TOLVANE_TEST_WINEPREFIX to a Wine prefix");
        return;
    }
    // Static, so the drive outlives each call of this function. QFile::copy does not overwrite an
    // existing file, so on later calls the library copied on the first call stays in place.
    static fixtures::DrakeDrive drive(2016);
    QFile::copy(TOLVANE_STANDIN_DLL, drive.Path("DRAKE16/FT/DRKENCLIB.DLL"));
    QByteArray encrypted = "TVENC1";
    const QByteArray text = fixtures::PrintFileHead("SMITH JOHN") + QByteArray(60000, 'z') + "SUMMARY";
    // The encrypted file is the prefix TVENC1 followed by each byte of the text XORed with 0x5A;
    // the check below needs Decrypt to return the text exactly.
    for (char c : text) encrypted += char(c ^ 0x5A);
    const QString path = drive.Write("DRAKE16/PF/CE000000.I00", encrypted);
    platform::WineDecrypterSettings settings;
    settings.helperFolder = TOLVANE_DRKENC_HELPERS;
    settings.environment.insert("WINEPREFIX", qEnvironmentVariable("TOLVANE_TEST_WINEPREFIX"));
    platform::WinePrintFileDecrypter decrypter(settings);
    const QString folder = drive.Path("DRAKE16/FT");
    // This untimed first call checks the round trip and pays for starting Wine, so the loop times
    // only decrypts with Wine running. value_or turns a failed result into an empty array, which
    // never equals text.
    if (decrypter.Decrypt(folder, path).value_or(QByteArray()) != text) { // starts Wine
        state.SkipWithError("the helper did not decrypt");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(decrypter.Decrypt(folder, path));
}
BENCHMARK(BM_DecryptPrintFile)->Unit(benchmark::kMillisecond);
