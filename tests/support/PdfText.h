/*
 * Runs pdftotext with bounding boxes on a PDF and parses its HTML output with regular expressions
 * into one PdfPage per page, each with its size and every word with its box in points. FindWord
 * then looks up the first word on a page with exactly the given text.
 */
#pragma once
// The pages of a PDF and the words on them with their boxes, as poppler's
// pdftotext reads them.
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <vector>

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // points
};

struct PdfPage {
    double width = 0, height = 0; // points
    std::vector<Word> words;
};

inline std::vector<PdfPage> ReadPdf(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    // The outcome of the wait is not looked at: if pdftotext is missing or still running after 30
    // seconds, only the output that has already arrived is parsed, and an empty list of pages
    // comes back when there is none.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PdfPage> pages;
    static const QRegularExpression page("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">");
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    // Splitting on the closing tag gives one chunk per page plus a trailing chunk, and any chunk
    // without a page tag, such as that tail, is skipped.
    for (const QString& chunk : html.split("</page>")) {
        const auto pm = page.match(chunk);
        if (!pm.hasMatch()) continue;
        PdfPage pg{pm.captured(1).toDouble(), pm.captured(2).toDouble(), {}};
        auto it = word.globalMatch(chunk);
        while (it.hasNext()) {
            const auto m = it.next();
            // Word text is kept exactly as written in the markup, with no decoding of entities.
            pg.words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        pages.push_back(pg);
    }
    return pages;
}

// The returned pointer points into page.words and is valid only while that page lives; null when
// no word matches.
inline const Word* FindWord(const PdfPage& page, const QString& text) {
    for (const auto& w : page.words)
        if (w.text == text) return &w;
    return nullptr;
}

