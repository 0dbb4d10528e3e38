/*
 * Builds the printer warning. Each Add method appends one bulleted block, and blocks are separated
 * by a blank line, with CRLF line ends and tab indents. PrintAnywayQuestion wraps the finished
 * text in the question put to the user.
 */
#include "printing/PrinterReport.h"

namespace {

const QString kCrLf = "\r\n";
const QString kBullet = "\t\u2022  ";
const QString kIndent = "\t     ";

// Any value but 2, 0 and 1 included, reads as Portrait.
QString OrientationName(int orientation) { return orientation == 2 ? "Landscape" : "Portrait"; }

// The block of a refused paper size or source: what was wanted, then what
// the printer uses, or that it has no such list.
QString MediaBlock(const QString& problem, const QString& wanted, const QString& currentHeading,
                   const std::optional<QString>& current, const QString& unsupported) {
    QString block = kBullet + problem + kCrLf + kIndent + wanted.trimmed() + kCrLf + kCrLf;
    // current is unset when the queue lists no such media; the unsupported sentence then replaces
    // the default heading.
    if (current) return block + kIndent + currentHeading + kCrLf + kIndent + *current;
    return block + kIndent + unsupported;
}

} // namespace

void PrinterReport::Add(const QString& block) {
    // A separator goes only between blocks, so the text never starts with blank lines.
    if (!m_text.isEmpty()) m_text += kCrLf + kCrLf;
    m_text += block;
}

void PrinterReport::AddNotInstalled(const QString& wanted, const QString& used) {
    Add(kBullet + "Specified Printer Not Installed:" + kCrLf + kIndent + wanted + kCrLf + kCrLf + kIndent +
        "Default Printer Used Instead:" + kCrLf + kIndent + used);
}

void PrinterReport::AddPaperSize(const QString& wanted, const std::optional<QString>& current) {
    Add(MediaBlock("Unsupported Paper Size:", wanted, "Printer Default Paper Size:", current,
                   "Printer Does Not Support Paper Sizes"));
}

void PrinterReport::AddPaperSource(const QString& wanted, const std::optional<QString>& current) {
    Add(MediaBlock("Unsupported Paper Source:", wanted, "Printer Default Paper Source:", current,
                   "Printer Does Not Support Paper Sources"));
}

void PrinterReport::AddOrientation(int wanted, int current) {
    QString block = kBullet + "Unsupported Orientation:" + kCrLf + kIndent + OrientationName(wanted) + kCrLf;
    // A wanted value of 0 gets a line saying the driver cannot set orientation, in place of a
    // default.
    if (wanted == 0)
        block += kIndent + "Printer driver does not support orientation setting";
    else
        block += kIndent + "Printer Default Orientation:" + kCrLf + kIndent + OrientationName(current);
    Add(block);
}

void PrinterReport::AddOutsidePrintableArea(const QStringList& sentences) {
    // No sentences add no block, so an empty check leaves the report unchanged.
    if (sentences.isEmpty()) return;
    QString block = kBullet + "Outside the Printable Area:";
    for (const QString& sentence : sentences) block += kCrLf + kIndent + sentence;
    Add(block);
}

QString PrintAnywayTitle(const QString& printer) { return "Print Envelope to " + printer; }

QString PrintAnywayQuestion(const QString& printer, const QString& report) {
    return "The " + printer +
           " printer may not correctly handle this envelope definition for the following reason(s):" + kCrLf +
           kCrLf + report + kCrLf + kCrLf + "Do you want to try to print anyway?";
}
