#pragma once
// Logo Setup: the logo file, its position, size and tagline options and its
// transparency, with a preview of the faded picture.
#include "envelope/EnvelopeLayout.h"
#include "envelope/LogoPicture.h"

#include <QDialog>

class NumberBox;
namespace platform {
struct Services;
}
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class frmGraphic : public QDialog {
    Q_OBJECT
public:
    // Shows the logo settings; OK writes them back (all but on/off), Cancel
    // leaves them. The file browser starts in the database folder's "Logo" folder.
    frmGraphic(LogoSettings& logo, const platform::Services& services, const QString& databaseFolder,
               QWidget* parent = nullptr);

    QString LogoFile() const { return m_file; }
    void SetLogoFile(const QString& path);
    void Browse();
    void ClearFile();
    void DrawPreview();

public slots:
    void accept() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateOptionStates();
    void ShowPath();
    // The preview's longer side: 3600 twips.
    int PreviewPixels() const;
    // Where Browse starts without a logo: the database folder's "Logo"
    // folder when there is one, else the user's pictures.
    QString LogoStartFolder() const;

    const platform::Services& m_services;
    QString m_databaseFolder;
    LogoSettings& m_logo;
    QString m_file;
    // Kept at the preview's size, so that a transparency change fades only
    // the pixels shown.
    PictureFile m_picture;
    QLineEdit* m_path;
    QRadioButton* m_pos[4];
    QRadioButton* m_size[3];
    QRadioButton* m_tag[2];
    QLineEdit* m_setTop;
    QLineEdit* m_setLeft;
    QLineEdit* m_setHeight;
    QLineEdit* m_setWidth;
    NumberBox* m_numbers[4];
    QSpinBox* m_transparency;
    QLabel* m_preview;
};
