// Intelligent Mail barcodes in a printed PDF, read back from the pages.
#include "printing/PrintJob.h"
#include "printing/SerialCounter.h"
#include "support/PdfBars.h"
#include "support/TestDefinitions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Each envelope and each copy carries its own serial number from the counter,
// whatever the resolution the page is read at.
TEST(ImbPrint, EachPageCarriesItsOwnNumberedBarcode) {
    QTemporaryDir dir;
    PrintRequest request;
    request.definition = TestDefinition("COM-10", "Envelopes");
    request.job.MailList = {AddressRecord::FromFields("A", "", "01234-5678", {}, {}),
                            AddressRecord::FromFields("B", "", "01234", {}, {})};
    request.job.Copies = 2;
    request.style.barcodeKind = BarcodeKind::IntelligentMail;
    request.imb = {{"01", "234", "567094", ""}, true, false};
    request.serialCounter = dir.filePath(kSerialCounterName);
    const QString pdf = dir.filePath("envelopes.pdf");
    QString error;
    ASSERT_TRUE(PrintToPdfFile(pdf, request, &error)) << error.toStdString();

    const char* routing[] = {"012345678", "012345678", "01234", "01234"};
    for (const int dpi : {300, 600}) {
        for (int page = 1; page <= 4; ++page) {
            SCOPED_TRACE(QString("%1 dpi, page %2").arg(dpi).arg(page).toStdString());
            const std::vector<PdfBar> bars = ReadPdfBars(pdf, dpi, page);
            ASSERT_EQ(bars.size(), 65u);
            const QString tracking = QString("01234567094%1").arg(page, 9, 10, QChar('0'));
            EXPECT_EQ(BarStatesOf(bars, dpi / 100), imb::BarStates(tracking, routing[page - 1]));
        }
    }
    EXPECT_EQ(ReadPdfBars(pdf, 300, 5).size(), 0u) << "four pages, no more";
}
