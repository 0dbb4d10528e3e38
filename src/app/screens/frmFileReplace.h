#pragma once
// Asked before a backup or restore replaces a different file.
#include "app/FileTools.h"

#include <QDialog>

class frmFileReplace : public QDialog {
    Q_OBJECT
public:
    frmFileReplace(const QString& fileName, const filetools::FileFacts& existing,
                   const filetools::FileFacts& source, QWidget* parent = nullptr);

    // Cancel until a button is pressed.
    filetools::ReplaceAnswer Result() const { return m_result; }

private:
    filetools::ReplaceAnswer m_result = filetools::ReplaceAnswer::Cancel;
};

// The question's text.
QString FileReplaceText(const QString& fileName, const filetools::FileFacts& existing,
                        const filetools::FileFacts& source);
