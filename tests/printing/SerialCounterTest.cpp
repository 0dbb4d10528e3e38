/*
 * Checks the serial number counter file that hands out ranges of Intelligent Mail serial numbers.
 * TakeSerials reads the next number from the file, returns it as the first of the requested count,
 * and writes back the number after the range; it refuses any range that goes past the last allowed
 * number. A damaged, unopenable or locked counter gives an error and leaves the file as it was.
 * Two probe processes take ranges at the same time to show that no number is handed out twice.
 * NumberEnvelopes is checked to take one number per printed copy and to check its settings before
 * touching the counter.
 */
#include "envelope/Composer.h"
#include "printing/EnvelopeDocument.h"
#include "printing/PrintJob.h"
#include "printing/SerialCounter.h"
#include "support/Probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// Reads a file whole. A file that cannot be read gives a text no test writes, so it never matches
// an expected content, including the empty one.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE inside this void helper returns only from the helper when the file cannot be
// created, but the failure stays recorded for the test.
void Write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

} // namespace

TEST(SerialCounter, ANewCounterStartsAtOneAndEachJobTakesItsRange) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kSerialCounterName);
    // Traced: there is no file yet, so 3 numbers start at 1 and the file then holds 4. Then 10
    // numbers start at 4 and leave 14, and one more starts at 14 and leaves 15.
    EXPECT_EQ(TakeSerials(path, 3, 999).first, 1);
    EXPECT_EQ(Contents(path), "4\n");
    EXPECT_EQ(TakeSerials(path, 10, 999).first, 4);
    EXPECT_EQ(TakeSerials(path, 1, 999).first, 14);
    EXPECT_EQ(Contents(path), "15\n");
}

// A counter that cannot be used is reported with its name and the reason,
// and left as it was: never started again from the beginning.
TEST(SerialCounter, ADamagedOrUnreadableCounterIsAnErrorAndKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kSerialCounterName);
    const struct {
        QByteArray contents;
        const char* reason;
    } damaged[] = {
        {"", "is damaged: it holds no serial number."},
        {"12x\n", "is damaged: it holds no serial number."},
        {"-5\n", "is damaged: it holds no serial number."},
        {QByteArray(100, '7'), "is damaged: it is too long to be a counter."},
    };
    // Each damaged content is written, refused and then read back unchanged, so a refusal never
    // rewrites the counter.
    for (const auto& c : damaged) {
        Write(path, c.contents);
        const SerialRange range = TakeSerials(path, 1, 999);
        EXPECT_TRUE(range.error.startsWith("The serial number counter \"" + path + "\" " + c.reason))
            << range.error.toStdString();
        EXPECT_EQ(Contents(path), c.contents);
    }
    // Something that cannot be opened as a file at all.
    QFile::remove(path);
    // A directory under the counter's name exists but cannot be opened as a file, which gives the
    // cannot-be-opened error instead of the damaged one.
    ASSERT_TRUE(QDir(dir.path()).mkdir(kSerialCounterName));
    const SerialRange folder = TakeSerials(path, 1, 999);
    EXPECT_TRUE(folder.error.startsWith("The serial number counter \"" + path + "\" cannot be opened: "))
        << folder.error.toStdString();
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(SerialCounter, ARangePastTheLastNumberIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kSerialCounterName);
    Write(path, "998\n");
    // 998 and 999 fit under the last number 999 and leave 1000. The next single number would be
    // 1000, so it is refused and the file stays at 1000.
    EXPECT_EQ(TakeSerials(path, 2, 999).first, 998);
    const SerialRange over = TakeSerials(path, 1, 999);
    EXPECT_EQ(over.error, "The serial number counter \"" + path +
                              "\" has no 1 serial numbers left after 999 for this Mailer ID.");
    EXPECT_EQ(Contents(path), "1000\n");
}

TEST(SerialCounter, WaitsWhileAnotherWorkstationHoldsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kSerialCounterName);
    Write(path, "5\n");
    ProbeHolder other(path, "RW", "exclusive");
    ASSERT_EQ(other.outcome(), "opened");
    // Another process holds the file exclusively, and with a fourth argument of 200 the call gives
    // up with the in-use error and writes nothing.
    const SerialRange range = TakeSerials(path, 1, 999, 200);
    EXPECT_EQ(range.error, "The serial number counter \"" + path +
                               "\" is in use by another workstation. Try printing again in a moment.");
    EXPECT_EQ(Contents(path), "5\n");
}

// Two workstations printing at once: every number goes to one envelope only.
TEST(SerialCounter, TwoProcessesNeverGetTheSameNumber) {
    QTemporaryDir dir;
    const QString path = dir.filePath(kSerialCounterName);
    constexpr int kJobs = 40, kEach = 3;
    auto first = StartProbe({"serials", path, QString::number(kEach), QString::number(kJobs)});
    auto second = StartProbe({"serials", path, QString::number(kEach), QString::number(kJobs)});
    std::set<qint64> taken;
    for (auto* p : {first.get(), second.get()}) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (line.isEmpty()) continue;
            // Each output line is the first of a range of kEach numbers. Inserting every number of
            // the range fails on any number handed out twice.
            for (int i = 0; i < kEach; ++i) EXPECT_TRUE(taken.insert(line.toLongLong() + i).second) << line.data();
        }
    }
    // Two processes each run 40 jobs of 3, giving 240 distinct numbers, exactly 1 to 240, and the
    // counter is left at 241.
    EXPECT_EQ(taken.size(), size_t(2 * kJobs * kEach));
    EXPECT_EQ(*taken.begin(), 1);
    EXPECT_EQ(*taken.rbegin(), 2 * kJobs * kEach);
    EXPECT_EQ(Contents(path), QByteArray::number(2 * kJobs * kEach + 1) + "\n");
}

// The print job numbers each envelope, each copy its own, in one step.
TEST(SerialCounter, EachEnvelopeOfAJobGetsItsOwnTrackingCode) {
    QTemporaryDir dir;
    PrintRequest request;
    request.style.barcodeKind = BarcodeKind::IntelligentMail;
    request.imb.code = {"01", "234", "567094", ""};
    request.imb.counter = true;
    request.serialCounter = dir.filePath(kSerialCounterName);
    EnvelopeJob job;
    job.MailList = {AddressRecord::FromFields({}, "A", {}, {}, {}), AddressRecord::FromFields({}, "B", {}, {}, {})};
    EnvelopePages envelopes(job);
    // Two copies of two addresses take four numbers, 1 to 4, and leave the counter at 5. Each code
    // is the three given parts followed by the serial, padded here to nine digits.
    ASSERT_EQ(NumberEnvelopes(request, envelopes, 2), "");
    ASSERT_EQ(envelopes.size(), 2u);
    const char* expected[][2] = {{"A", "01234567094000000001"},
                                 {"A", "01234567094000000002"},
                                 {"B", "01234567094000000003"},
                                 {"B", "01234567094000000004"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(envelopes[i / 2].mailText, expected[i][0]);
        EXPECT_EQ(envelopes.Tracking(i / 2, int(i % 2)).Digits(), expected[i][1]);
    }
    EXPECT_EQ(envelopes[1].tracking.Digits(), "01234567094000000003") << "an envelope carries its first copy's";

    // A fixed serial number: the same code on each copy.
    request.imb = {{"01", "234", "567094", "987654321"}, false, false};
    EnvelopeJob one;
    one.MailText = "C";
    EnvelopePages fixed(one);
    ASSERT_EQ(NumberEnvelopes(request, fixed, 3), "");
    EXPECT_FALSE(fixed.NumbersEachCopy());
    EXPECT_EQ(fixed[0].tracking.Digits(), "01234567094987654321");

    // Settings that cannot be printed stop the job before anything is taken.
    request.imb = {{"01", "234", "56709", ""}, true, false};
    EXPECT_EQ(NumberEnvelopes(request, fixed, 3),
              "The Intelligent Mail barcode cannot be printed. The Mailer ID must be six or nine digits. Set it "
              "in Options, Intelligent Mail Barcode Settings.");
    EXPECT_EQ(Contents(request.serialCounter), "5\n");
}
