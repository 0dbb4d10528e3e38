#pragma once
// What a printer cannot do for an envelope definition, one block per
// problem, in the words the user is asked about before printing.
#include <QString>
#include <QStringList>

#include <optional>

class PrinterReport {
public:
    void AddNotInstalled(const QString& wanted, const QString& used);
    // `current` is the queue's current size as listed; nothing when the
    // queue has no paper sizes at all.
    void AddPaperSize(const QString& wanted, const std::optional<QString>& current);
    void AddPaperSource(const QString& wanted, const std::optional<QString>& current);
    // Orientations are 1 portrait, 2 landscape, 0 not set.
    void AddOrientation(int wanted, int current);
    // Sentences naming what starts outside the printable area.
    void AddOutsidePrintableArea(const QStringList& sentences);

    bool IsEmpty() const { return m_text.isEmpty(); }
    const QString& Text() const { return m_text; }

private:
    void Add(const QString& block);

    QString m_text;
};

QString PrintAnywayTitle(const QString& printer);
QString PrintAnywayQuestion(const QString& printer, const QString& report);
