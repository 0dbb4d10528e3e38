#pragma once
// "Font Selection": the face, size, styles and colour of one of the three
// envelope fonts. OK writes the choice into the font; Cancel leaves it.
#include "app/FontSpec.h"

#include <QDialog>

class CListSearch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class FontSample;

namespace platform {
struct Services;
}

class frmFonts : public QDialog {
    Q_OBJECT
public:
    // fontSet: 1 return address, 2 mailing address, 3 tagline.
    frmFonts(int fontSet, FontSpec& font, const platform::Services& services, QWidget* parent = nullptr);

    void ResetToDefault();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFontList();
    void SelectFontStartingWith(const QString& name);
    void SizeChanged();
    void ColorChosen();
    void AmountChanged(QLineEdit* box);
    void DrawSample();
    quint32 SelectedColor() const;

    int m_fontSet;
    FontSpec& m_font;
    bool m_filling = false;
    QListWidget* lstFonts;
    CListSearch* m_search;
    QLineEdit* txtSize;
    QScrollBar* vsbSize;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkUnderline;
    QComboBox* cboColor;
    QLabel* lblRGB;
    QLineEdit* txtRGB[3];
    FontSample* picSample;
    QLabel* lblFont;
    QPushButton* cmdDefault;
};
