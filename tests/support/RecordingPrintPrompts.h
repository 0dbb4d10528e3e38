#pragma once
// The print job's questions answered from a script, each one recorded.
#include "printing/PrintJob.h"

#include <vector>

struct RecordingPrompts : PrintPrompts {
    QString picked;            // what "Select Printer" answers
    bool printAnyway = true;   // the answer to the report
    std::vector<QString> said; // every prompt, in order

    QString PickPrinter(const QString& defaultPrinter, const QString& askPrinter) override {
        said.push_back("pick " + defaultPrinter + " / " + askPrinter);
        return picked;
    }
    bool PrintAnyway(const QString& printer, const QString& report) override {
        said.push_back("report " + printer + "\n" + report);
        return printAnyway;
    }
    void NoPrinter(int number, const QString& description) override {
        said.push_back(QString("no printer %1 %2").arg(number).arg(description));
    }
    void PrefsUnusable(const QString& printer, const QString& problem) override {
        said.push_back("prefs " + printer + ": " + problem);
    }
    void JobFailed(const QString& printer, const QString& problem) override {
        said.push_back("failed " + printer + ": " + problem);
    }
};

