#pragma once
// The bars on a page of a PDF, read back from poppler's pdftoppm
// rendering: each run of dark columns is one bar, with the rows it covers.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

struct PdfBar {
    int left = 0, right = 0;  // pixel columns, inclusive
    int top = 0, bottom = 0;  // pixel rows, inclusive
};

// A page of nothing but bars is expected: every dark pixel belongs to one.
inline std::vector<PdfBar> ReadPdfBars(const QString& pdf, int dpi, int page = 1) {
    QTemporaryDir dir;
    QProcess p;
    p.start("pdftoppm", {"-r", QString::number(dpi), "-gray", "-aa", "no", "-aaVector", "no", "-f", QString::number(page),
                         "-l", QString::number(page), "-singlefile", pdf, dir.filePath("page")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    // The grey PGM loads as 8-bit grey: one byte a pixel, as pdftoppm wrote it.
    const QImage image = QImage(dir.filePath("page.pgm")).convertToFormat(QImage::Format_Grayscale8);
    if (image.isNull()) return {};
    const int width = image.width(), height = image.height();
    const auto dark = [&](int x, int y) { return image.constScanLine(y)[x] < 128; };
    std::vector<PdfBar> bars;
    bool inBar = false;
    for (int x = 0; x < width; ++x) {
        int top = -1, bottom = -1;
        for (int y = 0; y < height; ++y)
            if (dark(x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
        if (top < 0) {
            inBar = false;
            continue;
        }
        if (!inBar) bars.push_back({x, x, top, bottom});
        PdfBar& bar = bars.back();
        bar.right = x;
        bar.top = std::min(bar.top, top);
        bar.bottom = std::max(bar.bottom, bottom);
        inBar = true;
    }
    return bars;
}

// The four states of the bars against the tallest bar's top and bottom.
inline QString BarStatesOf(const std::vector<PdfBar>& bars, int slack) {
    int top = 1 << 30, bottom = -1;
    for (const PdfBar& b : bars) {
        top = std::min(top, b.top);
        bottom = std::max(bottom, b.bottom);
    }
    QString states;
    for (const PdfBar& b : bars) {
        const bool up = b.top <= top + slack, down = b.bottom >= bottom - slack;
        states += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
    }
    return states;
}
