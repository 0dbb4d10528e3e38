#pragma once
// Multi-line tool tips: a tip keeps its line breaks and is word-wrapped at
// 400 pixels.
class QApplication;
class QString;

void InstallMultiLineToolTips(QApplication& app);
void RemoveMultiLineToolTips(QApplication& app);

// The rich text shown for a plain tip: lines kept, long lines wrapped.
QString MultiLineToolTip(const QString& tip);
